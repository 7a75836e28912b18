/*
 * Packs a value, limits, decimal count, unit text and title that the page supplies into a
 * KeypadSetting, field by field, with no checks of its own.
 */
#include "rangekeypad.h"

namespace ToolsViewWidgets {

KeypadSetting rangeSetting(double value, double minimum, double maximum, int decimals, const QString& units,
                           const QString& title)
{
    KeypadSetting setting;
    setting.value = value;
    setting.minimum = minimum;
    setting.maximum = maximum;
    setting.decimals = decimals;
    setting.units = units;
    setting.title = title;
    return setting;
}

}  // namespace ToolsViewWidgets
