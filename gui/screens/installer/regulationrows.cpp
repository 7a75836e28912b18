/*
 * Converts between integer store items, kept in tenths or whole units, and the decimal numbers
 * shown and typed on the regulation details pages. Negative entries are clamped to zero before
 * they are stored. It also removes the icon from row labels.
 */
#include "regulationrows.h"

#include "datastore.h"
#include "kestrompushbutton.h"
#include "pagevalues.h"

#include <QIcon>

namespace ToolsViewWidgets {
namespace RegulationRows {

double tenths(uint32_t item)
{
    return datastoreGetUint16(item) / 10.0;
}

uint32_t tenthsFromEntry(double entry)
{
    const int32_t value = PageValues::displayInteger(entry, 10);
    // A negative result, such as entry -0.3 giving -3, becomes 0 rather than turning into a huge
    // unsigned value.
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

uint32_t tenthsFromEntryRounded(double entry)
{
    const int32_t value = PageValues::displayIntegerRounded(entry, 10);
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

uint32_t wholeFromEntry(double entry)
{
    const int32_t value = PageValues::displayInteger(entry, 1);
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

double tenthsMinimum(uint32_t item)
{
    return PageValues::itemWholeMinimum(item) / 10.0;
}

double tenthsMaximum(uint32_t item)
{
    return PageValues::itemWholeMaximum(item) / 10.0;
}

KeypadSetting tenthsSetting(uint32_t item, double minimum, double maximum, const QString& units, const QString& title)
{
    // One decimal matches the tenths scale: a stored 125 opens as 12.5.
    return KeypadSetting::forRange(tenths(item), minimum, maximum, 1, units, title);
}

void removeIcon(KestromPushButton* label)
{
    // The icon size stays (it sets the row height); the label shows its text only.
    label->setIcon(QIcon());
}

}  // namespace RegulationRows
}  // namespace ToolsViewWidgets
