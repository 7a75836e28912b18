/*
 * Edits four reference values of the active preset's tip: the low and high pressure limits, the
 * reference flow and the reference pressure. Values are read per preset through the nozpreset
 * getters, and written per tip (series and size) through the nozinfo setters. Each row has its own
 * keypad. editRow fills the keypad from kRows, with limits converted by displayLimit, and routes
 * the accepted number to that row's commit. The commit converts the number with typedBase, stores
 * it and refreshes the rows. The Row enum indexes kRows, mKeypads, the edits table and the commits
 * table, so all four must stay in the same order.
 */
#include "configmachineimplparamnozsetup2.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "machineresources.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "pagevalues.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Row values double as the kit's row ids and as indexes into every per-row table; RowCount must
// equal the size of mKeypads.
enum Row { LowRow = 0, HighRow = 1, FlowRow = 2, RefPressureRow = 3, RowCount = 4 };

// quantity selects the unit conversion, scale and decimals. minimum and maximum bound what the
// keypad accepts for that row.
struct RowData {
    uint32_t quantity;
    uint32_t minimum;  // base units
    uint32_t maximum;
};

// Indexed by Row: the two limit rows share a range, and reference pressure has a nonzero floor of
// 10 base units.
const RowData kRows[RowCount] = {
    {UQ_NOZZLE_REF_PRESSURE, 0, 2550},
    {UQ_NOZZLE_REF_PRESSURE, 0, 2550},
    {UQ_NOZZLE_REF_FLOW, 0, 99999},
    {UQ_NOZZLE_REF_PRESSURE, 10, 9999},
};

// The stored 16-bit preset index, widened to 32 bits.
uint32_t activePreset()
{
    return datastoreGetUint16(DS_CURRENT_TIP_PRESET);
}

// The tip of the active preset, whose reference data the page edits.
struct Tip {
    uint32_t series;
    uint32_t size;
};

// Read at each call, so every commit addresses the tip of whichever preset is active at that
// moment.
Tip activeTip()
{
    const uint32_t preset = activePreset();
    return {nozpresetGetNozzleType(preset), nozpresetGetNozzleSizeIx(preset)};
}

// A base limit as the keypad and the help show it: the display value nearest
// to it that still lies inside it, so that no accepted entry leaves the limits.
double displayLimit(uint32_t q, uint32_t base, bool upper)
{
    // Worked case with assumed conversions: base 2550 converts to display 370, but 370 converts
    // back to 2551. That is above the limit, so the upper limit drops to 369. With scale 10 it is
    // shown as 36.9.
    const int32_t limit = static_cast<int32_t>(base);
    int32_t display = unitBaseToDisplay(q, limit);
    const int32_t back = unitDisplayToBase(q, display);
    // Moves a single display step inward, upper limits down and lower limits up; a value that
    // round-trips exactly is left as it is.
    if (upper && back > limit)
        --display;
    else if (!upper && back < limit)
        ++display;
    // A zero scale yields 0.0 instead of dividing by zero.
    const uint32_t scale = unitGetScale(q);
    return scale == 0 ? 0.0 : static_cast<double>(display) / static_cast<double>(scale);
}

}  // namespace

ConfigMachineImplParamNozSetup2::ConfigMachineImplParamNozSetup2(QWidget* parent) : QWidget(parent)
{
    // Loads the screen resources before any widget of the page is made.
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineImplParamNozSetup2"));
    // One keypad per row.
    for (NumericKeypadWidget*& keypad : mKeypads) {
        keypad = SettingPageKit::addKeypad(this);
        keypad->resize(GuiGeometry::pageContentSize());
    }
    // The kit builds the page content through buildInside.
    mKit = SettingPageKit::forPage(this, &ConfigMachineImplParamNozSetup2::buildInside);
    // Re-reads every row each time the page is shown, since the stored values may have changed
    // while it was hidden.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigMachineImplParamNozSetup2::buildInside()
{
    // All three bar buttons are shown, matching the Back/Next/Home navigation set next.
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::TipPresetSetup2);

    using Edit = void (ConfigMachineImplParamNozSetup2::*)();
    // Indexed by Row, like kRows; each entry opens the keypad for that row.
    const Edit edits[RowCount] = {&ConfigMachineImplParamNozSetup2::editLowPressLimitValue,
                                  &ConfigMachineImplParamNozSetup2::editHighPressLimitValue,
                                  &ConfigMachineImplParamNozSetup2::editRefFlowValue,
                                  &ConfigMachineImplParamNozSetup2::editRefPressureValue};
    // Each entry pairs a label text with a help action. The help passes its row so that the range
    // shown comes from kRows.
    const RowDescription rows[RowCount] = {
        {[] { return tr("Low Pressure Limit", "setting label"); },
         [this] {
             // The header, the text and its %L1/%L2/%3 slots are filled by showRangeHelp.
             showRangeHelp(LowRow, tr("Low Pressure Limit", "definition header"),
                           tr("Establishes the limit for the lowest allowed operating pressure for the selected tip "
                              "series. Range is %L1 through %L2 %3.",
                              "Low Pressure Limit definition. %L1 & %L2 are the range values. %3 is the units."));
         }},
        {[] { return tr("High Pressure Limit", "setting label"); },
         [this] {
             showRangeHelp(HighRow, tr("High Pressure Limit", "definition header"),
                           tr("Establishes the limit for the highest allowed operating pressure for the selected tip "
                              "series. Range is %L1 through %L2 %3.",
                              "High Pressure Limit definition. %L1 & %L2 are the range values. %3 is the units."));
         }},
        {[] { return tr("Reference Flow", "setting label"); },
         [this] {
             showRangeHelp(FlowRow, tr("Reference Flow", "definition header"),
                           tr("Establishes the value for volume applied over a specific time. Range is %L1 through "
                              "%L2 %3.",
                              "Reference Flow definition. %L1 & %L2 are the range values. %3 is the units."));
         }},
        {[] { return tr("Reference Pressure", "setting label"); },
         [this] {
             showRangeHelp(RefPressureRow, tr("Reference Pressure", "definition header"),
                           tr("Establishes the pressure value at which the application rate is true (ISO = 2 bar / "
                              "29 psi). Range is %L1 through %L2 %3.",
                              "Reference Pressure definition. %L1 & %L2 are the range values. %3 is the units."));
         }},
    };
    // row is captured by value, so each value button formats its own row.
    for (int row = 0; row < RowCount; ++row) {
        mKit->addRow(row, this, &ConfigMachineImplParamNozSetup2::showHelp, rows[row]);
        mKit->addRowValue(row, nullptr, this, edits[row], [this, row] { return rowText(row); });
    }

    // Stretch weights space the rows inside the page column.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigMachineImplParamNozSetup2::~ConfigMachineImplParamNozSetup2() = default;

QString ConfigMachineImplParamNozSetup2::pressureUnitsText() const
{
    // Pressure words have a single form here, looked up under this class's name.
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Pressure);
}

QString ConfigMachineImplParamNozSetup2::flowUnitsText(bool shortForm) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Flow,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

QString ConfigMachineImplParamNozSetup2::rowUnit(int row, bool shortForm) const
{
    // Only the flow row uses flow units; every other row uses pressure units.
    return row == FlowRow ? flowUnitsText(shortForm) : pressureUnitsText();
}

// Reads through the preset, not the tip. The limit flag picks the low (0) or high
// (NOZINFO_FLAG_MAXIMUM) limit. The default branch serves RefPressureRow.
uint32_t ConfigMachineImplParamNozSetup2::rowBaseValue(int row) const
{
    const uint32_t preset = activePreset();
    switch (row) {
    case LowRow:
        return nozpresetPressureLimit(preset, 0);
    case HighRow:
        return nozpresetPressureLimit(preset, NOZINFO_FLAG_MAXIMUM);
    case FlowRow:
        return nozpresetSystemRefFlow(preset);
    default:
        return nozpresetRefPressure(preset);
    }
}

QString ConfigMachineImplParamNozSetup2::rowText(int row) const
{
    // Shows the stored base value in display units, with the quantity's decimals and the short
    // unit.
    const uint32_t q = kRows[row].quantity;
    return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value and %2 is the unit"),
                                     PageValues::displayFromBase(q, static_cast<int32_t>(rowBaseValue(row))),
                                     PageValues::decimals(q), rowUnit(row, true));
}

void ConfigMachineImplParamNozSetup2::showRangeHelp(int row, const QString& title, const QString& text) const
{
    // Uses the same limits as editRow, so the help range matches what the keypad accepts.
    const RowData& data = kRows[row];
    SettingPageKit::showRangeHelp(title, text, displayLimit(data.quantity, data.minimum, false),
                                  displayLimit(data.quantity, data.maximum, true), PageValues::decimals(data.quantity),
                                  rowUnit(row, false));
}

void ConfigMachineImplParamNozSetup2::retranslate()
{
    mKit->retranslate();
}

// The keypad starts at the current value, bounded by the inner display limits, with the long unit
// and the given title.
void ConfigMachineImplParamNozSetup2::editRow(int row, const QString& title)
{
    const RowData& data = kRows[row];
    KeypadSetting setting;
    setting.value = PageValues::displayFromBase(data.quantity, static_cast<int32_t>(rowBaseValue(row)));
    setting.minimum = displayLimit(data.quantity, data.minimum, false);
    setting.maximum = displayLimit(data.quantity, data.maximum, true);
    setting.decimals = PageValues::decimals(data.quantity);
    setting.units = rowUnit(row, false);
    setting.title = title;
    using Commit = void (ConfigMachineImplParamNozSetup2::*)(double);
    // Indexed by Row; openKeypad calls the entry for this row with the accepted number.
    static const Commit commits[RowCount] = {&ConfigMachineImplParamNozSetup2::commitLowPressLimitValue,
                                             &ConfigMachineImplParamNozSetup2::commitHighPressLimitValue,
                                             &ConfigMachineImplParamNozSetup2::commitRefFlowValue,
                                             &ConfigMachineImplParamNozSetup2::commitRefPressureValue};
    mKit->openKeypad(mKeypads[row], setting, this, commits[row]);
}

uint32_t ConfigMachineImplParamNozSetup2::typedBase(int row, double value) const
{
    const uint32_t q = kRows[row].quantity;
    // The typed number is rounded to a whole count of display steps at the quantity's scale, then
    // converted to base units; with scale 10, 3.5 becomes 35 steps. A negative result is clamped
    // to 0.
    const int32_t base = unitDisplayToBase(q, PageValues::displayIntegerRounded(value, unitGetScale(q)));
    return base < 0 ? 0u : static_cast<uint32_t>(base);
}

void ConfigMachineImplParamNozSetup2::editLowPressLimitValue()
{
    // The keypad title carries the pressure unit.
    editRow(LowRow, tr("Low Pressure Limit (%1)", "keyboard header. %1 is the units.").arg(pressureUnitsText()));
}

void ConfigMachineImplParamNozSetup2::commitLowPressLimitValue(double value)
{
    // The setter takes both limits, so the new low value is paired with the high limit the tip
    // holds now.
    const Tip tip = activeTip();
    // Both limits go together: the high one as the tip holds it now.
    nozinfoSetCustomPressRange(tip.series, tip.size, typedBase(LowRow, value),
                               nozinfoPressureLimit(tip.series, tip.size, NOZINFO_FLAG_MAXIMUM));
    // Re-reads all rows so they show what is now stored.
    mKit->refreshValues();
}

void ConfigMachineImplParamNozSetup2::editHighPressLimitValue()
{
    editRow(HighRow, tr("High Pressure Limit (%1)", "keyboard header. %1 is the units.").arg(pressureUnitsText()));
}

void ConfigMachineImplParamNozSetup2::commitHighPressLimitValue(double value)
{
    const Tip tip = activeTip();
    // The reverse of the low commit: the current low limit (flag 0) is kept and only the high
    // limit is replaced.
    nozinfoSetCustomPressRange(tip.series, tip.size, nozinfoPressureLimit(tip.series, tip.size, 0),
                               typedBase(HighRow, value));
    mKit->refreshValues();
}

void ConfigMachineImplParamNozSetup2::editRefFlowValue()
{
    editRow(FlowRow, tr("Reference Flow (%1)", "keyboard header. %1 is the units.").arg(flowUnitsText(true)));
}

void ConfigMachineImplParamNozSetup2::commitRefFlowValue(double value)
{
    // The new flow goes to the tip's custom reference flow.
    const Tip tip = activeTip();
    // The whole 32-bit value: a flow above 65.535 l/min must not lose its upper bits.
    nozinfoSetCustomRefFlow(tip.series, tip.size, typedBase(FlowRow, value));
    mKit->refreshValues();
}

void ConfigMachineImplParamNozSetup2::editRefPressureValue()
{
    editRow(RefPressureRow,
            tr("Reference Pressure (%1)", "keyboard header. %1 is the units.").arg(pressureUnitsText()));
}

void ConfigMachineImplParamNozSetup2::commitRefPressureValue(double value)
{
    const Tip tip = activeTip();
    // The new pressure goes to the tip's custom reference pressure, then the rows are re-read.
    nozinfoSetCustomRefPress(tip.series, tip.size, typedBase(RefPressureRow, value));
    mKit->refreshValues();
}

void ConfigMachineImplParamNozSetup2::showHelp(int id)
{
    // The kit runs the help action registered for row id.
    mKit->rowHelp(id);
}

void ConfigMachineImplParamNozSetup2::handleButtonBarPressed(int id)
{
    // The kit handles the bar press with the navigation set in buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
