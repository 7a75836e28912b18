/*
 * Builds the zero-point page of the liquid pressure sensor: one help row with a Calibrate button
 * beside it, and a bar row fed from the live raw pressure item. timedUpdate refreshes the bar from
 * the datastore, and retranslate sets the texts and then refreshes the bar as well. Calibrate
 * hands the zero command, the zero item and the live raw item to takeCalibrationPoint, shows the
 * outcome in a result popup and leaves the page whatever that outcome was.
 */
#include "configmachinecalpresssensornopressure.h"

#include "calibrationkit.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pointcalibration.h"
#include "settingpagekit.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

// Built whole with the page: a handful of widgets, whose bar shows the raw
// reading from the page's making on.
ConfigMachineCalPressSensorNoPressure::ConfigMachineCalPressSensorNoPressure(QWidget* parent) : CalPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalPressSensorNoPressure");
    mKit = makeCalibrationKit(this, &ConfigMachineCalPressSensorNoPressure::retranslate);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::NoPressure);

    // Row 0 takes two lambdas, the row's label text and its help popup, and reports presses to
    // showHelp.
    mHelpButton = mKit->addRow(
        0, this, &ConfigMachineCalPressSensorNoPressure::showHelp,
        {[] { return tr("No Pressure Calibration", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("No Pressure Calibration", "definition header"),
                 tr("Make sure NO pressure is applied to the liquid pressure sensor. Press \"Calibrate\" to record a "
                    "new calibration value and finalize the calibration.",
                    "Calibration definition"));
         }});
    mHelpButton->setObjectName(QStringLiteral("m_helpButton"));
    mCalibrateButton = new KestromPushButton(this);
    mCalibrateButton->setObjectName(QStringLiteral("m_calibrateButton"));
    // A little narrower than a value button, so that the long label fits beside it.
    const QSize calibrateSize = GuiGeometry::settingButtonSize();
    // For example, a setting button 200 wide gives a minimum of 200 * 19 / 20 = 190, at the full
    // height.
    mCalibrateButton->setMinimumSize(calibrateSize.width() * 19 / 20, calibrateSize.height());
    mKit->addRowWidget(0, mCalibrateButton);
    connect(mCalibrateButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalPressSensorNoPressure::calibrationDone);

    // The bar row goes below the help row, and it must exist before the next line, because
    // retranslate writes its labels and value.
    mBar = SensorBarRow::addToPointPage(mKit);
    // The kit was handed retranslate when it was made, so this fills every text and the first bar
    // value.
    mKit->retranslate();
}

void ConfigMachineCalPressSensorNoPressure::retranslate()
{
    mBar.low->setText(tr("Min.", "graph label. Abbr for Minimum"));
    mBar.high->setText(tr("Max.", "graph label. Abbr for Maximum"));
    mCalibrateButton->setText(tr("Calibrate", "button"));
    // A language change also puts the current reading on the bar at once, instead of waiting for
    // the next timed update.
    timedUpdate();
}

void ConfigMachineCalPressSensorNoPressure::timedUpdate()
{
    mBar.bar->setValue(datastoreGetUint16(DS_LIVE_PRESSURE_RAW));
}

void ConfigMachineCalPressSensorNoPressure::calibrationDone()
{
    // The live raw reading is the value offered as the new zero; a false result means it was not
    // stored.
    const bool taken = takeCalibrationPoint(EV_SET_PRESSURE_CAL_EMPTY, DS_PRESSURE_SENSOR_ZERO, DS_LIVE_PRESSURE_RAW);
    SettingPageKit::showResult(QString(), taken ? tr("Calibration complete.", "Calibration Complete definition")
                                                : tr("Calibration failed. The sensor value is out of range.",
                                                     "Calibration Failed definition"));
    // Both outcomes leave the page, so a retry means opening it again from the menu.
    emit goBack();
}

void ConfigMachineCalPressSensorNoPressure::showHelp(int id)
{
    mKit->rowHelp(id);
}

}  // namespace ToolsViewWidgets
