// The console walked by touch (console_walk.h) under each of the six colour
// schemes, chosen on the display page as the operator chooses them: every
// picture and text of every page must stand out from what is behind it
// (screen_contrast.h). A USB stick with the files the pages import is in, so
// that the USB buttons show enabled; the English walk sees them disabled. The
// walk runs in a copy of this program in its own root. CONSOLE_SCHEMES names
// the schemes to walk (1 to 6, for example "2" or "1,4"); all six without it.
// CTest walks each scheme in a case of its own, so that the walks run side by
// side and each keeps within its time.
#include "console_walk.h"
#include "coverlaymanager.h"
#include "greyfellcommon.h"
#include "screen_contrast.h"
#include "sysroot.h"
#include "test_child.h"
#include "test_wait.h"

#include <doctest/doctest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <vector>

namespace {

const char* const childVariable = "CONSOLE_SCHEMES_CHILD";

// Whether the widgets of these names, shown or not, are all there and enabled.
bool allEnabled(const QStringList& names)
{
    int found = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (!names.contains(widget->objectName()))
            continue;
        if (!widget->isEnabled())
            return false;
        ++found;
    }
    return found >= names.size();
}

// The scheme indices (0 to 5) that CONSOLE_SCHEMES names, or all six.
std::vector<int> schemesToWalk()
{
    const QByteArray named = qgetenv("CONSOLE_SCHEMES");
    std::vector<int> schemes;
    for (const QByteArray& part : named.split(',')) {
        bool ok = false;
        const int scheme = part.trimmed().toInt(&ok);
        if (ok && scheme >= 1 && scheme <= 6)
            schemes.push_back(scheme - 1);
    }
    if (named.isEmpty())
        schemes = {0, 1, 2, 3, 4, 5};
    return schemes;
}

}  // namespace

TEST_CASE("every page's pictures and texts stand out in each of the six colour schemes")
{
    if (!qgetenv(childVariable).isEmpty())
        return;
    guiApplication();
    const QString dir = QString::fromStdString(sysrootDir()) + "/schemes";
    REQUIRE(QDir().mkpath(dir));
    runChildInDirectory(dir, childVariable, 540000);
}

TEST_CASE("child: the walk in each scheme")
{
    if (qgetenv(childVariable).isEmpty())
        return;
    ConsoleWalk walk;
    const QString stick = GreyfellCommon::usbRootPath();
    REQUIRE(QDir().mkpath(stick));
    for (const char* file : {"/cfgfile.xml", "/ShapeCal.ini"}) {
        QFile stickFile(stick + file);
        REQUIRE(stickFile.open(QIODevice::WriteOnly));
    }
    CHECK(waitFor(
        [] {
            pumpEvents();
            return allEnabled({"m_btnExportConfig", "m_btnImportConfig", "m_exportButton", "m_importButton"});
        },
        20000));
    const uint16_t stored = datastoreGetUint16(DS_DAY_STYLE);
    const std::vector<int> schemes = schemesToWalk();
    REQUIRE_FALSE(schemes.empty());
    for (const int scheme : schemes) {
        INFO("Style " << scheme + 1);
        walk.chooseScheme(scheme);
        REQUIRE(datastoreGetUint16(DS_DAY_STYLE) == scheme);
        for (const WalkPage& page : walkPages()) {
            INFO("page " << std::string(page.name));
            walk.open(page);
            CHECK_CONTRAST(walk.window(), QStringLiteral("style%1_%2").arg(scheme + 1).arg(page.name));
            walk.returnHome();
        }
    }
    walk.chooseScheme(stored);
    REQUIRE(datastoreGetUint16(DS_DAY_STYLE) == stored);
    QDir(stick).removeRecursively();
    COverlayManager* overlays = COverlayManager::instance();
    REQUIRE(overlays != nullptr);
    CHECK(overlays->queuedCount() == 0);
    CHECK(overlays->currentOverlay() == nullptr);
}
