/*
 * Runs the implement speed sensor calibration page. While idle, the number can be typed on a
 * keypad limited to the range that both the page values and the start-up validation accept.
 * Otherwise it is counted: startCalibration switches the speed source to the implement wheel and
 * has the core restart its pulse count, the number row then shows the live count, Done stores it
 * and Cancel drops it. Both Done and Cancel restore the speed source saved at show. mIdle decides
 * which buttons and which value the page shows. The page mode is taken on show and given back on a
 * program-caused hide, which also cancels.
 */
#include "configmachinecalimplspeedsensor.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QHideEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ToolsViewWidgets {

namespace {

// The speed source written for a counting run. The previous source comes back from
// mSavedSpeedSource afterwards.
constexpr uint8_t kImplementWheel = 2;

enum Row { NumberRow = 0, AutomaticRow = 1 };
// CalibrateId is the id of the Calibrate button in the automatic row, next to the two rows' help
// ids.
enum ButtonId { NumberHelp = 0, AutomaticHelp = 1, CalibrateId = 2 };

// The store takes more than the start-up validation keeps; a number outside
// the validation's range would be gone after the next start.
uint32_t lowestNumber()
{
    // Takes the larger of the two minimums: if the page allowed 1 and the validation 50, the
    // keypad and help would start at 50.
    return std::max(static_cast<uint32_t>(PageValues::itemMinimum(DS_SPEED_CAL_NUMBER)),
                    dsItemDefaults[DS_SPEED_CAL_NUMBER].validMin);
}

uint32_t highestNumber()
{
    // Takes the smaller of the two maximums, so the range is the overlap of both limits.
    return std::min(static_cast<uint32_t>(PageValues::itemMaximum(DS_SPEED_CAL_NUMBER)),
                    dsItemDefaults[DS_SPEED_CAL_NUMBER].validMax);
}

// The pulses counted since the calibration started, over the distance driven.
int32_t countedPulses()
{
    // Clamped at 0, so a negative value in the store reads, shows and stores as 0.
    return std::max<int32_t>(datastoreGetSint32(DS_SPEED_CAL_PULSES), 0);
}

// The counted pulses as pulses per 100 m: what "Done" stores.
int32_t countedNumber()
{
    // The raw count is treated as a display value of UQ_SPEED_CAL and converted to base, so a
    // count over the unit system's distance becomes a per-100 m number.
    return unitDisplayToBase(UQ_SPEED_CAL, countedPulses());
}

}  // namespace

ConfigMachineCalImplSpeedSensor::ConfigMachineCalImplSpeedSensor(QWidget* parent)
    : CalPage(parent), mSavedSpeedSource(datastoreGetUint8(DS_SPEED_SOURCE))
{
    nameCalibrationPage(this, "ConfigMachineCalImplSpeedSensor");
    mKeypad = SettingPageKit::addKeypad(this);
    mKit = makeCalibrationKit(this, &ConfigMachineCalImplSpeedSensor::buildInside,
                              &ConfigMachineCalImplSpeedSensor::retranslate);
    // Each show takes the calibration page mode and snapshots the speed source that Done and
    // Cancel restore. It also sets mTookPageMode so that hideEvent gives the mode back.
    mKit->onShow([this] {
        SettingPageKit::setPageMode(PageMode::Calibration);
        mSavedSpeedSource = datastoreGetUint8(DS_SPEED_SOURCE);
        mTookPageMode = true;
        mKit->retranslate();
    });
}

void ConfigMachineCalImplSpeedSensor::buildInside()
{
    showCalibrationBar(mKit);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::ImplementSpeedSensor);

    // The help's range comes from lowestNumber and highestNumber, so it matches what the keypad
    // accepts.
    mKit->addRow(
            NumberRow, this, &ConfigMachineCalImplSpeedSensor::showHelp,
            {[] { return tr("Calibration Number", "setting label"); },
             [this] {
                 SettingPageKit::showHelp(
                     tr("Calibration Number", "definition header"),
                     tr("Automatic Calibration will determine the number of pulses counted while driving %1 and "
                        "convert the calibration number to the correct units. In manual calibration, enter the "
                        "calibration number in pulses per 100 meters. Range is %L2 through %L3 pulses.",
                        "Calibration Number definition. %1 is the distance and units. %L2 & %L3 are the range values.")
                         .arg(distanceText(true))
                         .arg(static_cast<double>(lowestNumber()), 0, 'f', 0)
                         .arg(static_cast<double>(highestNumber()), 0, 'f', 0));
             }},
            ":/images/speed_wheel.svg")
        ->setId(NumberHelp);
    // While counting, the number counted so far.
    mKit->addRowValue(NumberRow, "m_calibNumberValue", this, &ConfigMachineCalImplSpeedSensor::editCalibValue, [this] {
        const QString format = tr("%L1", "value label of pulse per driving distance. %L1 is the value");
        // While idle the row shows the stored number. During a run it shows countedNumber, reread
        // on each refresh.
        if (mIdle)
            return format.arg(static_cast<double>(datastoreGetUint32(DS_SPEED_CAL_NUMBER)), 0, 'f', 0);
        return format.arg(countedNumber());
    });

    mAutoLabel = mKit->addRow(
        AutomaticRow, this, &ConfigMachineCalImplSpeedSensor::showHelp,
        {[] { return tr("Automatic Calibration", "setting label"); },
         [this] {
             SettingPageKit::showHelp(
                 tr("Automatic Calibration", "definition header"),
                 tr("Press \"Calibrate\" to start an automatic calibration of the sensor. Drive a distance of %1. "
                    "Press \"Done\" when complete. To cancel the calibration, press \"Cancel\", Return Arrow or "
                    "Home button.",
                    "Automatic Calibration definition")
                     .arg(distanceText(true)));
         }});
    mAutoLabel->setId(AutomaticHelp);
    mCalibrateButton = CalibrationRows::addButton(mKit, AutomaticRow, "m_calibrateButton", CalibrateId);
    connect(mCalibrateButton, &KestromPushButton::takeAction, this, &ConfigMachineCalImplSpeedSensor::startCalibration);

    // Done and Cancel sit on their own row below the settings. showIdleButtons shows them only
    // during a run.
    mDoneButton = SettingPageKit::makeMenuButton(0, this, "m_doneButton");
    connect(mDoneButton, &KestromPushButton::takeAction, this, &ConfigMachineCalImplSpeedSensor::calibrationDone);
    mCancelButton = SettingPageKit::makeMenuButton(0, this, "m_cancelButton");
    connect(mCancelButton, &KestromPushButton::takeAction, this, &ConfigMachineCalImplSpeedSensor::calibrationCancel);
    QHBoxLayout* runRow = new QHBoxLayout;
    runRow->addWidget(mDoneButton);
    runRow->addWidget(mCancelButton);
    mKit->column()->addStretch(2);
    mKit->column()->addLayout(runRow);
    mKit->column()->addStretch(10);

    // The button set follows mIdle through this callback. startCalibration, calibrationDone and
    // calibrationCancel each change mIdle and then call refreshValues.
    mKit->keepValues([this] { showIdleButtons(mIdle); });
    mKit->retranslate();
}

ConfigMachineCalImplSpeedSensor::~ConfigMachineCalImplSpeedSensor() = default;

QString ConfigMachineCalImplSpeedSensor::distanceText(bool longForm) const
{
    // Only the long form is asked for in this file, for the help texts.
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::CalibrationDistance,
                           longForm ? UnitWords::Form::Long : UnitWords::Form::Short);
}

void ConfigMachineCalImplSpeedSensor::retranslate()
{
    mCalibrateButton->setText(tr("Calibrate", "button"));
    mDoneButton->setText(tr("Done", "button"));
    mCancelButton->setText(tr("Cancel", "button"));
}

void ConfigMachineCalImplSpeedSensor::showIdleButtons(bool idle)
{
    // Idle shows the automatic row's label and Calibrate. A run swaps them for Done and Cancel.
    mDoneButton->setVisible(!idle);
    mCancelButton->setVisible(!idle);
    mAutoLabel->setVisible(idle);
    mCalibrateButton->setVisible(idle);
}

void ConfigMachineCalImplSpeedSensor::timedUpdate()
{
    mKit->refreshValues();
}

void ConfigMachineCalImplSpeedSensor::handle1msUpdateCalValue()
{
    refreshLiveValues(mKit);
}

void ConfigMachineCalImplSpeedSensor::editCalibValue()
{
    // Typing is refused during a run, because the row then shows the live count rather than the
    // stored number.
    if (!mIdle)
        return;
    KeypadSetting setting;
    setting.value = datastoreGetUint32(DS_SPEED_CAL_NUMBER);
    setting.minimum = lowestNumber();
    setting.maximum = highestNumber();
    setting.decimals = 0;
    setting.title = tr("Calibration Number", "keyboard header. pulses per driving distance. ");
    mKit->openKeypad(mKeypad, setting, this, &ConfigMachineCalImplSpeedSensor::commitCalibValue);
}

void ConfigMachineCalImplSpeedSensor::commitCalibValue(double value)
{
    // Typed in pulses per 100 m in every unit system: no conversion.
    datastoreSetUint32(DS_SPEED_CAL_NUMBER, static_cast<uint32_t>(value));
    mKit->refreshValues();
}

void ConfigMachineCalImplSpeedSensor::startCalibration()
{
    mIdle = false;
    // Counting needs the implement wheel as speed source. The source in use before was saved on
    // show.
    datastoreSetUint8(DS_SPEED_SOURCE, kImplementWheel);
    // The core restarts its speed pulse counters: the count starts from 0.
    eventPost(EV_OWNER_PERIODIC, EV_SPEED_CAL, 0);
    mKit->refreshValues();
}

void ConfigMachineCalImplSpeedSensor::calibrationDone()
{
    mIdle = true;
    // Compared after conversion: with an upper bound of 5000, a count converting to 5200 shows the
    // message and leaves DS_SPEED_CAL_NUMBER unchanged.
    const int32_t number = countedNumber();
    if (number > static_cast<int32_t>(highestNumber()))
        SettingPageKit::showResult(
            tr("Calibration Number", "definition header"),
            tr("The counted calibration number %L1 is above %L2 pulses and was not saved. The previous "
               "calibration number is kept.",
               "Calibration Number result. %L1 is the counted number, %L2 the highest number.")
                .arg(number)
                .arg(highestNumber()));
    else
        unitSetItemFromDisplay(UQ_SPEED_CAL, countedPulses());
    // Restored on both outcomes, so the speed source comes back even when the number was refused.
    datastoreSetUint8(DS_SPEED_SOURCE, mSavedSpeedSource);
    mKit->refreshValues();
}

void ConfigMachineCalImplSpeedSensor::calibrationCancel()
{
    mIdle = true;
    // Posting EV_SPEED_CAL again restarts the core's counters, so the dropped run leaves no count
    // behind.
    eventPost(EV_OWNER_PERIODIC, EV_SPEED_CAL, 0);
    // This also runs when no calibration was going, as from hideEvent, and then writes back the
    // value taken at show.
    datastoreSetUint8(DS_SPEED_SOURCE, mSavedSpeedSource);
    mKit->refreshValues();
}

void ConfigMachineCalImplSpeedSensor::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigMachineCalImplSpeedSensor::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    // A page never shown took no page mode and runs no calibration.
    if (!SettingPageKit::programCaused(event) || !mTookPageMode)
        return;
    // Gives back the mode that onShow took, then cancels, so a run interrupted by leaving the page
    // ends and the speed source returns.
    SettingPageKit::setPageMode(PageMode::Home);
    calibrationCancel();
}

}  // namespace ToolsViewWidgets
