#include "calpage.h"

#include "pageinside.h"
#include "settingpagekit.h"

namespace ToolsViewWidgets {

SettingPageKit* CalPage::kit() const
{
    PageInside::build(this);
    return mKit;
}

void CalPage::handleButtonBarPressed(int id)
{
    // Navigates whether or not the page was ever shown.
    PageInside::build(this);
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
