/*
 * Runs the pressure span measurement. The operator holds the up and down arrows, which set and
 * clear the increase and decrease bits in DS_MANUAL_PRESSURE_BITS, while a bar shows the raw live
 * pressure and a button mirrors the master switch. Done sends EV_SET_PRESSURE_CAL_MAX to the core,
 * then leaveCalibration undoes what the first page's startCalibration set up, and nextPage is
 * emitted. The button bar also runs leaveCalibration before navigating. A program-caused hide only
 * drops the arrow bits.
 */
#include "configmachinecalpresssensormaxpressure2.h"

#include "calibrationkit.h"
#include "calibrationrows.h"
#include "datastore.h"
#include "debugout.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QVariant>

namespace ToolsViewWidgets {

namespace {

// DS_MANUAL_PRESSURE_BITS: manual regulation, pressure up, pressure down.
constexpr uint16_t kManualRegulationBit = 0x0001;
constexpr uint16_t kIncreaseBit = 0x0002;
constexpr uint16_t kDecreaseBit = 0x0004;

QSize indicatorSize()
{
    return QSize(60, 60);
}

// The arrows are held by a finger: at least a menu button wide.
QSize arrowSize()
{
    // Each side is at least 60 and at least the menu button's size: a 48×72 menu button gives
    // 60×72.
    return QSize(qMax(60, GuiGeometry::menuButtonSize().width()), qMax(60, GuiGeometry::menuButtonSize().height()));
}

KestromPushButton* arrowButton(QWidget* parent, const char* objectName, const char* icon)
{
    KestromPushButton* button = new KestromPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setMinimumSize(arrowSize());
    button->setSvgIcon(icon, GuiGeometry::iconSize55());
    return button;
}

}  // namespace

ConfigMachineCalPressSensorMaxPressure2::ConfigMachineCalPressSensorMaxPressure2(QWidget* parent) : CalPairPage(parent)
{
    nameCalibrationPage(this, "ConfigMachineCalPressSensorMaxPressure2");
    mKit = makeCalibrationKit(this, &ConfigMachineCalPressSensorMaxPressure2::buildInside,
                              &ConfigMachineCalPressSensorMaxPressure2::retranslate);
}

void ConfigMachineCalPressSensorMaxPressure2::buildInside()
{
    showCalibrationBar(mKit);
    mKit->connectButtonBar(this, &ConfigMachineCalPressSensorMaxPressure2::handleButtonBarPressed);
    mKit->setPlace(Place::MaximumPressure2);

    mHelpButton = mKit->addRow(0, this, &ConfigMachineCalPressSensorMaxPressure2::showHelp,
                               {[] { return tr("Complete Calibration", "setting label"); },
                                [] {
                                    SettingPageKit::showHelp(
                                        tr("Complete Calibration", "definition header"),
                                        tr("Apply constant reference pressure to the sensor. Press \"Done\" when "
                                           "complete. To cancel the calibration, press Return Arrow or Home button.",
                                           "Complete Calibration definition"));
                                }});
    mHelpButton->setObjectName(QStringLiteral("m_helpButton"));
    mDoneButton = CalibrationRows::addButton(mKit, 0, "m_doneButton");
    connect(mDoneButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalPressSensorMaxPressure2::calibrationDone);

    // The button carries no text. Its icon comes from showMasterButton.
    mMasterButton = new KestromPushButton(this);
    mMasterButton->setObjectName(QStringLiteral("m_masterValveButton"));
    mMasterButton->setProperty("transparent", true);
    mMasterButton->setMinimumSize(indicatorSize());
    connect(mMasterButton, &KestromPushButton::takeAction, this,
            &ConfigMachineCalPressSensorMaxPressure2::masterValveActivate);

    mUpButton = arrowButton(this, "m_upButton", ":/images/ArrowUp.svg");
    mDownButton = arrowButton(this, "m_downButton", ":/images/ArrowDown.svg");
    using Slot = void (ConfigMachineCalPressSensorMaxPressure2::*)();
    struct Arrow {
        KestromPushButton* button;
        Slot press;
        Slot release;
    };
    for (const Arrow& arrow : {Arrow{mUpButton, &ConfigMachineCalPressSensorMaxPressure2::pressureIncreasePressed,
                                     &ConfigMachineCalPressSensorMaxPressure2::pressureIncreaseReleased},
                               Arrow{mDownButton, &ConfigMachineCalPressSensorMaxPressure2::pressureDecreasePressed,
                                     &ConfigMachineCalPressSensorMaxPressure2::pressureDecreaseReleased}}) {
        // While an arrow is held its bit stays set: pressed sets it, and released or Cancelled
        // clears it.
        connect(arrow.button, &KestromPushButton::pressed, this, arrow.press);
        connect(arrow.button, &KestromPushButton::released, this, arrow.release);
        // A finger that slides off an arrow lets go of it.
        connect(arrow.button, &CIdPushButton::Cancelled, this, arrow.release);
    }

    QVBoxLayout* arrows = new QVBoxLayout;
    arrows->setSpacing(GuiGeometry::spacing2());
    arrows->addWidget(mUpButton);
    arrows->addWidget(mDownButton);
    QHBoxLayout* valveRow = new QHBoxLayout;
    valveRow->addStretch(1);
    valveRow->addWidget(mMasterButton);
    valveRow->addStretch(1);
    valveRow->addLayout(arrows);
    valveRow->addStretch(1);

    mBar = SensorBarRow::create(this, 1024, "m_sensorBar");
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(4);
    mKit->column()->addLayout(valveRow);
    mKit->column()->addStretch(2);
    mKit->column()->addLayout(mBar.layout);
    mKit->column()->addStretch(2);
    // showMasterButton runs through this callback, so the master icon follows DS_MASTER_SWITCH on
    // refreshes.
    mKit->keepValues([this] { showMasterButton(); });
    mKit->retranslate();
}

void ConfigMachineCalPressSensorMaxPressure2::retranslate()
{
    mDoneButton->setText(tr("Done", "button"));
    mBar.low->setText(tr("Min.", "graph label. Abbr for Minimum"));
    mBar.high->setText(tr("Max.", "graph label. Abbr for Maximum"));
    // The bar is also set at build and on each language change, so it does not wait for the first
    // timedUpdate.
    mBar.bar->setValue(datastoreGetUint16(DS_LIVE_PRESSURE_RAW));
}

void ConfigMachineCalPressSensorMaxPressure2::timedUpdate()
{
    mBar.bar->setValue(datastoreGetUint16(DS_LIVE_PRESSURE_RAW));
    masterValveStatusChanged();
}

void ConfigMachineCalPressSensorMaxPressure2::masterValveStatusChanged()
{
    refreshLiveValues(mKit);
}

void ConfigMachineCalPressSensorMaxPressure2::showMasterButton()
{
    const bool master = datastoreGetBool(DS_MASTER_SWITCH) != 0;
    // The icon is redrawn only when the switch changes. mFirstRefresh makes the first call draw
    // even when the switch already equals mMasterShown.
    if (master == mMasterShown && !mFirstRefresh)
        return;
    mMasterButton->setSvgIcon(master ? ":/images/section_on.svg" : ":/images/section_off.svg",
                              GuiGeometry::iconSize55());
    mFirstRefresh = false;
    mMasterShown = master;
}

void ConfigMachineCalPressSensorMaxPressure2::masterValveActivate()
{
    // The console's master switch opens the valve; the button only shows it.
    masterValveStatusChanged();
}

void ConfigMachineCalPressSensorMaxPressure2::setPressureBits(uint16_t bits)
{
    // OR keeps the other bits: pressing up under manual regulation gives 0x0001 | 0x0002 = 0x0003,
    // and holding both arrows sets both bits.
    datastoreSetUint16(DS_MANUAL_PRESSURE_BITS,
                       static_cast<uint16_t>(datastoreGetUint16(DS_MANUAL_PRESSURE_BITS) | bits));
}

void ConfigMachineCalPressSensorMaxPressure2::clearPressureBits(uint16_t bits)
{
    const uint16_t current = datastoreGetUint16(DS_MANUAL_PRESSURE_BITS);
    // Written only when one of the bits is set, so a release with nothing held leaves the store
    // untouched.
    if ((current & bits) != 0)
        datastoreSetUint16(DS_MANUAL_PRESSURE_BITS, static_cast<uint16_t>(current & ~bits));
}

void ConfigMachineCalPressSensorMaxPressure2::pressureIncreasePressed()
{
    setPressureBits(kIncreaseBit);
}

void ConfigMachineCalPressSensorMaxPressure2::pressureIncreaseReleased()
{
    clearPressureBits(kIncreaseBit);
}

void ConfigMachineCalPressSensorMaxPressure2::pressureDecreasePressed()
{
    setPressureBits(kDecreaseBit);
}

void ConfigMachineCalPressSensorMaxPressure2::pressureDecreaseReleased()
{
    clearPressureBits(kDecreaseBit);
}

void ConfigMachineCalPressSensorMaxPressure2::calibrationDone()
{
    // The command is sent before leaveCalibration changes the regulation bits, the master switch
    // and the page mode.
    processEvent(EV_SET_PRESSURE_CAL_MAX, 0);
    leaveCalibration();
    emit nextPage();
}

void ConfigMachineCalPressSensorMaxPressure2::leaveCalibration()
{
    // saved is the manual-regulation state that the first page's startCalibration recorded. With
    // saved 0 the mask clears 0x0007; with saved 1 it clears 0x0006, so manual regulation stays on
    // as it was.
    const uint8_t saved = datastoreGetBool(DS_SAVED_HOLD_BIT);
    const uint16_t bits = datastoreGetUint16(DS_MANUAL_PRESSURE_BITS);
    debugPrintf(0, "LiqPressCal End %d %d\r\n", saved, (bits & kManualRegulationBit) != 0 ? 1 : 0);
    // The valve stops driving with the calibration, whatever the arrows last did;
    // manual regulation ends unless it was on before.
    clearPressureBits(static_cast<uint16_t>(kIncreaseBit | kDecreaseBit | (saved ? 0 : kManualRegulationBit)));
    // Clears the saved bit and switches the master off before the page mode returns to Home.
    datastoreSetBool(DS_SAVED_HOLD_BIT, 0);
    datastoreSetBool(DS_MASTER_SWITCH, 0);
    SettingPageKit::setPageMode(PageMode::Home);
}

void ConfigMachineCalPressSensorMaxPressure2::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ConfigMachineCalPressSensorMaxPressure2::handleButtonBarPressed(int id)
{
    // Leaving by the button bar also ends the calibration before navigating.
    leaveCalibration();
    SettingPageKit::navigate(this, id);
}

void ConfigMachineCalPressSensorMaxPressure2::hideEvent(QHideEvent* event)
{
    WidgetTimedFocusUpdateQt::hideEvent(event);
    // A hidden arrow never sees its release: the pressure change ends here.
    if (SettingPageKit::programCaused(event))
        clearPressureBits(static_cast<uint16_t>(kIncreaseBit | kDecreaseBit));
}

}  // namespace ToolsViewWidgets
