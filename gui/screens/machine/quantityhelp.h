#pragma once
// The help pop-up of a setting kept in a unit quantity's item: text's %L1 and
// %L2 are the item's display limits with the quantity's decimals, %3 the long
// unit (SettingPageKit::showRangeHelp).
#include <QString>

#include <cstdint>

class CPopupMessage;

namespace ToolsViewWidgets {

CPopupMessage* showQuantityHelp(const QString& title, const QString& text, uint32_t q, const QString& longUnit);

}  // namespace ToolsViewWidgets
