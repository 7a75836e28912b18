/*
 * Builds the second regulation settings page: deadband, valve capacity, start delay and manual
 * speed, each a label with help, a value button and a keypad. Construction and show handling
 * follow the first regulation page: one keypad per row, buildInside handed to the kit, and values
 * reread on every show. Three rows are tenths items, edited with tenthsSetting and sent back
 * through tenthsFromEntry. The capacity row is a flow quantity, converted to its base integer by
 * baseFromTyped. Every commit ends with refreshValues, so the buttons show what the store holds
 * after the command.
 */
#include "configoemregulationdetails2.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "pagevalues.h"
#include "processevent.h"
#include "regulationrows.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

namespace ToolsViewWidgets {

namespace {

// Indices into mKeypads, in the same order as the rows array in buildInside.
enum Row { DeadbandRow = 0, CapacityRow = 1, StartDelayRow = 2, ManualSpeedRow = 3 };

// The manual speed's fixed keypad range: its store limits divided by 10.
constexpr double kManualSpeedMin = 5.0;
// The deadband and start delay read their limits from the store, but the speed's editor uses these
// fixed numbers. The speed help quotes no range.
constexpr double kManualSpeedMax = 100.0;

// Unit word of the deadband and speed keypads; it is a plain percent sign and is not translated.
const QString kPercent = QStringLiteral("%");

}  // namespace

ConfigOemRegulationDetails2::ConfigOemRegulationDetails2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemRegulationDetails2"));
    for (NumericKeypadWidget*& keypad : mKeypads)
        keypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ConfigOemRegulationDetails2::buildInside);
    // Rereads the values on each show, as on the first regulation page.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigOemRegulationDetails2::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::RegulationDetails2);
    const RegulationRows::Row<ConfigOemRegulationDetails2> rows[RowCount] = {
        {{[] { return tr("Regulation Deadband", "setting label"); },
          [] {
              // The deadband help states no range, unlike the start delay help further down.
              SettingPageKit::showHelp(
                  tr("Regulation Deadband", "definition header"),
                  tr("Regulation will stop when the difference between the target rate and the "
                     "actual rate is lower than the encoded deadband (percent of the target rate)."));
          }},
         "m_btnRegDeadbandValue",
         &ConfigOemRegulationDetails2::editRegDeadband,
         [] { return tr("%L1%", "%L1 is the value").arg(RegulationRows::tenths(DS_REG_DEADBAND), 0, 'f', 1); }},
        {{[] { return tr("Regulation Valve Capacity", "setting label"); },
          [this] {
              // The help names the flow unit in its long form, while the value button uses the
              // short form.
              SettingPageKit::showQuantityHelp(
                  tr("Regulation Valve Capacity", "definition header"),
                  tr("Capacity for the regulation valve. Range is %L1 through %L2 %3.",
                     "Regulation Valve Capacity definition. %L1 & %L2 are the range values. %3 is the units."),
                  UQ_REG_VALVE_CAPACITY, flowUnitText(false));
          }},
         "m_btnRegValveCapacityValue",
         &ConfigOemRegulationDetails2::editRegValveCapacity,
         [this] {
             // quantityText formats the stored capacity for UQ_REG_VALVE_CAPACITY, followed by the
             // abbreviated flow word.
             return SettingPageKit::quantityText(tr("%L1 %2", "%1 is the value, %2 is the units"),
                                                 UQ_REG_VALVE_CAPACITY, flowUnitText(true));
         }},
        {{[] { return tr("Regulation Start Delay", "setting label"); },
          [] {
              // The range comes from the store's limits for DS_REG_START_DELAY through
              // tenthsMinimum and tenthsMaximum, with one decimal, so it matches the keypad's
              // limits.
              SettingPageKit::showHelp(
                  tr("Regulation Start Delay", "definition header"),
                  tr("Delay, in seconds, from when the main valve is switched on until regulation starts. Range is %L1 "
                     "through %L2 seconds.",
                     "Regulation Start Delay definition. %L1 & %L2 are the range values.")
                      .arg(RegulationRows::tenthsMinimum(DS_REG_START_DELAY), 0, 'f', 1)
                      .arg(RegulationRows::tenthsMaximum(DS_REG_START_DELAY), 0, 'f', 1));
          }},
         "m_btnRegStartDelayValue",
         &ConfigOemRegulationDetails2::editRegStartDelay,
         [] {
             // A point whatever the locale.
             return tr("%1 sec", "%1 is the value. sec is the abbr for seconds.")
                 .arg(RegulationRows::tenths(DS_REG_START_DELAY), 0, 'f', 1);
         }},
        {{[] { return tr("Manual Regulation Speed", "setting label"); },
          [] {
              // This help gives no range; only the keypad holds the speed to 5.0 through 100.0.
              SettingPageKit::showHelp(tr("Manual Regulation Speed", "definition header"),
                                       tr("Encode in percent of the regulation valve time the pace at which the "
                                          "regulation valve should move in manual operation.",
                                          "Manual Regulation Speed definition"));
          }},
         "m_btnManRegSpeedValue",
         &ConfigOemRegulationDetails2::editManRegSpeed,
         [] { return tr("%L1%", "%L1 is the value").arg(RegulationRows::tenths(DS_MANUAL_REG_SPEED), 0, 'f', 1); }},
    };
    // Same build call and arguments as the first regulation page; retranslate follows once the
    // rows exist.
    RegulationRows::build(mKit, this, rows, mValues, 10);
    mKit->retranslate();
}

ConfigOemRegulationDetails2::~ConfigOemRegulationDetails2() = default;

// abbreviated picks the short or the long flow word; the lookup context is this class's name.
QString ConfigOemRegulationDetails2::flowUnitText(bool abbreviated) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Flow,
                           abbreviated ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ConfigOemRegulationDetails2::editRegDeadband()
{
    // Both the keypad's starting value and its limits come from the store item DS_REG_DEADBAND.
    const KeypadSetting setting = RegulationRows::tenthsSetting(
        DS_REG_DEADBAND, RegulationRows::tenthsMinimum(DS_REG_DEADBAND), RegulationRows::tenthsMaximum(DS_REG_DEADBAND),
        kPercent, tr("Regulation Deadband (%)", "keyboard header"));
    mKit->openKeypad(mKeypads[DeadbandRow], setting, this, &ConfigOemRegulationDetails2::commitRegDeadband);
}

void ConfigOemRegulationDetails2::commitRegDeadband(double value)
{
    // tenthsFromEntry turns the typed percent into the item's tenths integer; this page does not
    // use the rounded variant of the first page.
    processEvent(EV_SET_REG_DEADBAND, RegulationRows::tenthsFromEntry(value));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails2::editRegValveCapacity()
{
    // The keypad names the long word, its header the abbreviation.
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_REG_VALVE_CAPACITY, flowUnitText(false));
    setting.title = tr("Regulation Valve Capacity (%1)", "keyboard header. %1 is the units.").arg(flowUnitText(true));
    mKit->openKeypad(mKeypads[CapacityRow], setting, this, &ConfigOemRegulationDetails2::commitRegValveCapacity);
}

void ConfigOemRegulationDetails2::commitRegValveCapacity(double value)
{
    // baseFromTyped turns the typed flow into the quantity's base integer, which is cast to the
    // command's unsigned argument.
    processEvent(EV_SET_REG_VALVE_CAPACITY,
                 static_cast<uint32_t>(PageValues::baseFromTyped(UQ_REG_VALVE_CAPACITY, value)));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails2::editRegStartDelay()
{
    // The limits come from the store, as in the help text, so the keypad and the help quote the
    // same range.
    const KeypadSetting setting =
        RegulationRows::tenthsSetting(DS_REG_START_DELAY, RegulationRows::tenthsMinimum(DS_REG_START_DELAY),
                                      RegulationRows::tenthsMaximum(DS_REG_START_DELAY), tr("seconds", "seconds"),
                                      tr("Regulation Start Delay (sec)", "keyboard header"));
    mKit->openKeypad(mKeypads[StartDelayRow], setting, this, &ConfigOemRegulationDetails2::commitRegStartDelay);
}

void ConfigOemRegulationDetails2::commitRegStartDelay(double value)
{
    processEvent(EV_SET_REG_START_DELAY, RegulationRows::tenthsFromEntry(value));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails2::editManRegSpeed()
{
    // The speed keypad has fixed 5.0 to 100.0 limits and the percent sign as its unit.
    const KeypadSetting setting =
        RegulationRows::tenthsSetting(DS_MANUAL_REG_SPEED, kManualSpeedMin, kManualSpeedMax, kPercent,
                                      tr("Manual Regulation Speed (%)", "keyboard header"));
    mKit->openKeypad(mKeypads[ManualSpeedRow], setting, this, &ConfigOemRegulationDetails2::commitManRegSpeed);
}

void ConfigOemRegulationDetails2::commitManRegSpeed(double value)
{
    // Same tenths conversion as the deadband and the start delay, then a refresh.
    processEvent(EV_SET_MAN_REG_SPEED, RegulationRows::tenthsFromEntry(value));
    mKit->refreshValues();
}

// Forwards the row id to the kit, which runs that row's help action.
void ConfigOemRegulationDetails2::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigOemRegulationDetails2::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
