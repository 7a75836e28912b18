#pragma once
// The keypad setting of an installer row whose range the page gives itself
// (not a unit quantity's item limits).
#include "editorcycle.h"

#include <QString>

namespace ToolsViewWidgets {

KeypadSetting rangeSetting(double value, double minimum, double maximum, int decimals, const QString& units,
                           const QString& title);

}  // namespace ToolsViewWidgets
