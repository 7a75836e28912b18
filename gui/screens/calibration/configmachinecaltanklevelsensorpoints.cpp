/*
 * Implements the three tank-level calibration point pages (empty, minimum and maximum) as one base
 * page driven by a constant TankPoint record. Each subclass supplies only its record and its
 * translated texts. The base page builds its widgets in buildInside, which it hands to
 * makeCalibrationKit together with retranslate. A content row appears only for records with a
 * content icon. timedUpdate feeds the bar from the live tank sensor item and refreshes the kept
 * content value. Calibrate stores the live reading through the record's command and item.
 */
#include "configmachinecaltanklevelsensorpoints.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pointcalibration.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariant>

namespace ToolsViewWidgets {

namespace {

// These ids are set on the rows' buttons so that rowHelp can tell the content row's help from the
// auto row's help.
enum HelpId { AutoHelp = 0, ContentHelp = 1 };

// Unlike the other two records, this one has a null icon and a zero quantity, so the empty page
// shows no content row.
const TankPoint kEmptyPoint = {"ConfigMachineCalTankLevelSensorEmpty",
                               ":/images/tank_empty.svg",
                               nullptr,
                               0,
                               EV_SET_TANK_CAL_EMPTY,
                               DS_TANK_CAL_EMPTY,
                               Place::EmptyTank};
const TankPoint kMinPoint = {"ConfigMachineCalTankLevelSensorMin",
                             ":/images/msg_information.svg",
                             ":/images/tank_empty.svg",
                             UQ_TANK_MIN_CONTENT,
                             EV_SET_TANK_CAL_MIN,
                             DS_TANK_CAL_MIN,
                             Place::MinimumTankLevel};
const TankPoint kMaxPoint = {"ConfigMachineCalTankLevelSensorMax",
                             ":/images/msg_information.svg",
                             ":/images/tank_full.svg",
                             UQ_TANK_MAX_CONTENT,
                             EV_SET_TANK_CAL_MAX,
                             DS_TANK_CAL_MAX,
                             Place::MaximumTankLevel};

}  // namespace

ConfigMachineCalTankLevelSensorPoint::ConfigMachineCalTankLevelSensorPoint(const TankPoint& point, QWidget* parent)
    : CalPage(parent), mPoint(point)
{
    nameCalibrationPage(this, point.objectName);
    mKit = makeCalibrationKit(this, &ConfigMachineCalTankLevelSensorPoint::buildInside,
                              &ConfigMachineCalTankLevelSensorPoint::retranslate);
}

void ConfigMachineCalTankLevelSensorPoint::buildInside()
{
    showCalibrationBar(mKit);
    mKit->setNavigation<Navigation::BackHome>(this);

    int row = 0;
    // With a content row, the auto row moves down: the minimum and maximum pages use rows 0 and 1,
    // while the empty page puts its auto row at row 0.
    if (mPoint.contentIcon != nullptr) {
        KestromPushButton* contentButton = mKit->addRow(row, this, &ConfigMachineCalTankLevelSensorPoint::showHelp,
                                                        {[this] { return texts().contentName; },
                                                         [this] {
                                                             // texts() is called on every press, so the help
                                                             // follows the current language.
                                                             const TankPointTexts own = texts();
                                                             SettingPageKit::showHelp(own.contentName, own.contentHelp);
                                                         }},
                                                        mPoint.contentIcon);
        contentButton->setId(ContentHelp);
        contentButton->setObjectName(QStringLiteral("m_contentHelpButton"));
        mContentLabel = CalibrationRows::addReading(mKit, row, "m_tankContentValue");
        // Whole display units, whatever the quantity's own decimals.
        mKit->keepValue(mContentLabel, [this] {
            // The quantity's display value with 0 decimals, followed by the volume unit word
            // looked up under this class's name.
            return SettingPageKit::valueText(tr("%L1 %2", "%1 is the value, %2 is the units"),
                                             PageValues::itemDisplayValue(mPoint.contentQuantity), 0,
                                             UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume));
        });
        ++row;
    }
    KestromPushButton* autoButton = mKit->addRow(
        row, this, &ConfigMachineCalTankLevelSensorPoint::showHelp,
        {[] { return tr("Automatic Calibration", "setting label"); },
         [this] { SettingPageKit::showHelp(tr("Automatic Calibration", "definition header"), texts().autoHelp); }},
        mPoint.autoIcon);
    autoButton->setId(AutoHelp);
    autoButton->setObjectName(QStringLiteral("m_autoHelpButton"));
    // The Calibrate button shares the auto row, beside its help button.
    mCalibrateButton = CalibrationRows::addButton(mKit, row, "m_calibrateButton");
    connect(mCalibrateButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalTankLevelSensorPoint::calibrationDone);

    mBar = SensorBarRow::addToPointPage(mKit);
    mKit->setPlace(mPoint.place);
    // Comes after the bar exists, because retranslate writes its labels and its value.
    mKit->retranslate();
}

void ConfigMachineCalTankLevelSensorPoint::retranslate()
{
    mBar.low->setText(tr("Low", "graph label"));
    mBar.high->setText(tr("High", "graph label"));
    mCalibrateButton->setText(tr("Calibrate", "button"));
    // Setting the bar here shows the live reading from the first build on, not only after the
    // first timed update.
    mBar.bar->setValue(datastoreGetUint16(DS_LIVE_TANK_SENSOR));
}

void ConfigMachineCalTankLevelSensorPoint::timedUpdate()
{
    mBar.bar->setValue(datastoreGetUint16(DS_LIVE_TANK_SENSOR));
    // Besides the bar, the kit's kept values are refreshed, among them the content label on the
    // minimum and maximum pages.
    refreshContent();
}

void ConfigMachineCalTankLevelSensorPoint::refreshContent()
{
    refreshLiveValues(mKit);
}

void ConfigMachineCalTankLevelSensorPoint::calibrationDone()
{
    // The command and the target item come from the record; the source is always the live tank
    // sensor reading.
    const bool taken = takeCalibrationPoint(mPoint.command, mPoint.pointItem, DS_LIVE_TANK_SENSOR);
    SettingPageKit::showResult(QString(), taken ? texts().completion
                                                : tr("Calibration failed. The sensor value is out of range.",
                                                     "Calibration Failed definition"));
    // Both outcomes leave the page, so a retry means opening it again.
    emit goBack();
}

void ConfigMachineCalTankLevelSensorPoint::showHelp(int id)
{
    mKit->rowHelp(id);
}

ConfigMachineCalTankLevelSensorEmpty::ConfigMachineCalTankLevelSensorEmpty(QWidget* parent)
    : ConfigMachineCalTankLevelSensorPoint(kEmptyPoint, parent)
{ }

TankPointTexts ConfigMachineCalTankLevelSensorEmpty::texts() const
{
    // Only the completion and auto texts are filled: the empty page has no content row to use the
    // other two.
    TankPointTexts t;
    t.completion = tr("Calibration complete.", "Calibration Complete definition");
    t.autoHelp = tr("Make sure there is NO water on tank level sensor. Press \"Calibrate\" to record a new "
                    "calibration value and finalize the calibration.",
                    "Automatic Calibration definition");
    return t;
}

ConfigMachineCalTankLevelSensorMin::ConfigMachineCalTankLevelSensorMin(QWidget* parent)
    : ConfigMachineCalTankLevelSensorPoint(kMinPoint, parent)
{ }

TankPointTexts ConfigMachineCalTankLevelSensorMin::texts() const
{
    TankPointTexts t;
    t.contentName = tr("Minimum Tank Level", "setting label");
    t.completion = tr("Calibration Complete.", "Calibration Complete definition");
    t.autoHelp = tr("Fill the tank to the minimum level with water. Press \"Calibrate\" to record the current volume "
                    "as the specified Minimum Tank Level volume and finalize the calibration.",
                    "Automatic Calibration definition");
    t.contentHelp = tr("Shows the tank content for the minimum level calibration.", "Minimum Tank Level definition");
    return t;
}

ConfigMachineCalTankLevelSensorMax::ConfigMachineCalTankLevelSensorMax(QWidget* parent)
    : ConfigMachineCalTankLevelSensorPoint(kMaxPoint, parent)
{ }

TankPointTexts ConfigMachineCalTankLevelSensorMax::texts() const
{
    TankPointTexts t;
    t.contentName = tr("Maximum Tank Level", "setting label");
    t.completion = tr("Calibration complete.", "Calibration Complete definition");
    t.autoHelp = tr("Fill the tank to the maximum level with water. Press \"Calibrate\" to record the current volume "
                    "as the specified Maximum Tank Level volume and finalize the calibration.",
                    "Automatic Calibration definition");
    t.contentHelp = tr("Shows the tank content for the maximum level calibration.", "Maximum Tank Level definition");
    return t;
}

}  // namespace ToolsViewWidgets
