/*
 * Builds the sensor presence page: four yes/no rows for the flow, liquid pressure, fill flow and
 * tank sensors. Each value button toggles its sensor by sending the opposite of the stored flag as
 * a command, and then all values are reread. On every show, the fill flow row is hidden once the
 * active section count reaches the limit. The fill flow and tank toggles first clear the other
 * sensor when they switch their own on.
 */
#include "configoemsensorpresence.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Row indices double as positions in the parallel kItems and kCommands arrays, so all three must
// keep this order.
enum Row { FlowRow = 0, PressureRow = 1, FillFlowRow = 2, TankRow = 3 };

const uint32_t kItems[] = {DS_FLOW_SENSOR_PRESENT, DS_PRESSURE_SENSOR_PRESENT, DS_FILL_FLOW_SENSOR_PRESENT,
                           DS_TANK_SENSOR_PRESENT};
const uint32_t kCommands[] = {EV_SET_FLOW_SENSOR_PRESENT, EV_SET_PRESSURE_SENSOR_PRESENT,
                              EV_SET_FILL_FLOW_SENSOR_PRESENT, EV_SET_TANK_SENSOR_PRESENT};

// From 12 sections on the console offers no fill-flow sensor.
constexpr uint16_t kFillFlowSectionLimit = 12;

// Any nonzero store flag counts as set.
bool isSet(uint32_t item)
{
    return datastoreGetBool(item) != 0;
}

// Sends 0 if the row's sensor is set and 1 if it is not. row must be a Row value, because it
// indexes both arrays.
void sendOpposite(int row)
{
    processEvent(kCommands[row], isSet(kItems[row]) ? 0u : 1u);
}

}  // namespace

ConfigOemSensorPresence::ConfigOemSensorPresence(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemSensorPresence"));
    mKit = SettingPageKit::forPage(this, &ConfigOemSensorPresence::buildInside);
    // mLabels and mValues are filled in buildInside, so this must not run before the page is
    // built. With 11 active sections the fill flow row is shown; with 12 or more it is hidden.
    mKit->onShow([this] {
        const bool fillFlowOffered = datastoreGetUint16(DS_ACTIVE_SECTIONS) < kFillFlowSectionLimit;
        mLabels[FillFlowRow]->setVisible(fillFlowOffered);
        mValues[FillFlowRow]->setVisible(fillFlowOffered);
    });
}

void ConfigOemSensorPresence::buildInside()
{
    // The middle bar button is hidden, matching the Back/Home navigation, which has no next page.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::SensorPresence);
    const RowDescription rows[RowCount] = {
        {[] { return tr("Flow Sensor", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Flow Sensor", "definition header"),
                                      tr("Digital sensor for measuring liquid flow.", "Flow Sensor definition"));
         }},
        {[] { return tr("Liquid Pressure Sensor", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Liquid Pressure Sensor", "definition header"),
                 tr("Analog sensor for measuring liquid pressure.", "Liquid Pressure Sensor definition"));
         }},
        {[] { return tr("Fill Flow Sensor", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Fill Flow Sensor", "definition header"),
                                      tr("Digital sensor for measuring fill flow.", "Fill Flow Sensor definition"));
         }},
        {[] { return tr("Tank Sensor", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Tank Sensor", "definition header"),
                                      tr("Analog sensor for measuring tank content.", "Tank Sensor definition"));
         }},
    };
    static const char* const kNames[] = {"m_btnFlowSensorValue", "m_btnPressureSensorValue", "m_btnFillFlowSensorValue",
                                         "m_btnTankSensorValue"};
    // The loop relies on FlowRow through TankRow covering all RowCount entries.
    for (int row = FlowRow; row <= TankRow; ++row) {
        mLabels[row] = mKit->addRow(row, this, &ConfigOemSensorPresence::showHelp, rows[row]);
        mValues[row] = mKit->addValueButton(row, kNames[row]);
        mValues[row]->setMinimumSize(GuiGeometry::menuButtonSize());
        // togglePresenceState switches on the int that takeAction delivers, so that value must be
        // the row index.
        connect(mValues[row], &KestromPushButton::takeAction, this, &ConfigOemSensorPresence::togglePresenceState);
        // The captured row makes each button show Yes or No from its own store item.
        mKit->keepValue(mValues[row], [row] { return isSet(kItems[row]) ? tr("Yes", "button") : tr("No", "button"); });
    }
    for (KestromPushButton* value : mValues)
        mKit->rowGrid()->setAlignment(value, Qt::AlignRight);
    // Spare height is split 2 to 10 between a stretch after the column's first item and a stretch
    // at its end, so most of the empty space falls below the rows.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigOemSensorPresence::~ConfigOemSensorPresence() = default;

void ConfigOemSensorPresence::togglePresenceState(int row)
{
    switch (row) {
    case FlowRow:
    case PressureRow:
        sendOpposite(row);
        break;
    case FillFlowRow:
        // Switching the fill-flow sensor on switches the tank sensor off first.
        if (!isSet(DS_FILL_FLOW_SENSOR_PRESENT) && isSet(DS_TANK_SENSOR_PRESENT))
            processEvent(EV_SET_TANK_SENSOR_PRESENT, 0);
        sendOpposite(FillFlowRow);
        break;
    case TankRow:
        // Switching the tank sensor on while fill flow is set clears fill flow first. For example,
        // with fill flow yes and tank no, fill flow is set to 0 and then tank to 1.
        if (isSet(DS_FILL_FLOW_SENSOR_PRESENT) && !isSet(DS_TANK_SENSOR_PRESENT))
            processEvent(EV_SET_FILL_FLOW_SENSOR_PRESENT, 0);
        sendOpposite(TankRow);
        break;
    default:
        break;
    }
    // Runs for every row, unknown ones included.
    mKit->refreshValues();
}

void ConfigOemSensorPresence::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigOemSensorPresence::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
