/*
 * Builds the third regulation settings page, with two rows: restrictor plate flow and default
 * valve position. As on the other regulation pages, one keypad per row is made, buildInside is
 * handed to the kit and the values are reread on every show. The flow row is a quantity, and its
 * typed value goes to the core as its base integer. The valve position is a whole percent: it is
 * shown straight from the store, edited with no decimals and sent through wholeFromEntry.
 */
#include "configoemregulationdetails3.h"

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

// Indices into mKeypads, in the order of the rows array in buildInside.
enum Row { RestrictorRow = 0, ValvePositionRow = 1 };

}  // namespace

ConfigOemRegulationDetails3::ConfigOemRegulationDetails3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemRegulationDetails3"));
    for (NumericKeypadWidget*& keypad : mKeypads)
        keypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ConfigOemRegulationDetails3::buildInside);
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigOemRegulationDetails3::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::RegulationDetails3);
    const RegulationRows::Row<ConfigOemRegulationDetails3> rows[RowCount] = {
        {{[] { return tr("Restrictor Plate Flow", "setting label"); },
          [this] {
              // The help uses the short flow word, like the value button.
              SettingPageKit::showQuantityHelp(
                  tr("Restrictor Plate Flow", "definition header"),
                  tr("Capacity of the restrictor plate and is to be used when working with return flow (Circulation). "
                     "Range is %L1 through %L2 %3.",
                     "Restrictor Plate Flow definition. %L1 & %L2 are the range values. %3 is the units."),
                  UQ_RESTRICTOR_PLATE_FLOW, flowUnitText(true));
          }},
         "m_btnRestrictorPlateFlowValue",
         &ConfigOemRegulationDetails3::editRestrictorPlateFlow,
         [this] {
             return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                                 UQ_RESTRICTOR_PLATE_FLOW, flowUnitText(true));
         }},
        {{[] { return tr("Default Valve Position", "setting label"); },
          [] {
              // The range is filled from the store's whole limits with QString::number, not locale
              // formatting. Limits of 0 and 100 would give "Range is 0 through 100 %."
              SettingPageKit::showHelp(
                  tr("Default Valve Position", "definition header"),
                  tr("Default Valve Position is a percentage of the regulation valve activation time. Range is %1 "
                     "through %2 %. 15 minutes after Master Switch has been turned off, the valve will completely "
                     "close then open to the percentage specified.",
                     "Default Valve Position definition.")
                      .arg(QString::number(PageValues::itemWholeMinimum(DS_DEFAULT_VALVE_POSITION)),
                           QString::number(PageValues::itemWholeMaximum(DS_DEFAULT_VALVE_POSITION))));
          }},
         "m_btnDefaultValvePositionValue",
         &ConfigOemRegulationDetails3::editDefaultValvePos,
         [] {
             // percentText formats the raw 16-bit store value; no tenths scaling applies to this
             // item.
             return SettingPageKit::percentText(tr("%L1%", "%L1 is the value"),
                                                datastoreGetUint16(DS_DEFAULT_VALVE_POSITION));
         }},
    };
    // Built like the other regulation pages, but with 100 as the last argument instead of 10.
    RegulationRows::build(mKit, this, rows, mValues, 100);
    mKit->retranslate();
}

ConfigOemRegulationDetails3::~ConfigOemRegulationDetails3() = default;

QString ConfigOemRegulationDetails3::flowUnitText(bool abbreviated) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Flow,
                           abbreviated ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ConfigOemRegulationDetails3::editRestrictorPlateFlow()
{
    // The keypad names the abbreviation, its header the long word.
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_RESTRICTOR_PLATE_FLOW, flowUnitText(true));
    setting.title = tr("Restrictor Plate Flow (%1)", "keyboard header. %1 is the units.").arg(flowUnitText(false));
    mKit->openKeypad(mKeypads[RestrictorRow], setting, this, &ConfigOemRegulationDetails3::commitRestrictorPlateFlow);
}

void ConfigOemRegulationDetails3::commitRestrictorPlateFlow(double value)
{
    // The typed flow becomes the quantity's base integer, and the refresh then shows what the
    // store holds.
    processEvent(EV_SET_RESTRICTOR_FLOW,
                 static_cast<uint32_t>(PageValues::baseFromTyped(UQ_RESTRICTOR_PLATE_FLOW, value)));
    mKit->refreshValues();
}

void ConfigOemRegulationDetails3::editDefaultValvePos()
{
    // forRange gets the current store value, the store's whole limits, 0 decimals, a plain percent
    // sign and the header.
    const KeypadSetting setting = KeypadSetting::forRange(
        datastoreGetUint16(DS_DEFAULT_VALVE_POSITION), PageValues::itemWholeMinimum(DS_DEFAULT_VALVE_POSITION),
        PageValues::itemWholeMaximum(DS_DEFAULT_VALVE_POSITION), 0, QStringLiteral("%"),
        tr("Default Valve Position (%)", "keyboard heading"));
    mKit->openKeypad(mKeypads[ValvePositionRow], setting, this,
                     &ConfigOemRegulationDetails3::commitDefaultValvePosition);
}

void ConfigOemRegulationDetails3::commitDefaultValvePosition(double value)
{
    // wholeFromEntry turns the typed percent into the item's whole integer.
    processEvent(EV_SET_DEFAULT_VALVE_POSITION, RegulationRows::wholeFromEntry(value));
    mKit->refreshValues();
}

// Forwards the row id to the kit, which runs that row's help action.
void ConfigOemRegulationDetails3::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigOemRegulationDetails3::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
