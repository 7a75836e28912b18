#include "calpage.h"

#include "settingpagekit.h"

namespace ToolsViewWidgets {

SettingPageKit* CalPage::kit() const
{
    mKit->build();
    return mKit;
}

void CalPage::handleButtonBarPressed(int id)
{
    // Navigates whether or not the page was ever shown.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
