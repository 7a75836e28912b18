/*
 * Builds the machine alarm page: three rows, each with a value button that opens its own editor.
 * The minimum tank content and the cross-check percentage each use a keypad, and the section alarm
 * uses a two-option grid. The value texts read the store through per-row lambdas, which run again
 * after each commit and every time the page is shown. The grid's options are created only when it
 * first fills, so retranslate does nothing until then. The tank content passes through
 * FillingUnits conversions on its way in and out.
 */
#include "configmachinealarms.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "fillingunits.h"
#include "guigeometry.h"
#include "machineresources.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitwords.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Each row number is both the row's place in the layout and its help id.
enum Row { MinContentRow = 0, CrossCheckRow = 1, SectionAlarmRow = 2 };

}  // namespace

ConfigMachineAlarms::ConfigMachineAlarms(QWidget* parent) : QWidget(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineAlarms"));

    mMinContentKeypad = SettingPageKit::addKeypad(this);
    mCrossCheckKeypad = SettingPageKit::addKeypad(this);
    mSectionAlarmGrid = SettingPageKit::addGrid(this);
    // Rarely opened: the options are made when the grid first opens, in the language of that moment.
    mSectionAlarmGrid->fillWhenNeeded([this] {
        // Enable carries id 1 and Disable id 0, matching the stored boolean; Enable is added
        // first, so it is laid out first.
        mEnableOption = SettingPageKit::addOption(mSectionAlarmGrid, 1);
        mDisableOption = SettingPageKit::addOption(mSectionAlarmGrid, 0);
        for (KestromPushButton* option : {mEnableOption, mDisableOption})
            option->setMinimumWidth(GuiGeometry::iconSize90().width());
        SettingPageKit::layOutOptions(mSectionAlarmGrid);
        retranslate();
    });
    mKit = SettingPageKit::forPage(this, &ConfigMachineAlarms::buildInside);
    // Refreshing on each show picks up values that were changed elsewhere while the page was
    // hidden.
    mKit->onShow([this] { mKit->refreshValues(); });
}

void ConfigMachineAlarms::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::MachineAlarms);
    mKit->retranslateWith(this, &ConfigMachineAlarms::retranslate);
    mKit->addRow(MinContentRow, this, &ConfigMachineAlarms::showHelp,
                 {[] { return tr("Minimum Tank Content", "setting label"); },
                  [this] {
                      // The upper limit in the help text is the full tank content with no
                      // decimals, followed by the long volume word, so the lambda needs this.
                      SettingPageKit::showHelp(
                          tr("Minimum Tank Content", "definition header"),
                          tr("Establishes the minimum volume level at which an alarm will sound. Range is 0 through "
                             "%L1 %2.",
                             "Minimum Tank Content definition. %L1 is the high value. %2 is the units.")
                              .arg(FillingUnits::fullTankContent(), 0, 'f', 0)
                              .arg(volumeUnitText(false)));
                  }},
                 ":/images/tank_half_full.svg");
    mKit->addRow(CrossCheckRow, this, &ConfigMachineAlarms::showHelp,
                 {[] { return tr("Flow/Pressure Cross Check", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Flow/Pressure Cross Check", "definition header"),
                          tr("Establishes at what percentage the associated alarm will sound. This alarm is only "
                             "available when both flow and liquid pressure sensors are installed.",
                             "Flow/Pressure Cross Check definition"));
                  }});
    mKit->addRow(SectionAlarmRow, this, &ConfigMachineAlarms::showHelp,
                 {[] { return tr("Section Output Low", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Section Output Low", "definition header"),
                                               tr("Establishes if the alarm will sound if a section is turned on, yet "
                                                  "no load is sensed from that section.",
                                                  "Section Output Low definition"));
                  }});

    KestromPushButton* values[] = {
        mKit->addRowValue(MinContentRow, "m_minTankContentValue", this, &ConfigMachineAlarms::editMinTankContentValue,
                          [this] {
                              // The value shows no decimals, even though the keypad accepts one.
                              return SettingPageKit::valueText(
                                  tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                  FillingUnits::contentOf(FillingUnits::minContentQuantity(),
                                                          DS_ALARM_MIN_TANK_CONTENT),
                                  0, volumeUnitText(true));
                          }),
        mKit->addRowValue(
            CrossCheckRow, "m_crossCheckValue", this, &ConfigMachineAlarms::editCrossCheckValue,
            [] { return tr("%L1%", "%L1 is the value").arg(datastoreGetUint16(DS_CROSS_CHECK_PERCENT)); }),
        mKit->addRowValue(SectionAlarmRow, "m_sectionAlarmValue", this, &ConfigMachineAlarms::editSectionAlarmState,
                          [] {
                              // Any nonzero stored value reads as Enabled.
                              return datastoreGetBool(DS_SECTION_ALARM_ENABLED) != 0 ? tr("Enabled", "button")
                                                                                     : tr("Disabled", "button");
                          }),
    };
    // The values are short; the long setting names need the room.
    for (KestromPushButton* value : values)
        value->setMinimumSize(GuiGeometry::menuButtonSize());

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

QString ConfigMachineAlarms::volumeUnitText(bool shortForm) const
{
    // The unit word is looked up with this class's name as the key.
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ConfigMachineAlarms::retranslate()
{
    // Both options are created together in the fill lambda, so checking one of them is enough.
    if (mEnableOption == nullptr)
        return;
    mEnableOption->setText(tr("Enable", "small button"));
    mDisableOption->setText(tr("Disable", "small button"));
}

void ConfigMachineAlarms::editMinTankContentValue()
{
    KeypadSetting setting;
    // The keypad opens on the stored minimum in display units, ranges from 0 to a full tank, and
    // takes one decimal.
    setting.value = FillingUnits::contentOf(FillingUnits::minContentQuantity(), DS_ALARM_MIN_TANK_CONTENT);
    setting.minimum = 0.0;
    setting.maximum = FillingUnits::fullTankContent();
    setting.decimals = 1;
    setting.units = volumeUnitText(false);
    setting.title = tr("Minimum Tank Content (%1)", "keyboard header").arg(volumeUnitText(true));
    mKit->openKeypad(mMinContentKeypad, setting, this, &ConfigMachineAlarms::commitMinTankContentValue);
}

// The cast cuts off any fractional base unit that is left after the conversion.
void ConfigMachineAlarms::commitMinTankContentValue(double value)
{
    // Shown with the minimum content quantity's scale, converted by the actual
    // content's units (the same units as the minimum content in every system).
    processEvent(EV_SET_MIN_TANK_CONTENT,
                 static_cast<uint32_t>(PageValues::baseFromTyped(FillingUnits::minContentQuantity(),
                                                                 FillingUnits::actualContentQuantity(), value)));
    // The value text is read again here, so it shows the content as the core stored it.
    mKit->refreshValues();
}

void ConfigMachineAlarms::editCrossCheckValue()
{
    KeypadSetting setting;
    setting.value = datastoreGetUint16(DS_CROSS_CHECK_PERCENT);
    setting.minimum = 0.0;
    // The cross-check tolerance may be set from 0 to 50 percent.
    setting.maximum = 50.0;
    setting.units = QStringLiteral("%");
    setting.title = tr("Flow/Pressure Cross Check (%)", "keyboard header");
    mKit->openKeypad(mCrossCheckKeypad, setting, this, &ConfigMachineAlarms::commitCrossCheckValue);
}

void ConfigMachineAlarms::commitCrossCheckValue(double value)
{
    // The cast cuts off the fraction, so 12.7 is sent as 12.
    processEvent(EV_SET_CROSS_CHECK, static_cast<uint32_t>(value));
    mKit->refreshValues();
}

void ConfigMachineAlarms::editSectionAlarmState()
{
    // The grid opens with Enable preselected when the alarm is on and Disable when it is off.
    mKit->openGrid(mSectionAlarmGrid, datastoreGetBool(DS_SECTION_ALARM_ENABLED) != 0 ? 1 : 0, this,
                   &ConfigMachineAlarms::commitSectionAlarmStateValue);
}

void ConfigMachineAlarms::commitSectionAlarmStateValue(int id)
{
    // Unlike the other two rows, this one writes the store directly instead of sending a command;
    // the grid id, 0 or 1, is masked to its low byte.
    datastoreSetBool(DS_SECTION_ALARM_ENABLED, static_cast<uint32_t>(id & 0xFF));
    mKit->refreshValues();
}

void ConfigMachineAlarms::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigMachineAlarms::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
