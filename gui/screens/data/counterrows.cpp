/*
 * Formats the area, amount and time counters from their data-store items into three labels, and
 * owns the three help/value rows that the campaign page shows them in. showCounters reads the unit
 * system and the turf and NH3 flags on each call, so a settings change shows at the next refresh.
 */
#include "counterrows.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "kestrompushbutton.h"
#include "units.h"

#include <QLabel>

namespace ToolsViewWidgets {

void showCounters(QLabel* area, QLabel* amount, QLabel* time, const CounterFormats& formats, const CounterItems& items)
{
    const uint32_t system = unitGetSystem();
    // The turf flag picks both the area conversion and the 1000 sq ft unit word in areaUnit.
    const bool turf = datastoreGetBool(DS_TURF_UNITS) != 0;
    // With NH3 on, the amount is shown as a mass (kg or lb) instead of a volume.
    const bool nh3 = datastoreGetBool(DS_NH3_MODE) != 0;
    // Area keeps two decimals: for example, 12.5 hectares reads "12.50 ha" with the format "%L1
    // %2".
    area->setText(CounterTexts::valueText(
        formats.area, CounterTexts::areaValue(datastoreGetUint32(items.area), items.areaQuantity, turf), 2,
        CounterTexts::areaUnit(formats.words, system, turf)));
    // The amount is rounded to whole units (0 decimals).
    amount->setText(CounterTexts::valueText(
        formats.amount,
        CounterTexts::amountValue(datastoreGetUint32(items.volume), items.volumeQuantity, items.massQuantity, nh3), 0,
        CounterTexts::amountUnit(formats.words, system, nh3)));
    time->setText(CounterTexts::timeText(formats.time, datastoreGetUint32(items.time)));
}

void CounterRows::setLabelTexts(const QString& area, const QString& amount, const QString& time)
{
    mLabels[AreaRow]->setText(area);
    mLabels[AmountRow]->setText(amount);
    mLabels[TimeRow]->setText(time);
}

void CounterRows::show(const CounterFormats& formats, const CounterItems& items)
{
    showCounters(mValues[AreaRow], mValues[AmountRow], mValues[TimeRow], formats, items);
}

}  // namespace ToolsViewWidgets
