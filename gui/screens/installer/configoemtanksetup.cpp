/*
 * Builds the tank setup page: maximum and minimum tank content, automatic filling on or off, and
 * the automatic filling offset. The three content rows share one edit path and one commit path.
 * Values are read from 16-bit store items and turned into display numbers through the row's unit
 * quantity. They are edited on a keypad whose range and decimals come from that quantity, then
 * sent back as base integers. The quantity and unit word are chosen at each use from NH3 mode,
 * which switches all content rows from volume to mass. The two filling rows are shown only when a
 * fill flow or tank sensor is present.
 */
#include "configoemtanksetup.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "pagevalues.h"
#include "processevent.h"
#include "settingpagekit.h"
#include "unitquantities.h"
#include "units.h"
#include "unitwords.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Row indices into kItems, kQuantities, kCommands, mKeypads, mLabels and mValues. The
// AutoFillingRow entries of the three arrays are zero and never read, because that row only
// toggles.
enum Row { MaxContentRow = 0, MinContentRow = 1, AutoFillingRow = 2, FillOffsetRow = 3 };

// Item, volume quantity and command of the content rows (the auto-filling row has none).
const uint32_t kItems[] = {DS_TANK_MAX_CONTENT, DS_TANK_MIN_CONTENT, 0, DS_AUTO_FILL_OFFSET};
const uint32_t kQuantities[] = {UQ_TANK_MAX_CONTENT, UQ_TANK_MIN_CONTENT, 0, UQ_AUTO_FILL_OFFSET};
const uint32_t kCommands[] = {EV_SET_TANK_MAX_CONTENT, EV_SET_TANK_MIN_CONTENT, 0, EV_SET_AUTO_FILL_OFFSET};

// Any nonzero store flag counts as NH3 mode.
bool nh3Mode()
{
    return datastoreGetBool(DS_NH3_MODE) != 0;
}

// Chosen afresh at every use: the mode may change while the page exists.
uint32_t quantityOf(int row)
{
    // In NH3 mode every content row uses the mass quantity instead of its own volume quantity.
    return nh3Mode() ? static_cast<uint32_t>(UQ_TANK_CONTENT_MASS) : kQuantities[row];
}

double displayValue(uint32_t q, int32_t base)
{
    // unitBaseToDisplay's result is divided by the quantity's scale. For example, with a scale of
    // 10 a converted 1234 shows as 123.4.
    return unitBaseToDisplay(q, base) / static_cast<double>(unitGetScale(q));
}

double displayMinimum(int row)
{
    // The limits are the item's whole store limits, converted like any value, so they follow the
    // current unit and NH3 mode.
    return displayValue(quantityOf(row), PageValues::itemWholeMinimum(kItems[row]));
}

double displayMaximum(int row)
{
    return displayValue(quantityOf(row), PageValues::itemWholeMaximum(kItems[row]));
}

}  // namespace

ConfigOemTankSetup::ConfigOemTankSetup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemTankSetup"));
    // The auto-filling row gets no keypad, because it toggles instead of editing; its mKeypads
    // entry stays null.
    for (int row = MaxContentRow; row <= FillOffsetRow; ++row)
        mKeypads[row] = row == AutoFillingRow ? nullptr : SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ConfigOemTankSetup::buildInside);
    mKit->onShow([this] {
        // Values are refreshed before the visibility check, and mLabels and mValues must already
        // be filled by buildInside.
        mKit->refreshValues();
        const bool filling =
            datastoreGetBool(DS_FILL_FLOW_SENSOR_PRESENT) != 0 || datastoreGetBool(DS_TANK_SENSOR_PRESENT) != 0;
        // With both the fill flow and the tank sensor absent, Automatic Filling and its offset are
        // hidden.
        for (int row : {AutoFillingRow, FillOffsetRow}) {
            mLabels[row]->setVisible(filling);
            mValues[row]->setVisible(filling);
        }
    });
}

void ConfigOemTankSetup::buildInside()
{
    // The middle bar button is hidden, matching the Back/Home navigation.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::TankSetup);
    const RowDescription rows[RowCount] = {
        {[] { return tr("Maximum Tank Content", "setting label"); },
         [this] {
             showContentHelp(MaxContentRow, tr("Maximum Tank Content", "definition header"),
                             tr("Enter the maximum possible tank volume. Range is %L1 through %L2 %3.",
                                "Maximum Tank Content definition %L1 & %L2 are the range values. %3 is the units."));
         }},
        {[] { return tr("Minimum Tank Content", "setting label"); },
         [this] {
             showContentHelp(MinContentRow, tr("Minimum Tank Content", "definition header"),
                             tr("The minimum tank volume at which the tank agitation should automatically be shut "
                                "off. Range is %L1 through %L2 %3.",
                                "Minimum Tank Content definition %L1 & %L2 are the range values. %3 is the units."));
         }},
        {[] { return tr("Automatic Filling", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Automatic Filling", "definition header"),
                 tr("Set automatic filling mode to either \"on\" or \"off\".", "Automatic Filling definition"));
         }},
        {[] { return tr("Automatic Filling Offset", "setting label"); },
         [this] {
             showContentHelp(
                 FillOffsetRow, tr("Automatic Filling Offset", "definition header"),
                 tr("Enter the volume that will continue to run into the tank after the fill valve has starting "
                    "shutting. Range is %L1 through %L2 %3.",
                    "Automatic Filling Offset definition. %L1 & %L2 are the range values. %3 is the units."));
         }},
    };
    // The auto-filling row's edit is the toggle, so touching its value flips the state instead of
    // opening a keypad.
    const Edit edits[RowCount] = {&ConfigOemTankSetup::editTankMaxContent, &ConfigOemTankSetup::editTankMinContent,
                                  &ConfigOemTankSetup::toggleAutoFillingState, &ConfigOemTankSetup::editAutoFillOffset};
    static const char* const kNames[] = {"m_btnTankMaxContentValue", "m_btnTankMinContentValue",
                                         "m_btnAutoFillingValue", "m_btnAutoFillOffsetValue"};
    for (int row = MaxContentRow; row <= FillOffsetRow; ++row) {
        mLabels[row] = mKit->addRow(row, this, &ConfigOemTankSetup::showHelp, rows[row]);
        // Each value button calls its row's edit slot and shows valueText(row).
        mValues[row] = mKit->addRowValue(row, kNames[row], this, edits[row], [this, row] { return valueText(row); });
        // The values are short; the long setting names need the room.
        mValues[row]->setMinimumSize(GuiGeometry::menuButtonSize());
    }
    // Same 2 and 10 stretch split as on the sensor presence page.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigOemTankSetup::~ConfigOemTankSetup() = default;

QString ConfigOemTankSetup::volumeUnitText(bool abbreviated) const
{
    // NH3 mode picks the mass word and otherwise the volume word; abbreviated selects the short
    // form.
    return UnitWords::word(staticMetaObject.className(), nh3Mode() ? UnitWords::Kind::Mass : UnitWords::Kind::Volume,
                           abbreviated ? UnitWords::Form::Short : UnitWords::Form::Long);
}

QString ConfigOemTankSetup::valueText(int row) const
{
    // Any nonzero flag shows On.
    if (row == AutoFillingRow)
        return datastoreGetBool(DS_AUTO_FILLING_ENABLED) != 0 ? tr("On", "small button") : tr("Off", "small button");
    const uint32_t q = quantityOf(row);
    // The stored 16-bit value is shown with the quantity's decimal count and the short unit word.
    return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                     displayValue(q, datastoreGetUint16(kItems[row])),
                                     static_cast<int>(unitGetDecimals(q)), volumeUnitText(true));
}

void ConfigOemTankSetup::editContent(int row, const QString& title, void (ConfigOemTankSetup::*commit)(double))
{
    const uint32_t q = quantityOf(row);
    // The keypad starts at the current display value, is limited to the row's converted store
    // limits and uses the quantity's decimals with the long unit word. The titles carry the short
    // word.
    mKit->openKeypad(mKeypads[row],
                     KeypadSetting::forRange(displayValue(q, datastoreGetUint16(kItems[row])), displayMinimum(row),
                                             displayMaximum(row), static_cast<int>(unitGetDecimals(q)),
                                             volumeUnitText(false), title),
                     this, commit);
}

void ConfigOemTankSetup::commitContent(int row, double value)
{
    // baseFromTyped turns the typed number into a base integer for the row's current quantity.
    const int32_t base = PageValues::baseFromTyped(quantityOf(row), value);
    // Only the low 16 bits are sent, matching the 16-bit reads of these items.
    processEvent(kCommands[row], static_cast<uint32_t>(base) & 0xFFFFu);
    mKit->refreshValues();
}

void ConfigOemTankSetup::editTankMaxContent()
{
    editContent(MaxContentRow,
                tr("Maximum Tank Content (%1)", "keyboard header. %1 is the units.").arg(volumeUnitText(true)),
                &ConfigOemTankSetup::commitTankMaxContent);
}

void ConfigOemTankSetup::commitTankMaxContent(double value)
{
    commitContent(MaxContentRow, value);
}

void ConfigOemTankSetup::editTankMinContent()
{
    editContent(MinContentRow,
                tr("Minimum Tank Content (%1)", "keyboard header. %1 is the units.").arg(volumeUnitText(true)),
                &ConfigOemTankSetup::commitTankMinContent);
}

void ConfigOemTankSetup::commitTankMinContent(double value)
{
    commitContent(MinContentRow, value);
}

void ConfigOemTankSetup::toggleAutoFillingState()
{
    // Sends 1 when filling is off and 0 when it is on.
    processEvent(EV_SET_AUTO_FILLING, 1u - (datastoreGetBool(DS_AUTO_FILLING_ENABLED) != 0 ? 1u : 0u));
    mKit->refreshValues();
}

void ConfigOemTankSetup::editAutoFillOffset()
{
    editContent(FillOffsetRow,
                tr("Automatic Filling Offset (%1)", "keyboard header. %1 is the units.").arg(volumeUnitText(true)),
                &ConfigOemTankSetup::commitAutoFillOffset);
}

void ConfigOemTankSetup::commitAutoFillOffset(double value)
{
    commitContent(FillOffsetRow, value);
}

void ConfigOemTankSetup::showContentHelp(int row, const QString& title, const QString& text)
{
    // The help's range and decimals come from the same conversions as the keypad, so both quote
    // the same limits in the long unit word.
    SettingPageKit::showRangeHelp(title, text, displayMinimum(row), displayMaximum(row),
                                  static_cast<int>(unitGetDecimals(quantityOf(row))), volumeUnitText(false));
}

void ConfigOemTankSetup::showHelp(int id)
{
    mKit->rowHelp(id);
}

// Bar presses go to the kit, which was given the Back/Home navigation in buildInside.
void ConfigOemTankSetup::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
