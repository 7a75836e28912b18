// The maker-service page with the real process core on the program's stand-in
// board: the core rewrites its section-switch file from the page's event.
#include "core_screen_fixture.h"
#include "configvelmaronly.h"
#include "core_inprocess.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"
#include "storage.h"

#include <QFile>

using ToolsViewWidgets::ConfigVelmarOnly;

namespace {

using Fixture = CoreScreenFixture;

QByteArray switchFile()
{
    QFile file(QString::fromStdString(clShareDir()) + "/noOfPhysicalSectionSwitch");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST_CASE("maker-service page: the core writes the switch count and the 13-section flag to its file")
{
    Fixture f;
    f.setItem(DS_PHYS_SECTION_SWITCHES, 6);
    f.setItem(DS_HW_13_SECTIONS, 0);
    auto* page = new ConfigVelmarOnly(f.page());
    f.placePage(page);

    enterValue(valueButton(page, ConfigVelmarOnly::SwitchesRow), "9");
    takePostedEvents();
    CHECK(switchFile().startsWith("9;0;"));

    tapButton(valueButton(page, ConfigVelmarOnly::ThirteenSectionsRow));
    takePostedEvents();
    CHECK(switchFile().startsWith("9;1;"));

    enterValue(valueButton(page, ConfigVelmarOnly::SwitchesRow), "7");
    takePostedEvents();
    CHECK(switchFile().startsWith("7;0;"));
}
