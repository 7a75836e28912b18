/*
 * Opens range help whose limits and decimals are all taken from quantity q, so the pop-up shows
 * the range of the quantity that is passed in.
 */
#include "quantityhelp.h"

#include "pagevalues.h"
#include "settingpagekit.h"

namespace ToolsViewWidgets {

CPopupMessage* showQuantityHelp(const QString& title, const QString& text, uint32_t q, const QString& longUnit)
{
    return SettingPageKit::showRangeHelp(title, text, PageValues::itemDisplayMinimum(q),
                                         PageValues::itemDisplayMaximum(q), PageValues::decimals(q), longUnit);
}

}  // namespace ToolsViewWidgets
