/*
 * A job-parameters settings page with rows for the selected application-rate number, that number's
 * target rate, the current tip preset, and either circulation or idle pressure in one shared grid
 * row. The constructor makes the choice grids and keypads, but each grid gets its options only
 * when it is first opened, and the rows are laid out by buildInside when the kit first needs them.
 * Each row's value text is a closure over datastore reads; refreshValues redraws it on every show,
 * after each commit and on every timedUpdate. Each edit method opens a grid or keypad, and its
 * commit method writes the datastore or goes through TargetRate. Rates are converted between base
 * and display units through a quantity chosen from NH3 mode and turf units.
 */
#include "toolsviewconfigjobparam.h"

#include "configmachineimplparamnozsetup.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "nozimage.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "pictureoption.h"
#include "settingpagekit.h"
#include "settingsresources.h"
#include "targetrate.h"
#include "unitquantities.h"
#include "unitwords.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QVariant>

namespace ToolsViewWidgets {

namespace {

// The row ids are also the help ids that showHelp passes to the kit; IdlePressureRow keeps id 4
// although it has no grid row of its own.
enum Row { RateNumberRow = 0, RateRow = 1, TipRow = 2, CirculationRow = 3, IdlePressureRow = 4 };
// Circulation and idle pressure share the last grid row.
constexpr int kSharedGridRow = 3;

const char* const kRateNumberIcon = ":/images/Target_num.svg";
const char* const kRateIcon = ":/images/Target_icon.svg";

// Grid choices as wide as a large icon and low enough that the grid shows two
// rows of them: the three rate numbers on one page, the tip presets on two.
QSize choiceSize()
{
    // The size is given at 90 by 80 and scaled by GuiGeometry for the screen.
    return GuiGeometry::scaledSize(90, 80);
}

QPixmap tipPicture(int series, int size, QSize pixels)
{
    // The picture of the tip series and size index, drawn at the given pixel size by the shared
    // nozzle-image instance.
    return NozImage::NozzleImage::instance()->getNozzleImage(series, size, pixels);
}

}  // namespace

ToolsViewConfigJobParam::ToolsViewConfigJobParam(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{
    // Registers the settings resources before any icon path such as kRateIcon is used.
    settingsScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfigJobParam"));
    const QSize smallIcon = GuiGeometry::iconSize70();
    // Two thirds of the 70-size icon, with integer division, e.g. 70×70 gives 140/3 = 46, so
    // 46×46.
    mSmallImageSize = QSize(2 * smallIcon.width() / 3, 2 * smallIcon.height() / 3);

    // The grids' options are made when the operator first opens each grid.
    mRateNumberGrid = SettingPageKit::addGrid(this);
    mRateNumberGrid->setObjectName(QStringLiteral("m_rateNumberGrid"));
    // Makes the three buttons with ids 1 to 3, the same as the rate numbers. mRateChoices is
    // non-null only after this runs, which is what refreshRateChoices tests.
    mRateNumberGrid->fillWhenNeeded([this] {
        for (int number = 1; number <= 3; ++number) {
            KestromPushButton* option = SettingPageKit::addOption(mRateNumberGrid, number);
            option->setMinimumSize(choiceSize());
            mRateChoices[number - 1] = option;
        }
        SettingPageKit::layOutOptions(mRateNumberGrid);
        // A retranslate before this fill skipped the rate buttons, so they get their texts here.
        refreshRateChoices();
    });
    mRateKeypad = SettingPageKit::addKeypad(this);

    mTipGrid = SettingPageKit::addGrid(this);
    mTipGrid->setObjectName(QStringLiteral("m_tipPresetGrid"));
    mTipGrid->fillWhenNeeded([this] { makeTipChoices(); });

    mCirculationGrid = SettingPageKit::addGrid(this);
    mCirculationGrid->setObjectName(QStringLiteral("m_circulationGrid"));
    mCirculationGrid->fillWhenNeeded([this] {
        // Ids 0 and 1 match the preselection in editCirculation and the id != 0 test in
        // commitCirculation.
        mCirculationOff = SettingPageKit::addOption(mCirculationGrid, 0);
        mCirculationOn = SettingPageKit::addOption(mCirculationGrid, 1);
        mCirculationOff->setMinimumSize(choiceSize());
        mCirculationOn->setMinimumSize(choiceSize());
        SettingPageKit::layOutOptions(mCirculationGrid);
        // The options exist now, so the null test in retranslateOptions passes and sets their
        // texts.
        retranslateOptions();
    });
    mIdlePressureKeypad = SettingPageKit::addKeypad(this);
    mKit = SettingPageKit::forPage(this, &ToolsViewConfigJobParam::buildInside);
    // Runs on every show. Circulation mode, the pressure sensor, setting 43, the tip preset and
    // the rates can all change elsewhere while the page is hidden.
    mKit->onShow([this] {
        updateRowVisibility();
        refreshTipIcon();
        mKit->refreshValues();
    });
}

void ToolsViewConfigJobParam::makeTipChoices()
{
    const QSize large = choiceSize();
    // Wider than the other choices, 1.3 times the 90-size icon's width, e.g. a width of 90 gives
    // 117; the height is that of choiceSize.
    const QSize tipButtonSize(static_cast<int>(GuiGeometry::iconSize90().width() * 1.3), large.height());
    for (int preset = 0; preset < PresetCount; ++preset) {
        KestromPushButton* option = SettingPageKit::addOption(mTipGrid, preset);
        option->setObjectName(QStringLiteral("m_tipPreset%1").arg(preset));
        option->setMinimumSize(tipButtonSize);
        option->setIconSize(tipButtonSize);
        // Gives the button a name label and a picture label, which are kept in mPresets so that
        // refreshTipChoices can update them.
        const PictureOption face = PictureOption::onButton(option);
        PresetButton& record = mPresets[preset];
        record.name = face.name;
        record.name->setObjectName(QStringLiteral("m_tipPresetName%1").arg(preset));
        // A little air around the line: at its bare height the text touches the edges.
        record.name->ensurePolished();
        // The font height plus 2 pixels.
        record.name->setMinimumHeight(record.name->fontMetrics().height() + 2);
        record.image = face.picture;
        record.image->setObjectName(QStringLiteral("m_tipPresetImage%1").arg(preset));
        record.image->setFixedSize(mSmallImageSize);
    }
    // mPresets[0].name is set now, so refreshTipChoices passes its guard and fills names and
    // pictures before the grid is laid out.
    refreshTipChoices();
    SettingPageKit::layOutOptions(mTipGrid);
}

void ToolsViewConfigJobParam::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::JobParameters);
    // The page's retranslate redoes the grid options that exist and the tip icon; the rows' own
    // texts come from their closures.
    mKit->retranslateWith(this, &ToolsViewConfigJobParam::retranslate);

    mKit->addRow(RateNumberRow, this, &ToolsViewConfigJobParam::showHelp,
                 {[] { return tr("Application Rate Number", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Application Rate Number", "definition header"),
                                               tr("Set three Application Rates for quick recall. The stored "
                                                  "application rate value can be changed.",
                                                  "Application Rate Number definition"));
                  }},
                 kRateNumberIcon);
    mKit->addRowValue(RateNumberRow, "m_btnApplRateNumber", this, &ToolsViewConfigJobParam::editApplRateNumber,
                      [] { return tr("%1").arg(datastoreGetUint16(DS_APPL_RATE_NUMBER)); });

    mKit->addRow(RateRow, this, &ToolsViewConfigJobParam::showHelp,
                 {[] { return tr("Application Rate", "setting label"); },
                  [this] {
                      // The range and unit are read each time the help opens, so they follow NH3
                      // mode and turf units as they are then.
                      SettingPageKit::showRangeHelp(
                          tr("Application Rate", "definition header"),
                          tr("Select the target application rate for the current Application Rate Number. Range is "
                             "%L1 through %L2 %3.",
                             "Application Rate definition. %L1 & %L2 are the range values. %3 is the units."),
                          rateMinimum(), rateMaximum(), PageValues::decimals(rateQuantity()), rateUnitText(false));
                  }},
                 kRateIcon);
    mKit->addRowValue(RateRow, "m_btnApplRateValue", this, &ToolsViewConfigJobParam::editApplRate, [this] {
        // Shows the rate stored under the selected number, with the decimals of the current
        // quantity.
        return SettingPageKit::valueText(tr("%L1 %2", "%L1 is the value, %2 is the units"),
                                         rateDisplayValue(datastoreGetUint16(DS_APPL_RATE_NUMBER)),
                                         PageValues::decimals(rateQuantity()), rateUnitText(true));
    });

    mTipLabel = mKit->addRow(TipRow, this, &ToolsViewConfigJobParam::showHelp,
                             {[] { return tr("Tip Type", "setting label"); },
                              [] {
                                  SettingPageKit::showHelp(
                                      tr("Tip Type", "definition header"),
                                      tr("Select the tip type from the five Tip Presets.", "Tip Type definition"));
                              }});
    mKit->addRowValue(TipRow, "m_btnNozzleType", this, &ToolsViewConfigJobParam::editNozzleType,
                      [this] { return tipPresetName(datastoreGetUint16(DS_CURRENT_TIP_PRESET)); });

    // Circulation and idle pressure share one grid row: at most one shows.
    mCirculationLabel =
        mKit->addRow(kSharedGridRow, this, &ToolsViewConfigJobParam::showHelp,
                     {[] { return tr("Circulation", "setting label"); },
                      [] {
                          SettingPageKit::showHelp(tr("Circulation", "definition header"),
                                                   tr("Sets if the circulation (Semi or Full depending on the OEM "
                                                      "settings) is on or off.",
                                                      "Circulation definition"));
                      }});
    mCirculationValue =
        mKit->addRowValue(kSharedGridRow, "m_btnCirculation", this, &ToolsViewConfigJobParam::editCirculation, [] {
            // Reads only DS_CIRCULATION_ON; whether the row shows at all is up to
            // updateRowVisibility.
            return datastoreGetBool(DS_CIRCULATION_ON) ? tr("On", "setting value") : tr("Off", "setting value");
        });

    mIdlePressureLabel =
        mKit->addRow(IdlePressureRow, this, &ToolsViewConfigJobParam::showHelp,
                     {[] { return tr("Idle Pressure", "setting label"); },
                      [this] {
                          SettingPageKit::showQuantityHelp(
                              tr("Idle Pressure", "definition header"),
                              tr("Idle pressure value sets the minimum pressure when the Master Valve is off. Range is "
                                 "%L1 through %L2 %3.",
                                 "Idle Pressure definition. %L1 & %L2 are the range values. %3 is the units."),
                              UQ_IDLE_PRESSURE, pressureUnitText());
                      }});
    mIdlePressureValue = mKit->addRowValue(
        IdlePressureRow, "m_btnIdlePressure", this, &ToolsViewConfigJobParam::editIdlePressure, [this] {
            // The range, decimals and stored value come from the UQ_IDLE_PRESSURE quantity; the
            // page adds only the unit word.
            return SettingPageKit::quantityText(tr("%L1 %2", "%1 is the value, %2 is the units"), UQ_IDLE_PRESSURE,
                                                pressureUnitText());
        });
    // Its help id stays 4; its place is the circulation's grid row.
    for (QWidget* widget : {static_cast<QWidget*>(mIdlePressureLabel), static_cast<QWidget*>(mIdlePressureValue)}) {
        const int index = mKit->rowGrid()->indexOf(widget);
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        // Only the column is used; the old row and the spans are discarded.
        mKit->rowGrid()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        mKit->rowGrid()->removeWidget(widget);
        // Removed and added again at kSharedGridRow in the same column, so the idle-pressure cells
        // sit over the circulation cells. updateRowVisibility shows at most one of the two pairs.
        mKit->rowGrid()->addWidget(widget, kSharedGridRow, column);
    }

    // Rows a little below the pathway, the free space under them.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    // Runs before the first retranslate, so the hidden row of the shared pair never shows on the
    // first draw.
    updateRowVisibility();
    mKit->retranslate();
}

uint32_t ToolsViewConfigJobParam::rateQuantity()
{
    // NH3 mode comes first: with both NH3 and turf set, the rate is a mass rate.
    if (datastoreGetBool(DS_NH3_MODE))
        return UQ_RATE_MASS;
    if (datastoreGetBool(DS_TURF_UNITS))
        return UQ_RATE_TURF;
    return UQ_TARGET_RATE;
}

double ToolsViewConfigJobParam::rateDisplayValue(int number)
{
    // Reads the stored base value of that number's rate item and converts it to display units for
    // the current quantity.
    const uint16_t rate = datastoreGetUint16(TargetRate::rateItem(number));
    return PageValues::displayFromBase(rateQuantity(), static_cast<int32_t>(rate));
}

QString ToolsViewConfigJobParam::rateUnitText(bool shortForm) const
{
    // staticMetaObject gives this class's translation context even when the call comes from a
    // derived page.
    return UnitWords::word(staticMetaObject.className(),
                           datastoreGetBool(DS_TURF_UNITS) ? UnitWords::Kind::TurfRate : UnitWords::Kind::Rate,
                           shortForm ? UnitWords::Form::Short : UnitWords::Form::Long);
}

QString ToolsViewConfigJobParam::pressureUnitText() const
{
    return UnitWords::word(staticMetaObject.className(), UnitWords::Kind::Pressure);
}

QString ToolsViewConfigJobParam::tipPresetName(int preset) const
{
    const uint32_t i = static_cast<uint32_t>(preset);
    const uint32_t series = nozpresetGetNozzleType(i);
    // The series name and the size name are joined with no separator.
    return ConfigMachineImplParamNozSetup::tipSeriesName(static_cast<int>(series), 0) +
           QString::fromLatin1(nozinfoSizeName(series, nozpresetGetNozzleSizeIx(i)));
}

double ToolsViewConfigJobParam::rateMinimum() const
{
    // The minimum in display units, for the current quantity.
    return TargetRate::displayMinimum(rateQuantity());
}

double ToolsViewConfigJobParam::rateMaximum() const
{
    return TargetRate::displayMaximum(rateQuantity());
}

void ToolsViewConfigJobParam::retranslate()
{
    retranslateOptions();
    refreshTipIcon();
}

void ToolsViewConfigJobParam::retranslateOptions()
{
    // The two circulation options are made together, so testing Off is enough; before the grid is
    // filled there is nothing to retranslate.
    if (mCirculationOff != nullptr) {
        mCirculationOff->setText(tr("Off", "small button"));
        mCirculationOn->setText(tr("On", "small button"));
    }
    // The rate buttons carry unit words, so they are redrawn too.
    refreshRateChoices();
}

void ToolsViewConfigJobParam::updateRowVisibility()
{
    // A nonzero mode shows circulation. Idle pressure needs mode 0, a pressure sensor and setting
    // 43 at zero. With mode 0 and no sensor, neither row shows.
    const uint16_t mode = datastoreGetUint16(DS_CIRCULATION_MODE);
    const bool circulation = mode != 0;
    const bool idlePressure =
        mode == 0 && datastoreGetBool(DS_PRESSURE_SENSOR_PRESENT) && datastoreGetUint16(DS_REG_SETTING_43) == 0;
    mCirculationLabel->setVisible(circulation);
    mCirculationValue->setVisible(circulation);
    mIdlePressureLabel->setVisible(idlePressure);
    mIdlePressureValue->setVisible(idlePressure);
}

void ToolsViewConfigJobParam::refreshRateChoices()
{
    // The grid has not been filled yet; its fill calls this again.
    if (mRateChoices[0] == nullptr)
        return;
    const int decimals = PageValues::decimals(rateQuantity());
    for (int number = 1; number <= 3; ++number)
        mRateChoices[number - 1]->setText(
            SettingPageKit::valueText(tr("%L1\n%2", "Application Rate Number small button"), rateDisplayValue(number),
                                      decimals, rateUnitText(true)));
}

void ToolsViewConfigJobParam::refreshTipIcon()
{
    const uint32_t i = datastoreGetUint16(DS_CURRENT_TIP_PRESET);
    // The label's icon is the current preset's tip, drawn at the 50 size.
    mTipLabel->setIcon(QIcon(tipPicture(static_cast<int>(nozpresetGetNozzleType(i)),
                                        static_cast<int>(nozpresetGetNozzleSizeIx(i)), GuiGeometry::iconSize50())));
    mTipLabel->setIconSize(GuiGeometry::iconSize50());
}

void ToolsViewConfigJobParam::refreshTipChoices()
{
    // The tip grid has not been filled yet; makeTipChoices calls this once it has.
    if (mPresets[0].name == nullptr)
        return;
    for (int preset = 0; preset < PresetCount; ++preset) {
        PresetButton& record = mPresets[preset];
        const uint32_t i = static_cast<uint32_t>(preset);
        const int series = static_cast<int>(nozpresetGetNozzleType(i));
        const int size = static_cast<int>(nozpresetGetNozzleSizeIx(i));
        // A preset whose series and size are unchanged keeps its text and picture, which saves
        // drawing the image again.
        if (series == record.series && size == record.size)
            continue;
        record.series = series;
        record.size = size;
        record.name->setText(tipPresetName(preset));
        record.image->setPixmap(tipPicture(series, size, mSmallImageSize));
    }
}

void ToolsViewConfigJobParam::editApplRateNumber()
{
    // The rates may have changed since the grid was filled, so the buttons are redrawn before it
    // opens.
    refreshRateChoices();
    // The grid opens with the selected number marked.
    mKit->openGrid(mRateNumberGrid, datastoreGetUint16(DS_APPL_RATE_NUMBER), this,
                   &ToolsViewConfigJobParam::commitApplRateNumber);
}

void ToolsViewConfigJobParam::commitApplRateNumber(int number)
{
    // All of it also when the number already selected is chosen again: the
    // operator's way back to the stored rate after a boost.
    TargetRate::chooseNumber(number, TargetRate::BoostReset::Immediate);
    mKit->refreshValues();
}

void ToolsViewConfigJobParam::editApplRate()
{
    const uint32_t q = rateQuantity();
    KeypadSetting setting;
    // The keypad starts from the selected number's rate, with range, decimals and units of the
    // same quantity.
    setting.value = rateDisplayValue(datastoreGetUint16(DS_APPL_RATE_NUMBER));
    setting.minimum = rateMinimum();
    setting.maximum = rateMaximum();
    setting.decimals = PageValues::decimals(q);
    setting.units = rateUnitText(false);
    setting.title = tr("Application Rate (%1)", "keyboard header. %1 is the units.").arg(rateUnitText(true));
    mKit->openKeypad(mRateKeypad, setting, this, &ToolsViewConfigJobParam::commitApplRate);
}

void ToolsViewConfigJobParam::commitApplRate(double value)
{
    // The typed value is converted from display units back to the base value of the current
    // quantity.
    TargetRate::setTarget(TargetRate::baseFromTyped(rateQuantity(), value));
    // Cleared after the new target is set.
    datastoreSetBool(DS_RATE_CHANGED_FLAG, 0);
    mKit->refreshValues();
}

void ToolsViewConfigJobParam::editNozzleType()
{
    // Picks up presets changed on other pages before the grid opens.
    refreshTipChoices();
    mKit->openGrid(mTipGrid, datastoreGetUint16(DS_CURRENT_TIP_PRESET), this,
                   &ToolsViewConfigJobParam::commitNozzleType);
}

void ToolsViewConfigJobParam::commitNozzleType(int preset)
{
    datastoreSetUint16(DS_CURRENT_TIP_PRESET, static_cast<uint16_t>(preset));
    // The grid marks the preset in force, also one chosen without the grid
    // (which makes its options).
    mTipGrid->setHighlightedButton(preset);
    mKit->refreshValues();
    // The tip label's icon follows the new preset.
    refreshTipIcon();
}

void ToolsViewConfigJobParam::editCirculation()
{
    // The grid opens with On (1) or Off (0) marked, from the stored flag.
    mKit->openGrid(mCirculationGrid, datastoreGetBool(DS_CIRCULATION_ON) ? 1 : 0, this,
                   &ToolsViewConfigJobParam::commitCirculation);
}

void ToolsViewConfigJobParam::commitCirculation(int id)
{
    // Any id other than 0 turns circulation on.
    datastoreSetBool(DS_CIRCULATION_ON, id != 0 ? 1 : 0);
    mKit->refreshValues();
}

void ToolsViewConfigJobParam::editIdlePressure()
{
    KeypadSetting setting = KeypadSetting::forQuantity(UQ_IDLE_PRESSURE, pressureUnitText());
    // The unit word appears in the keypad's title too.
    setting.title = tr("Idle Pressure (%1)", "keyboard header. %1 is the units.").arg(pressureUnitText());
    mKit->openKeypad(mIdlePressureKeypad, setting, this, &ToolsViewConfigJobParam::commitIdlePressure);
}

void ToolsViewConfigJobParam::commitIdlePressure(double value)
{
    // Written on every commit, also of the stored value.
    datastoreSetUint16(DS_IDLE_PRESSURE, static_cast<uint16_t>(PageValues::baseFromTyped(UQ_IDLE_PRESSURE, value)));
    mKit->refreshValues();
}

void ToolsViewConfigJobParam::showHelp(int id)
{
    // The id is the Row value given to addRow, so idle pressure's help is id 4 even though it sits
    // on grid row 3.
    mKit->rowHelp(id);
}

void ToolsViewConfigJobParam::handleButtonBarPressed(int id)
{
    // Passes the button-bar id to the kit, which acts on it.
    mKit->barPressed(id);
}

void ToolsViewConfigJobParam::timedUpdate()
{
    // A rate set elsewhere (the working screen, the core) shows at once.
    mKit->refreshValues();
}

}  // namespace ToolsViewWidgets
