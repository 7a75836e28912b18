#include "calpage.h"

#include "settingpagekit.h"

namespace ToolsViewWidgets {

void CalPage::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
