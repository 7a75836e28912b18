/*
 * Builds the first regulation settings page, with four rows: minimum and maximum regulation
 * pressure, valve time and minimum voltage. Each row is a label with help, a value button and a
 * keypad editor. The constructor makes one keypad per row and hands buildInside to the kit as the
 * page's build step. buildInside describes the rows and lets RegulationRows::build create them.
 * Touching a value runs an edit slot, which opens the row's keypad with a commit slot. The commit
 * sends the entry to the core as a command in the item's integer unit, then refreshes every value
 * button from the store; the two pressure rows share one edit helper and one commit helper, chosen
 * by row index.
 */
#include "configoemregulationdetails.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "processevent.h"
#include "regulationrows.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

namespace ToolsViewWidgets {

namespace {

// Row indices pick the keypad in mKeypads and, for the pressure rows, the quantity in kPressures.
// MinPressureRow and MaxPressureRow must therefore stay 0 and 1, and the order must match the rows
// array in buildInside.
enum Row { MinPressureRow = 0, MaxPressureRow = 1, ValveTimeRow = 2, VoltageRow = 3 };

// Fixed keypad ranges: the store limits of the tenths items divided by 10.
constexpr double kValveTimeMin = 1.0;
// Each pair sets both the keypad limits in the edit slot and the range quoted in that row's help,
// so the keypad and the help always give the same range.
constexpr double kValveTimeMax = 60.0;
constexpr double kVoltageMin = 0.0;
constexpr double kVoltageMax = 12.0;

// The unit quantities of the pressure rows.
const uint32_t kPressures[] = {UQ_MIN_REG_PRESSURE, UQ_MAX_REG_PRESSURE};

}  // namespace

// One keypad per row is made here, up front, and reused for every edit of that row.
ConfigOemRegulationDetails::ConfigOemRegulationDetails(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemRegulationDetails"));
    for (NumericKeypadWidget*& keypad : mKeypads)
        keypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ConfigOemRegulationDetails::buildInside);
    // Each time the page is shown, the value buttons reread the store, so they reflect values that
    // changed while the page was hidden.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigOemRegulationDetails::buildInside()
{
    // All three bar buttons are shown, matching the Back/Next/Home navigation set on the next
    // line.
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::RegulationDetails1);
    // Each entry gives the label text, the help action, the value button's object name, the edit
    // slot and the value text, in Row order. The texts are lambdas so they can be produced again
    // later.
    const RegulationRows::Row<ConfigOemRegulationDetails> rows[RowCount] = {
        {{[] { return tr("Minimum Regulation Pressure", "setting label"); },
          [this] {
              // The pressure help passes the quantity and unit word instead of numbers. Filling
              // %L1, %L2 and %3 is left to showQuantityHelp.
              SettingPageKit::showQuantityHelp(
                  tr("Minimum Regulation Pressure", "definition header"),
                  tr("The working pressure will not drop lower than this level, even if a lower pressure is required "
                     "by "
                     "the regulation system. Range is %L1 through %L2 %3.",
                     "Minimum Regulation Pressure definition. %L1 & %L2 are the range values. %3 is the units."),
                  UQ_MIN_REG_PRESSURE, pressureUnitText());
          }},
         "m_btnMinRegPressureValue",
         &ConfigOemRegulationDetails::editMinRegPressure,
         [this] { return pressureText(MinPressureRow); }},
        {{[] { return tr("Maximum Regulation Pressure", "setting label"); },
          [this] {
              SettingPageKit::showQuantityHelp(
                  tr("Maximum Regulation Pressure", "definition header"),
                  tr("The working pressure will not rise higher than this level, even if a higher pressure can be "
                     "obtained by the regulation system. Range is %L1 through %L2 %3.",
                     "Maximum Regulation Pressure definition. %L1 & %L2 are the range values. %3 is the units."),
                  UQ_MAX_REG_PRESSURE, pressureUnitText());
          }},
         "m_btnMaxRegPressureValue",
         &ConfigOemRegulationDetails::editMaxRegPressure,
         [this] { return pressureText(MaxPressureRow); }},
        {{[] { return tr("Regulation Valve Time", "setting label"); },
          [] {
              // The range is filled in here from the constants with one decimal. %L1 formats by
              // locale, so 1.0 and 60.0 read as 1,0 and 60,0 under a comma locale.
              SettingPageKit::showHelp(
                  tr("Regulation Valve Time", "definition header"),
                  tr("The time, in seconds, for the regulation valve to go from fully closed to fully open (or vice "
                     "versa). Range is %L1 through %L2 seconds.",
                     "Regulation Valve Time definition. %L1 & %L2 are the range values.")
                      .arg(kValveTimeMin, 0, 'f', 1)
                      .arg(kValveTimeMax, 0, 'f', 1));
          }},
         "m_btnRegValveTimeValue",
         &ConfigOemRegulationDetails::editRegValveTime,
         [] {
             // Uses %L1 with one decimal, so a time that tenths returns as 12.5 shows as "12.5
             // sec", with the locale's decimal separator.
             return tr("%L1 sec", "%1 is the value. sec is the abbr for seconds.")
                 .arg(RegulationRows::tenths(DS_REG_VALVE_TIME), 0, 'f', 1);
         }},
        {{[] { return tr("Minimum Regulation Voltage", "setting label"); },
          [] {
              // showRangeHelp takes the fixed limits and a decimal count of 1 instead of a
              // quantity, because the voltage row is a tenths item with constant limits.
              SettingPageKit::showRangeHelp(
                  tr("Minimum Regulation Voltage", "definition header"),
                  tr("The lowest voltage at which the regulation valve will start to move. Minimum voltage must be "
                     "found "
                     "when the valve is under pressure, as this affects the force required to move the valve. Range is "
                     "%L1 through %L2 %3.",
                     "Minimum Regulation Voltage definition. %L1 & %L2 are the range values. %3 is the units."),
                  kVoltageMin, kVoltageMax, 1, tr("volt"));
          }},
         "m_btnMinRegVoltageValue",
         &ConfigOemRegulationDetails::editMinRegVoltage,
         [] {
             // A point whatever the locale.
             return tr("%1 V", "%1 is the value. V is the abbr for volts.")
                 .arg(RegulationRows::tenths(DS_MIN_REG_VOLTAGE), 0, 'f', 1);
         }},
    };
    // Creates the rows from the descriptions; retranslate runs once every row exists.
    RegulationRows::build(mKit, this, rows, mValues, 10);
    mKit->retranslate();
}

ConfigOemRegulationDetails::~ConfigOemRegulationDetails() = default;

// The unit word is looked up under this class's name. The same word feeds the value text, the
// pressure help, the keypad and the keypad title.
QString ConfigOemRegulationDetails::pressureUnitText() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Pressure);
}

// row must be MinPressureRow or MaxPressureRow, because it indexes the two-entry kPressures.
// quantityText formats the stored value of that quantity.
QString ConfigOemRegulationDetails::pressureText(int row) const
{
    return SettingPageKit::quantityText(tr("%L1 %2", "%1 is the value, %2 is the units"), kPressures[row],
                                        pressureUnitText());
}

// Shared by both pressure editors: row picks the keypad and the quantity, title carries a %1 for
// the unit word, and commit is the slot the keypad calls with the entered value.
void ConfigOemRegulationDetails::editPressure(int row, const QString& title,
                                              void (ConfigOemRegulationDetails::*commit)(double))
{
    // forQuantity prepares the keypad from the row's quantity and unit word; only the title is
    // replaced afterwards.
    KeypadSetting setting = KeypadSetting::forQuantity(kPressures[row], pressureUnitText());
    setting.title = title.arg(pressureUnitText());
    mKit->openKeypad(mKeypads[row], setting, this, commit);
}

// baseFromTyped turns the typed value into the quantity's base integer before it goes out with
// event. The refresh then shows the value that the store holds after the command.
void ConfigOemRegulationDetails::commitPressure(int row, uint32_t event, double value)
{
    processEvent(event, static_cast<uint32_t>(PageValues::baseFromTyped(kPressures[row], value)));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails::editMinRegPressure()
{
    editPressure(MinPressureRow, tr("Minimum Regulation Pressure (%1)", "keyboard header. %1 is the units."),
                 &ConfigOemRegulationDetails::commitMinRegPressure);
}

// Keypad callback of the minimum row; it only binds row 0 to EV_SET_MIN_REG_PRESSURE, as the
// maximum callback binds row 1 to its event.
void ConfigOemRegulationDetails::commitMinRegPressure(double value)
{
    commitPressure(MinPressureRow, EV_SET_MIN_REG_PRESSURE, value);
}

void ConfigOemRegulationDetails::editMaxRegPressure()
{
    editPressure(MaxPressureRow, tr("Maximum Regulation Pressure (%1)", "keyboard header. %1 is the units."),
                 &ConfigOemRegulationDetails::commitMaxRegPressure);
}

void ConfigOemRegulationDetails::commitMaxRegPressure(double value)
{
    commitPressure(MaxPressureRow, EV_SET_MAX_REG_PRESSURE, value);
}

void ConfigOemRegulationDetails::editRegValveTime()
{
    // tenthsSetting builds the keypad from the store item DS_REG_VALVE_TIME within the fixed 1.0
    // to 60.0 range, with the seconds word and an abbreviated header.
    const KeypadSetting setting = RegulationRows::tenthsSetting(
        DS_REG_VALVE_TIME, kValveTimeMin, kValveTimeMax, tr("seconds", "seconds"),
        tr("Regulation Valve Time (sec)", "keyboard header. sec is the abbr for seconds."));
    mKit->openKeypad(mKeypads[ValveTimeRow], setting, this, &ConfigOemRegulationDetails::commitRegValveTime);
}

void ConfigOemRegulationDetails::commitRegValveTime(double value)
{
    // The entry goes back through tenthsFromEntryRounded, the same conversion the voltage row
    // uses; the second regulation page uses tenthsFromEntry instead.
    processEvent(EV_SET_REG_VALVE_TIME, RegulationRows::tenthsFromEntryRounded(value));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails::editMinRegVoltage()
{
    // Same pattern as the valve time, with fixed 0.0 to 12.0 limits and the same tr("volt") word
    // that the voltage help shows.
    const KeypadSetting setting = RegulationRows::tenthsSetting(
        DS_MIN_REG_VOLTAGE, kVoltageMin, kVoltageMax, tr("volt"),
        tr("Minimum Regulation Voltage (V)", "keyboard header. V is the abbr for volts."));
    mKit->openKeypad(mKeypads[VoltageRow], setting, this, &ConfigOemRegulationDetails::commitMinRegVoltage);
}

void ConfigOemRegulationDetails::commitMinRegVoltage(double value)
{
    processEvent(EV_SET_MIN_REG_VOLTAGE, RegulationRows::tenthsFromEntryRounded(value));
    mKit->refreshValues();
}

// Forwards the row id to the kit, which runs that row's help action.
void ConfigOemRegulationDetails::showHelp(int id)
{
    mKit->rowHelp(id);
}

// Bar presses go to the kit, which was given this page's navigation in buildInside.
void ConfigOemRegulationDetails::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
