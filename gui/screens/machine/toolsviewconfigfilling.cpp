/*
 * Builds filling page 1 through a SettingPageKit. The constructor makes the keypads and a density
 * grid that fills itself later, then registers buildInside and a show hook with the kit. Each
 * row's value text is a lambda that re-reads the datastore; the page refreshes these on show,
 * after every commit and on each timed update. Edits open a keypad or grid seeded from stored
 * values, and commits convert the typed value to base units, send it to the core as an event, then
 * refresh. The show hook uses the tank and fill-flow sensor flags to decide which rows and bar
 * buttons appear.
 */
#include "toolsviewconfigfilling.h"

#include "buttongridwidget.h"
#include "datastore.h"
#include "debugout.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "fillingunits.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "machineresources.h"
#include "numerickeypadwidget.h"
#include "processevent.h"
#include "processvalidate.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// The density of water (kg/l x 1000).
constexpr uint32_t kWaterDensity = 1000;

// Row indices passed to the kit when the rows and their value widgets are added.
enum Row { ContentRow = 0, FullTankRow = 1, DensityTypeRow = 2, DensityFactorRow = 3 };

// The actual content as the page shows it: through quantity 12 in NH3 mode,
// else 11, with the decimals of 12 or 7.
int contentDecimals()
{
    return PageValues::decimals(FillingUnits::fullTankQuantity());
}

double actualContent()
{
    return FillingUnits::contentOf(FillingUnits::actualContentQuantity(), DS_ACTUAL_CONTENT);
}

// The range of a product's density: what the start-up keeps in the sprayer's mode.
ValidRange densityRange()
{
    return densityFactorRange(FillingUnits::nh3Mode());
}

double densityFactor()
{
    // Displayed through UQ_DENSITY, the same quantity used for the keypad limits and for the
    // commit, so value, limits and base conversion agree.
    return FillingUnits::contentOf(UQ_DENSITY, DS_DENSITY_FACTOR);
}

bool fertilizer()
{
    // A nonzero type means fertilizer and zero means water; commitDensityType writes it as 1 or 0
    // from the grid choice.
    return datastoreGetBool(DS_DENSITY_TYPE) != 0;
}

bool tankSensor()
{
    // Read fresh on each call; the show hook combines this flag with the fill-flow flag.
    return datastoreGetBool(DS_TANK_SENSOR_PRESENT) != 0;
}

bool fillFlowSensor()
{
    return datastoreGetBool(DS_FILL_FLOW_SENSOR_PRESENT) != 0;
}

}  // namespace

ToolsViewConfigFilling::ToolsViewConfigFilling(QWidget* parent, bool menuInstance)
    : WidgetTimedFocusUpdateQt(parent), mMenuInstance(menuInstance)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfigFilling"));

    // The keypads and the grid are made once here, and every later edit reopens the same widget.
    mContentKeypad = SettingPageKit::addKeypad(this);
    mFactorKeypad = SettingPageKit::addKeypad(this);
    mDensityGrid = SettingPageKit::addGrid(this);
    // Rarely opened: the options are made when the grid first opens, in the language of that moment.
    mDensityGrid->fillWhenNeeded([this] {
        // Option index 0 is water and 1 is fertilizer, which matches the preselection in
        // editDensityType and the flag that commitDensityType stores.
        mWaterOption = SettingPageKit::addOption(mDensityGrid, 0);
        mFertilizerOption = SettingPageKit::addOption(mDensityGrid, 1);
        for (KestromPushButton* option : {mWaterOption, mFertilizerOption})
            option->setMinimumSize(GuiGeometry::iconSize90());
        SettingPageKit::layOutOptions(mDensityGrid);
        // retranslateOptions does nothing while the options are null, so their texts are set here
        // once they exist and again on later language changes.
        retranslateOptions();
    });
    // The rows are built by buildInside, which is handed to the kit; the show hook below
    // dereferences the widgets made there.
    mKit = SettingPageKit::forPage(this, &ToolsViewConfigFilling::buildInside);
    mKit->onShow([this] {
        // Hand entry is offered only without either sensor. Example: tank sensor 0 and fill-flow
        // sensor 0 give true, which shows both Full Tank widgets; if either sensor is present,
        // both are hidden.
        const bool manualContent = !tankSensor() && !fillFlowSensor();
        mFullTankLabel->setVisible(manualContent);
        mFullTankButton->setVisible(manualContent);
        // With only a fill-flow sensor, Full Tank is hidden but the content button stays enabled;
        // a tank sensor disables hand entry altogether.
        mContentValue->setEnabled(!tankSensor());
        // Automatic filling needs a sensor to measure the content.
        mKit->buttonBar()->setButtonsVisible(true, tankSensor() || fillFlowSensor(), mMenuInstance);
        // Re-derived from the stored density type on each show, before the values are redrawn.
        refreshDensityFactorState();
        mKit->refreshValues();
    });
}

void ToolsViewConfigFilling::buildInside()
{
    // Next starts hidden; the show hook sets it from the sensor flags each time the page appears.
    mKit->buttonBar()->setButtonsVisible(true, false, mMenuInstance);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(mMenuInstance ? Place::MachineFilling1 : Place::OperationFilling1);
    mKit->retranslateWith(this, &ToolsViewConfigFilling::retranslate);
    mKit->rowGrid()->setColumnStretch(0, 2);

    mKit->addRow(ContentRow, this, &ToolsViewConfigFilling::showHelp,
                 {[] { return tr("Actual Content", "setting label"); },
                  [this] {
                      // The help range runs from 0 to the full-tank content with the full-tank
                      // decimals, the same limits editTankContent gives the keypad.
                      SettingPageKit::showRangeHelp(
                          tr("Actual Content", "definition header"),
                          tr("When a Tank Sensor or Fill Flow Sensor is not available, manually enter the actual tank "
                             "content. The Full Tank button can be used to set the actual tank content value to the "
                             "maximum tank content value. Range is %L1 through %L2 %3.",
                             "Actual Content definition. %L1 & %L2 are the range values. %3 is the units."),
                          0.0, FillingUnits::fullTankContent(), contentDecimals(), contentUnit(true));
                  }},
                 ":/images/tank_half_full.svg");
    // Kept so that the show hook can disable hand entry when a tank sensor is present.
    mContentValue =
        mKit->addRowValue(ContentRow, "m_tankContentValue", this, &ToolsViewConfigFilling::editTankContent, [this] {
            return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"), actualContent(),
                                             contentDecimals(), contentUnit(false));
        });

    // The label button is kept with the Full Tank button so that the show hook can hide both
    // together.
    mFullTankLabel = mKit->addRow(FullTankRow, this, &ToolsViewConfigFilling::showHelp,
                                  {[] { return tr("Full Tank", "setting label"); },
                                   [] {
                                       SettingPageKit::showHelp(tr("Full Tank", "definition header"),
                                                                tr("Press the Full Tank button to reload the "
                                                                   "predefined full tank content value into Actual "
                                                                   "Content.",
                                                                   "Full Tank definition"));
                                   }},
                                  ":/images/tank_full.svg");
    // A separate action button rather than a row value: it reloads the content without opening a
    // keypad.
    mFullTankButton = new KestromPushButton(FullTankRow, this);
    mFullTankButton->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(FullTankRow, mFullTankButton);
    connect(mFullTankButton, &KestromPushButton::takeAction, this, &ToolsViewConfigFilling::reloadFullTankValue);

    mKit->addRow(DensityTypeRow, this, &ToolsViewConfigFilling::showHelp,
                 {[] { return tr("Density Type", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Density Type", "definition header"),
                          tr("Establishes the density of the material being applied.", "Density Type definition"));
                  }},
                 ":/images/product_density_type.svg");
    // The text comes from the stored type, not from the grid's options, so it shows even before
    // the grid has been filled.
    mKit->addRowValue(DensityTypeRow, "m_densityTypeSelection", this, &ToolsViewConfigFilling::editDensityType,
                      [] { return fertilizer() ? tr("Fertilizer", "button") : tr("Water", "button"); });

    mKit->addRow(DensityFactorRow, this, &ToolsViewConfigFilling::showHelp,
                 {[] { return tr("Density Factor", "setting label"); },
                  [] {
                      // The limits come from densityRange for the current mode and are converted
                      // to display units exactly like the keypad limits in editDensityFactor.
                      SettingPageKit::showRangeHelp(
                          tr("Density Factor", "definition header"),
                          tr("Enter the density factor for selected fertilizer type. Range is %L1 through %L2 %3.",
                             "Density Factor definition. %L1 & %L2 are the range values and %3 is the unit."),
                          PageValues::displayFromBase(UQ_DENSITY, static_cast<int32_t>(densityRange().min)),
                          PageValues::displayFromBase(UQ_DENSITY, static_cast<int32_t>(densityRange().max)),
                          PageValues::decimals(UQ_DENSITY),
                          UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Density));
                  }},
                 ":/images/product_density.svg");
    // Kept so that refreshDensityFactorState can disable it while the product is water.
    mDensityFactorValue = mKit->addRowValue(
        DensityFactorRow, "m_densityFactorValue", this, &ToolsViewConfigFilling::editDensityFactor,
        [] { return tr("%L1", "%L1 is the value").arg(densityFactor(), 0, 'f', PageValues::decimals(UQ_DENSITY)); });
    mKit->column()->addStretch(1);

    // Applies the current language to the rows just built.
    mKit->retranslate();
}

ToolsViewConfigFilling::~ToolsViewConfigFilling() = default;

SettingPageKit* ToolsViewConfigFilling::kit() const
{
    return mKit;
}

void ToolsViewConfigFilling::retranslate()
{
    // The translated text needs mFullTankButton and mDensityFactorValue to exist, which holds only
    // after buildInside has run.
    mFullTankButton->setText(tr("Full Tank", "button"));
    retranslateOptions();
    refreshDensityFactorState();
}

void ToolsViewConfigFilling::retranslateOptions()
{
    // The options exist only after the grid first fills; until then the fill lambda sets their
    // texts itself.
    if (mWaterOption == nullptr)
        return;
    mWaterOption->setText(tr("Water", "small button"));
    mFertilizerOption->setText(tr("Fertilizer", "small button"));
}

QString ToolsViewConfigFilling::contentUnit(bool longName) const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Volume,
                           longName ? UnitWords::Form::Long : UnitWords::Form::Short);
}

void ToolsViewConfigFilling::refreshDensityFactorState()
{
    // Only the enabled state changes: the factor stays visible for water, and editDensityFactor
    // also refuses to open in that case.
    mDensityFactorValue->setEnabled(fertilizer());
}

void ToolsViewConfigFilling::timedUpdate()
{
    mKit->refreshValues();
}

void ToolsViewConfigFilling::editTankContent()
{
    KeypadSetting setting;
    // Seeded from the stored content; the limits run from 0 to the full-tank content, both in
    // display units, with the full-tank decimals.
    setting.value = actualContent();
    setting.minimum = 0.0;
    setting.maximum = FillingUnits::fullTankContent();
    setting.decimals = contentDecimals();
    setting.units = contentUnit(true);
    setting.title = tr("Actual Content (%1)", "keyboard header. %1 is the units.").arg(contentUnit(false));
    mKit->openKeypad(mContentKeypad, setting, this, &ToolsViewConfigFilling::commitTankContent);
}

void ToolsViewConfigFilling::commitTankContent(double value)
{
    // The full-tank quantity is the one whose decimals the keypad was given, and the
    // actual-content quantity is the one the content is read back through.
    const int32_t content =
        PageValues::baseFromTyped(FillingUnits::fullTankQuantity(), FillingUnits::actualContentQuantity(), value);
    // The new content goes to the core as an event; the page never writes DS_ACTUAL_CONTENT
    // itself.
    processEvent(EV_SET_TANK_CONTENT, static_cast<uint32_t>(content));
    mKit->refreshValues();
}

void ToolsViewConfigFilling::reloadFullTankValue()
{
    // The stored maximum is passed raw, with no conversion: it is the base value that
    // fullTankContent converts for display.
    processEvent(EV_SET_TANK_CONTENT, datastoreGetUint16(DS_TANK_MAX_CONTENT));
    mKit->refreshValues();
}

void ToolsViewConfigFilling::editDensityType()
{
    // Preselects option 1 for fertilizer and option 0 for water.
    mKit->openGrid(mDensityGrid, fertilizer() ? 1 : 0, this, &ToolsViewConfigFilling::commitDensityType);
}

void ToolsViewConfigFilling::commitDensityType(int choice)
{
    // Any nonzero choice is stored as fertilizer.
    datastoreSetBool(DS_DENSITY_TYPE, choice != 0 ? 1 : 0);
    debugPrintf(0, "Density Corr = %s\r\n", fertilizer() ? "On" : "Off");
    // Water sets the density to kWaterDensity at once. Fertilizer restores the factor last saved
    // in DS_DENSITY_CORRECTION, except in NH3 mode, where no density event is sent.
    if (!fertilizer())
        processEvent(EV_SET_DENSITY, kWaterDensity);
    else if (!FillingUnits::nh3Mode())
        processEvent(EV_SET_DENSITY, datastoreGetUint16(DS_DENSITY_CORRECTION));
    refreshDensityFactorState();
    mKit->refreshValues();
}

void ToolsViewConfigFilling::editDensityFactor()
{
    // Guards the edit as well as the disabled button: water has a fixed density.
    if (!fertilizer())
        return;
    KeypadSetting setting;
    setting.value = densityFactor();
    // The range depends on NH3 mode through densityRange; both limits are base values converted to
    // display units.
    setting.minimum = PageValues::displayFromBase(UQ_DENSITY, static_cast<int32_t>(densityRange().min));
    setting.maximum = PageValues::displayFromBase(UQ_DENSITY, static_cast<int32_t>(densityRange().max));
    setting.decimals = PageValues::decimals(UQ_DENSITY);
    setting.title = tr("Density Factor", "keyboard header");
    mKit->openKeypad(mFactorKeypad, setting, this, &ToolsViewConfigFilling::commitDensityFactor);
}

void ToolsViewConfigFilling::commitDensityFactor(double value)
{
    // The density event is sent before the copy below, which reads DS_DENSITY_FACTOR back rather
    // than using the typed value.
    processEvent(EV_SET_DENSITY, static_cast<uint32_t>(PageValues::baseFromTyped(UQ_DENSITY, value)));
    // Kept for the next change back to fertilizer.
    if (fertilizer())
        datastoreSetUint16(DS_DENSITY_CORRECTION, datastoreGetUint16(DS_DENSITY_FACTOR));
    // The current target rate is sent again after every density change; in NH3 mode a
    // density-changed event follows it.
    processEvent(EV_TARGET_RATE_CHANGED, datastoreGetAsInt32(DS_TARGET_RATE));
    if (FillingUnits::nh3Mode())
        processEvent(EV_DENSITY_CHANGED, 0);
    mKit->refreshValues();
}

void ToolsViewConfigFilling::showHelp(int id)
{
    mKit->rowHelp(id);
}

void ToolsViewConfigFilling::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
