/*
 * Fills the totals page with three counter rows, area, amount and time, each with its own help
 * popup. The frame is built at the first show through buildInside, and CounterPage calls
 * refreshValues to put in the latest figures.
 */
#include "datatotals.h"

#include "dscatalogue.h"
#include "settingpagekit.h"
#include "unitquantities.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

DataTotals::DataTotals(QWidget* parent) : CounterPage(parent, Place::DataTotals)
{
    setObjectName(QStringLiteral("DataTotals"));
}

void DataTotals::buildInside()
{
    // The rows call showHelp with their row id when their help is asked for.
    mRows.build(mKit, this, &DataTotals::showHelp);
    // The small stretch after the first item and the heavy trailing one keep the rows near the top
    // of the page.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
}

CounterUnitWords DataTotals::unitWords() const
{
    // The unit words go to CounterRows in this fixed order; the two last ones stay empty on this
    // page.
    return {tr("ha", "abbr. for hectare"),
            tr("1000 sq ft", "abbr. for 1000 square feet"),
            tr("ac", "abbr. for acre"),
            tr("l", "abbr for liter"),
            tr("gal", "abbr for gallon"),
            tr("kg", "abbr for kilogram"),
            tr("lb", "abbr for pound"),
            QString(),
            QString()};
}

void DataTotals::refreshValues()
{
    // The formats come first, then the data ids of the three totals and the unit quantities of
    // area, volume and mass. With "%L1 %2" the value is written in the locale's number format, so
    // 1234.5 and "ha" show as "1,234.5 ha" in English.
    mRows.show({unitWords(), tr("%L1 %2", "Area, %L1 is the value and %2 is the unit"),
                tr("%L1 %2", "Volume, %1 is the value and %2 is the unit"),
                tr("%1h %2m", "Working time, %1 is hours and %2 is minutes")},
               {DS_TOTAL_AREA, DS_TOTAL_VOLUME, DS_TOTAL_TIME, UQ_TOTAL_AREA, UQ_TOTAL_VOLUME, UQ_TOTAL_MASS});
}

void DataTotals::retranslate()
{
    mRows.setLabelTexts(tr("Area Counter", "setting label"), tr("Volume Counter", "setting label"),
                        tr("Time Counter", "setting label"));
}

void DataTotals::showHelp(int id)
{
    switch (id) {
    case CounterRows::AreaRow:
        SettingPageKit::showHelp(tr("Area Counter", "definition header"),
                                 tr("Displays total applied coverage area for all jobs.", "Area Counter definition"));
        break;
    case CounterRows::AmountRow:
        SettingPageKit::showHelp(
            tr("Volume Counter", "definition header"),
            tr("Displays total volume of material applied during all jobs.", "Volume Counter definition"));
        break;
    case CounterRows::TimeRow:
        SettingPageKit::showHelp(tr("Time Counter", "definition header"),
                                 tr("Displays total time traveled for all jobs.", "Time Counter definition"));
        break;
    default:
        // An unknown row id still opens the help popup, with no header and no text.
        SettingPageKit::showHelp(QString(), QString());
        break;
    }
}

}  // namespace ToolsViewWidgets
