/*
 * Refreshes the kit's values only once the page inside exists.
 */
#include "livevalues.h"

#include "settingpagekit.h"

namespace ToolsViewWidgets {

void refreshLiveValues(SettingPageKit* kit)
{
    if (kit->isBuilt())
        kit->refreshValues();
}

}  // namespace ToolsViewWidgets
