/*
 * Operation settings page with four rows: rate step, speed source, simulated speed and minimum
 * speed. Each row has a help text and a value button that opens a keypad or the source grid. The
 * inside is built through the kit, and on every show the rate step is read again from the
 * datastore and the rows are refreshed. Each commit writes the datastore, posts an event or hands
 * the value to the core, then refreshes the shown values. The stored speed source decides the
 * source icon and whether the simulated speed can be edited.
 */
#include "toolsviewconfigoperation.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "machineresources.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Row ids given to addRow and addRowValue. showHelp receives one back and passes it to rowHelp.
enum Row { RateStepRow = 0, SpeedSourceRow = 1, SimSpeedRow = 2, MinSpeedRow = 3 };

const char* const kRateStepIcon = ":/images/Target_boost.svg";
const char* const kWheelIcon = ":/images/speed_wheel.svg";
const char* const kCanIcon = ":/images/gps.svg";
const char* const kSimulatedIcon = ":/images/speed_simulated.svg";
const char* const kMinSpeedIcon = ":/images/speed_vehicle_forward.svg";

// Sources other than the wheel and CAN run on the simulated speed.
int knownSource(uint32_t stored)
{
    // Example: a stored 2 gives Implement and a stored 4 gives CanSpeed, while 0, 1, 3 or 255 all
    // give Simulated (3).
    return stored == ToolsViewConfigOperation::Implement || stored == ToolsViewConfigOperation::CanSpeed
               ? static_cast<int>(stored)
               : ToolsViewConfigOperation::Simulated;
}

const char* sourceIcon(int source)
{
    // The default covers Simulated and every other value.
    switch (source) {
    case ToolsViewConfigOperation::Implement:
        return kWheelIcon;
    case ToolsViewConfigOperation::CanSpeed:
        return kCanIcon;
    default:
        return kSimulatedIcon;
    }
}

}  // namespace

ToolsViewConfigOperation::ToolsViewConfigOperation(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfigOperation"));

    mRateStepKeypad = SettingPageKit::addKeypad(this);
    mSpeedSourceGrid = SettingPageKit::addGrid(this);
    // Rarely opened: the options are made when the grid first opens.
    mSpeedSourceGrid->fillWhenNeeded([this] {
        // Each option id is the stored source value, so commitSpeedSource can store the grid's
        // commit id directly.
        for (int source : {Implement, CanSpeed, Simulated}) {
            KestromPushButton* option = SettingPageKit::addOption(mSpeedSourceGrid, source);
            option->setObjectName(QStringLiteral("m_speedSourceOption%1").arg(source));
            // As wide as a large icon button; as high as the icon needs, so that
            // the grid holds all three sources on one page.
            option->setMinimumWidth(GuiGeometry::iconSize90().width());
            option->setSvgIcon(sourceIcon(source), GuiGeometry::iconSize70());
        }
        // Laid out once, after all three options exist.
        SettingPageKit::layOutOptions(mSpeedSourceGrid);
    });
    mSimSpeedKeypad = SettingPageKit::addKeypad(this);
    mMinSpeedKeypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ToolsViewConfigOperation::buildInside);
    // The rate step is read on each show, not only at build time, so the row follows the stored
    // step. refreshSpeedSourceState uses row widgets that buildInside makes, so the inside must be
    // built before this runs.
    mKit->onShow([this] {
        mRateStep = datastoreGetUint16(DS_APPL_RATE_STEP);
        refreshSpeedSourceState();
        mKit->refreshValues();
    });
}

void ToolsViewConfigOperation::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::MachineOperation);
    mKit->retranslateWith(this, &ToolsViewConfigOperation::retranslate);

    mKit->addRow(RateStepRow, this, &ToolsViewConfigOperation::showHelp,
                 {[] { return tr("Application Rate Step", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Application Rate Step", "definition header"),
                                               tr("The percent of increase/decrease \"boost\" of the active "
                                                  "application rate at which the product is being applied.",
                                                  "Application Rate Step definition"));
                  }},
                 kRateStepIcon);
    mKit->addRowValue(RateStepRow, "m_applRateBoostValue", this, &ToolsViewConfigOperation::editApplRateBoost,
                      [this] { return SettingPageKit::percentText(tr("%L1%", "%L1 is the value"), mRateStep); });

    // Read before the row is added so that its first icon matches the stored source. It is also
    // the choice the grid highlights when opened.
    mSpeedSourceChoice = knownSource(datastoreGetUint8(DS_SPEED_SOURCE));
    mSpeedSourceLabel =
        mKit->addRow(SpeedSourceRow, this, &ToolsViewConfigOperation::showHelp,
                     {[] { return tr("Speed Source", "setting label"); },
                      [] {
                          SettingPageKit::showHelp(tr("Speed Source", "definition header"),
                                                   tr("Selects whether to base the machine's speed on input from the "
                                                      "CAN, an Implement or a Simulated source.",
                                                      "Speed Source definition"));
                      }},
                     sourceIcon(mSpeedSourceChoice));
    mKit->addRowValue(SpeedSourceRow, "m_speedSourceSelection", this, &ToolsViewConfigOperation::editSpeedSource,
                      [this] { return speedSourceText(); });

    mKit->addRow(SimSpeedRow, this, &ToolsViewConfigOperation::showHelp,
                 {[] { return tr("Simulate Speed", "setting label"); },
                  [this] {
                      SettingPageKit::showQuantityHelp(
                          tr("Simulate Speed", "definition header"),
                          tr("Establishes a speed to be used when using the Simulated Speed source. Range is %L1 "
                             "through %L2 %3.",
                             "Simulate Speed definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_SIMULATED_SPEED, speedUnit(false));
                  }},
                 kSimulatedIcon);
    // Kept so that refreshSpeedSourceState can enable or disable it.
    mSimSpeedValue = mKit->addRowValue(SimSpeedRow, "m_simSpeedValue", this, &ToolsViewConfigOperation::editSimSpeed,
                                       [this] { return speedText(UQ_SIMULATED_SPEED); });

    mKit->addRow(MinSpeedRow, this, &ToolsViewConfigOperation::showHelp,
                 {[] { return tr("Minimum Speed", "setting label"); },
                  [this] {
                      SettingPageKit::showQuantityHelp(
                          tr("Minimum Speed", "definition header"),
                          tr("Establishes the minimum forward speed at which the system should automatically switch "
                             "the main valve off. Range is %L1 through %L2 %3.",
                             "Minimum Speed definition. %L1 & %L2 are the range values. %3 is the units."),
                          UQ_MIN_SPEED, speedUnit(false));
                  }},
                 kMinSpeedIcon);
    // No object name, unlike the other value buttons.
    mKit->addRowValue(MinSpeedRow, nullptr, this, &ToolsViewConfigOperation::editMinimumSpeed,
                      [this] { return speedText(UQ_MIN_SPEED); });

    // Rows a little below the pathway, the free space under them.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    // Gives the rows their first texts.
    mKit->retranslate();
}

void ToolsViewConfigOperation::timedUpdate()
{
    // Nothing here changes by itself: the page refreshes on show and on commits.
}

QString ToolsViewConfigOperation::speedUnit(bool shortForm) const
{
    // Short form for value texts and keypad titles, long form for help texts and keypad units.
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Speed,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

void ToolsViewConfigOperation::retranslate()
{
    refreshSpeedSourceState();
}

QString ToolsViewConfigOperation::speedText(uint32_t q) const
{
    return SettingPageKit::quantityText(tr("%L1 %2", "%L1 is the value, %2 is the units"), q, speedUnit(true));
}

QString ToolsViewConfigOperation::speedSourceText() const
{
    // Reads the datastore rather than mSpeedSourceChoice, so the text always follows the stored
    // source.
    switch (knownSource(datastoreGetUint8(DS_SPEED_SOURCE))) {
    case Implement:
        return tr("Implement", "Speed Source button");
    case CanSpeed:
        return tr("CAN Speed", "Speed Source button");
    default:
        return tr("Simulated", "Speed Source button");
    }
}

void ToolsViewConfigOperation::refreshSpeedSourceState()
{
    mSpeedSourceLabel->setSvgIcon(sourceIcon(knownSource(datastoreGetUint8(DS_SPEED_SOURCE))),
                                  GuiGeometry::iconSize50());
    // Only a stored simulated source runs on the simulated speed; 0 or 1 show
    // as simulated but do not use it.
    mSimSpeedValue->setEnabled(datastoreGetUint8(DS_SPEED_SOURCE) == Simulated);
}

void ToolsViewConfigOperation::editApplRateBoost()
{
    KeypadSetting setting;
    setting.value = mRateStep;
    // Whole percent from 1 to 20.
    setting.minimum = 1.0;
    setting.maximum = 20.0;
    setting.decimals = 0;
    setting.units = QStringLiteral("%");
    setting.title = tr("Application Rate Step (%)", "keyboard header");
    mKit->openKeypad(mRateStepKeypad, setting, this, &ToolsViewConfigOperation::commitApplRateBoost);
}

void ToolsViewConfigOperation::commitApplRateBoost(double value)
{
    // The keypad lets a fraction through; the button shows the whole step that
    // is stored, never a rounded-up one.
    const uint16_t step = static_cast<uint16_t>(value);
    // Example: 7.6 from the keypad is cast to 7, and 7 is both stored and shown.
    mRateStep = step;
    // Written every time, also when the same step is stored.
    datastoreSetUint16(DS_APPL_RATE_STEP, step);
    mKit->refreshValues();
}

void ToolsViewConfigOperation::editSpeedSource()
{
    mKit->openGrid(mSpeedSourceGrid, mSpeedSourceChoice, this, &ToolsViewConfigOperation::commitSpeedSource);
}

void ToolsViewConfigOperation::commitSpeedSource(int id)
{
    mSpeedSourceChoice = id;
    // Keeps the low byte; the grid ids 2, 3 and 4 pass through unchanged.
    const uint8_t source = static_cast<uint8_t>(id & 0xFF);
    // Only a changed source is written and posted, so picking the stored source again sends no
    // event.
    if (source != datastoreGetUint8(DS_SPEED_SOURCE)) {
        datastoreSetUint8(DS_SPEED_SOURCE, source);
        eventPost(EV_OWNER_PERIODIC, EV_SET_SPEED_SOURCE, source);
    }
    // refreshValues redoes the source text; refreshSpeedSourceState then updates the icon and
    // whether the simulated speed can be edited.
    mKit->refreshValues();
    refreshSpeedSourceState();
}

void ToolsViewConfigOperation::editSimSpeed()
{
    // The simulated speed opens its keypad only while the stored source is Simulated.
    if (datastoreGetUint8(DS_SPEED_SOURCE) != Simulated)
        return;
    // The keypad starts at the item's display value, within its display limits and decimals.
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_SIMULATED_SPEED, speedUnit(false));
    setting.title = tr("Simulate Speed (%1)", "keyboard header. %1 is the units.").arg(speedUnit(true));
    mKit->openKeypad(mSimSpeedKeypad, setting, this, &ToolsViewConfigOperation::commitSimSpeed);
}

void ToolsViewConfigOperation::commitSimSpeed(double value)
{
    // The typed value is rounded to an integer at the quantity's scale before the item is set from
    // display units.
    unitSetItemFromDisplay(UQ_SIMULATED_SPEED,
                           PageValues::displayIntegerRounded(value, unitGetScale(UQ_SIMULATED_SPEED)));
    // The payload is zero: the new speed is taken from the item, not from the event.
    eventPost(EV_OWNER_PERIODIC, EV_SIM_SPEED_CHANGED, 0);
    mKit->refreshValues();
}

void ToolsViewConfigOperation::editMinimumSpeed()
{
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_MIN_SPEED, speedUnit(false));
    setting.title = tr("Minimum Speed (%1)", "keyboard header. %1 is the units.").arg(speedUnit(true));
    mKit->openKeypad(mMinSpeedKeypad, setting, this, &ToolsViewConfigOperation::commitMinimumSpeed);
}

void ToolsViewConfigOperation::commitMinimumSpeed(double value)
{
    // The core stores it; no rounding term, unlike the simulated speed.
    processEvent(EV_SET_MINIMUM_SPEED, static_cast<uint32_t>(PageValues::baseFromTyped(UQ_MIN_SPEED, value)));
    mKit->refreshValues();
}

void ToolsViewConfigOperation::showHelp(int id)
{
    // The kit looks up the help of row id.
    mKit->rowHelp(id);
}

void ToolsViewConfigOperation::handleButtonBarPressed(int id)
{
    // The kit handles the button bar presses.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
