/*
 * Shares the Disable/Enable grid between the flag pages: addGrid builds it lazily, stored maps the
 * flag to a selection, and store writes a selection back.
 */
#include "enablechoice.h"

#include "datastore.h"
#include "settingpagekit.h"

#include <QSize>

#include <utility>

namespace ToolsViewWidgets {
namespace EnableChoice {

ButtonGridWidget* addGrid(QWidget* page, const char* objectName, KestromPushButton*& disable,
                          KestromPushButton*& enable, const QSize& minimumSize, std::function<void()> texts)
{
    ButtonGridWidget* grid = SettingPageKit::addGrid(page);
    grid->setObjectName(QString::fromLatin1(objectName));
    // The references are the page's members, which live as long as its grid.
    grid->fillWhenNeeded([grid, &disable, &enable, minimumSize, texts = std::move(texts)] {
        disable = SettingPageKit::addOption(grid, 0);
        enable = SettingPageKit::addOption(grid, 1);
        if (minimumSize.isValid()) {
            disable->setMinimumSize(minimumSize);
            enable->setMinimumSize(minimumSize);
        }
        SettingPageKit::layOutOptions(grid);
        texts();
    });
    return grid;
}

int stored(uint32_t item)
{
    return datastoreGetBool(item) != 0 ? 1 : 0;
}

void store(uint32_t item, int selection)
{
    // Any nonzero selection enables; selection 1 over a stored 1 writes nothing.
    const uint8_t enabled = selection != 0 ? 1 : 0;
    if (datastoreGetBool(item) != enabled)
        datastoreSetBool(item, enabled);
}

}  // namespace EnableChoice
}  // namespace ToolsViewWidgets
