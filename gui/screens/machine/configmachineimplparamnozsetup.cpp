/*
 * Builds and runs the first tip preset page: which preset is active, its tip series and capacity,
 * and a restore of all tips to the catalogue. Three button grids offer the choices; the preset and
 * series grids build their buttons the first time they open, and the capacity grid is rebuilt
 * whenever the active preset's series changes. Each pick becomes a core event or a preset write,
 * after which the value buttons and row icons are redrawn. timedUpdate keeps
 * DS_TIP_PRESET_SELECTION equal to DS_CURRENT_TIP_PRESET, because the series edit and commit read
 * the selection while the other paths read the active preset. The series and size shown are cached
 * in members, so a text or picture is only redrawn when what it shows has changed.
 */
#include "configmachineimplparamnozsetup.h"

#include "buttongridwidget.h"
#include "cpopupquery.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "machineresources.h"
#include "nozimage.h"
#include "nozinfo.h"
#include "nozpreset.h"
#include "noztables.h"
#include "pictureoption.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QLabel>
#include <QLayout>

namespace ToolsViewWidgets {

namespace {

// Row ids handed to the kit's addRow; the kit passes the same id back to showHelp and on to
// rowHelp.
enum Row { PresetRow = 0, SeriesRow = 1, CapacityRow = 2, FactoryRow = 3 };

// One untranslated text and its translator comment, as QT_TRANSLATE_NOOP3 yields them;
// capacityString hands both to tr at display time, so the current language is used.
struct ColourText {
    const char* source;
    const char* comment;
};

// The colours of capacity codes 1 to 19, as grid buttons and as the value button say them.
const ColourText kSmallColours[] = {
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Blue Lilac",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 0050(Blue Lilac)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Orange",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 01(Orange)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Green",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 015(Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Yellow",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 02(Yellow)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Purple",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 025(Purple)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Blue",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 03(Blue)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Purple Red",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 035(Purple Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Red",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 04(Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Brown",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 05(Brown)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Gray",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 06(Gray)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "White",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 08(White)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Light Blue",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 10(L.Blue)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Light Green",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 15(L.Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Black",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 20(Black)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Beige",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 0134(Beige)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Olive Green",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 0067(Olive Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Raspberry Red",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: 12(Raspberry Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Stainless Steel",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: XX(Stainless Steel)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Stainless Steel",
                       "Small button text: tip capacity color button. Will be included with associated capacity "
                       "number: XX(Stainless Steel)"),
};

// Same colours and order as kSmallColours, differing only in the translator comment, so the value
// button's text and the grid buttons' text are translated separately. The context string matches
// this class's tr context, which lets tr find the translations lupdate collected here.
const ColourText kButtonColours[] = {
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Blue Lilac",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "0050(Blue Lilac)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Orange",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "01(Orange)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Green",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "015(Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Yellow",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "02(Yellow)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Purple",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "025(Purple)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Blue",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "03(Blue)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Purple Red",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "035(Purple Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Red",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "04(Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Brown",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "05(Brown)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Gray",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "06(Gray)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "White",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "08(White)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Light Blue",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "10(L.Blue)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Light Green",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "15(L.Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Black",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "20(Black)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Beige",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "0134(Beige)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Olive Green",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "0067(Olive Green)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Raspberry Red",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "12(Raspberry Red)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Stainless Steel",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "XX(Stainless Steel)"),
    QT_TRANSLATE_NOOP3("ToolsViewWidgets::ConfigMachineImplParamNozSetup", "Stainless Steel",
                       "Button text: tip capacity color button. Will be included with associated capacity number: "
                       "XX(Stainless Steel)"),
};

// The active preset number from the datastore, widened from 16 bits; the preset and nozpreset
// calls take it as an index.
uint32_t activePreset()
{
    // Presets are numbered from 0 here; updateNozzlePresetValue adds 1 for display.
    return datastoreGetUint16(DS_CURRENT_TIP_PRESET);
}

int presetSeries(uint32_t preset)
{
    // The preset's series (nozzle type) as an int, so it can be compared with the -1 "none" values
    // of the cached members.
    return static_cast<int>(nozpresetGetNozzleType(preset));
}

int presetSize(uint32_t preset)
{
    // The preset's size as an index into its series' catalogue sizes, not a capacity code.
    return static_cast<int>(nozpresetGetNozzleSizeIx(preset));
}

QString sizeName(int series, int size)
{
    // A negative series or size, such as the -1 of an unset TipButton, gives an empty name instead
    // of a catalogue lookup.
    if (series < 0 || size < 0)
        return QString();
    return QString::fromLatin1(nozinfoSizeName(static_cast<uint32_t>(series), static_cast<uint32_t>(size)));
}

// A tip grid button: two rows of name above the picture and the grid's arrow
// share a page, so four tips and the arrow fit on one.
QSize tipButtonSize(int designWidth)
{
    // Only the width varies between callers; the height is always 84 design units, scaled by
    // GuiGeometry.
    return GuiGeometry::scaledSize(designWidth, 84);
}

}  // namespace

QString ConfigMachineImplParamNozSetup::tipSeriesName(int series, int form)
{
    // Out-of-range series and the user tip series return here, before the form is checked, so they
    // are "User Tip" in both forms.
    if (series < 0 || series >= static_cast<int>(NOZZLE_TYPE_COUNT) || series == static_cast<int>(NOZZLE_USER_TIP_TYPE))
        return tr("User Tip", "description of tip series");
    QString name;
    switch (series) {
    case 0:
        name = tr("Twin Fluid", "description of tip series");
        break;
    case 1:
        name = tr("General", "description of tip series");
        break;
    default:
        // The other series carry the makers' trade names, which stay as they are.
        name = QString::fromLatin1(nozzleSeriesName(static_cast<uint32_t>(series)));
        break;
    }
    // Form 1, and any other nonzero form, returns the plain name.
    if (form != 0)
        return name;
    QString prefix;
    // Builds the prefix from the first letter of each space-separated word, upper-cased; empty
    // words from repeated spaces are skipped. For series 0, "Twin Fluid" gives "T" and "F", so the
    // result is "TF-". A name with no words gives just "-".
    for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        prefix += word.at(0).toUpper();
    return prefix + QLatin1Char('-');
}

QString ConfigMachineImplParamNozSetup::capacityString(const QString& sizeName, int code, bool smallButton)
{
    QString colour;
    // Only codes 1 to 19 have a colour entry; any other code leaves the brackets empty, so size
    // "07" with code 25 reads "07()".
    if (code >= 1 && code <= 19) {
        // Code 3 picks index 2, "Green", so size name "015" becomes "015(Green)".
        const ColourText& text = (smallButton ? kSmallColours : kButtonColours)[code - 1];
        colour = tr(text.source, text.comment);
    }
    return sizeName + QLatin1Char('(') + colour + QLatin1Char(')');
}

const std::array<int, ConfigMachineImplParamNozSetup::SeriesCount>& ConfigMachineImplParamNozSetup::seriesOrder()
{
    // Series 0 and 1 are not offered; the user tip comes last.
    static const std::array<int, SeriesCount> order = {2,  3,  33, 19, 34, 35, 4,  5,  23, 6,  7,  8,
                                                       9,  20, 21, 10, 11, 24, 22, 12, 13, 27, 28, 29,
                                                       30, 31, 32, 14, 25, 26, 15, 16, 17, 18};
    // A function-local static, built on first call and shared by every caller; the series grid
    // uses it as its button order.
    return order;
}

ConfigMachineImplParamNozSetup::ConfigMachineImplParamNozSetup(QWidget* parent) : WidgetTimedFocusUpdateQt(parent)
{
    // Loads the machine screens' resources before any tip picture or icon is requested below.
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineImplParamNozSetup"));
    // -1 marks a capacity code with no size in the series laid out; commitNozzleSize rejects such
    // codes.
    mCapacityTable.fill(-1);
    const QSize icon = GuiGeometry::iconSize70();
    // Tip pictures on grid buttons are two thirds of the 70-size icon; with a 70 by 70 icon,
    // integer division gives 46 by 46.
    mTipImageSize = QSize(2 * icon.width() / 3, 2 * icon.height() / 3);

    // The grids of the preset, the series and the capacity with their tip buttons.
    mPresetGrid = SettingPageKit::addGrid(this);
    mPresetGrid->setObjectName(QStringLiteral("m_presetGrid"));
    // The five preset buttons are made the first time the grid is needed, reading each preset's
    // tip from the core at that moment.
    mPresetGrid->fillWhenNeeded([this] {
        for (int preset = 0; preset < PresetCount; ++preset)
            initNozzleSelectButton(preset);
        mPresetGrid->layoutPage();
    });
    // Some thirty series, each with a picture: made when the grid first opens.
    mSeriesGrid = SettingPageKit::addGrid(this);
    mSeriesGrid->setObjectName(QStringLiteral("m_seriesGrid"));
    mSeriesGrid->fillWhenNeeded([this] {
        for (int series : seriesOrder())
            initNozzleTypeButton(series);
        mSeriesGrid->layoutPage();
    });
    mCapacityGrid = SettingPageKit::addGrid(this);
    mCapacityGrid->setObjectName(QStringLiteral("m_capacityGrid"));
    // Lays out the capacity table for the active preset's series at construction; the onShow hook
    // below forces a new layout on each show.
    updateColorConversion(false);
    // buildInside is handed to the kit as this page's builder; it makes the rows and value buttons
    // that the update methods write to.
    mKit = SettingPageKit::forPage(this, &ConfigMachineImplParamNozSetup::buildInside);
    // Forcing the rebuild on show picks up catalogue or preset changes made while the page was
    // hidden, even when the series number stayed the same.
    mKit->onShow([this] { updateColorConversion(true); });
}

void ConfigMachineImplParamNozSetup::buildInside()
{
    // The three flags make all three bar buttons visible, matching the back, next and home
    // navigation set below.
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::TipPresetSetup1);
    mKit->retranslateWith(this, &ConfigMachineImplParamNozSetup::retranslate);

    // Row 0: the active preset.
    mKit->addRow(PresetRow, this, &ConfigMachineImplParamNozSetup::showHelp,
                 {[] { return tr("Tip Preset", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Tip Preset", "definition header"),
                          tr("Tip presets allow saving of up to five tips for quick recall.", "Tip Preset definition"));
                  }});
    // The value button is created before updateNozzlePresetValue, which writes its text.
    mPresetValue = mKit->addValueButton(PresetRow, "m_btnNozzlePresetValue");
    updateNozzlePresetValue();
    connect(mPresetValue, &KestromPushButton::takeAction, this, &ConfigMachineImplParamNozSetup::editNozzlePreset);

    // Row 1: the series.
    mSeriesLabel = mKit->addRow(SeriesRow, this, &ConfigMachineImplParamNozSetup::showHelp,
                                {[] { return tr("Tip Series", "setting label"); },
                                 [] {
                                     SettingPageKit::showHelp(tr("Tip Series", "definition header"),
                                                              tr("Select the tip series from a general selection of "
                                                                 "established tips or an optional user defined tip.",
                                                                 "Tip Series definition"));
                                 }});
    mSeriesValue = mKit->addValueButton(SeriesRow, "m_btnNozzleType");
    // mShownSeries starts at -1, so this first call always writes the text.
    updateNozzleTypeValue();
    connect(mSeriesValue, &KestromPushButton::takeAction, this, &ConfigMachineImplParamNozSetup::editNozzleType);

    // Row 2: the capacity.
    mCapacityLabel = mKit->addRow(CapacityRow, this, &ConfigMachineImplParamNozSetup::showHelp,
                                  {[] { return tr("Tip Capacity", "setting label"); },
                                   [] {
                                       SettingPageKit::showHelp(
                                           tr("Tip Capacity", "definition header"),
                                           tr("Select the tip capacity from a list of established sizes. When the "
                                              "tip series is user defined, tip capacity will need to be encoded "
                                              "manually.",
                                              "Tip Capacity definition"));
                                   }});
    mCapacityValue = mKit->addValueButton(CapacityRow, "m_btnNozzleSizeSelection");
    // mRedrawImages starts true, so this first call also sets both label icons.
    updateNozzleSizeValue();
    connect(mCapacityValue, &KestromPushButton::takeAction, this, &ConfigMachineImplParamNozSetup::editNozzleSize);

    // Row 3: the restore of the catalogue values.
    mKit->addRow(FactoryRow, this, &ConfigMachineImplParamNozSetup::showHelp,
                 {[] { return tr("Factory Settings", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Factory Settings", "definition header"),
                                               tr("Reset all tip settings to the default setting for all tips."));
                  }});
    mRestoreButton = new KestromPushButton(this);
    mRestoreButton->setObjectName(QStringLiteral("m_btnRestore"));
    mRestoreButton->setMinimumSize(GuiGeometry::settingButtonSize());
    mKit->addRowWidget(FactoryRow, mRestoreButton);
    connect(mRestoreButton, &KestromPushButton::takeAction, this,
            &ConfigMachineImplParamNozSetup::restoreFactorySettings);

    // Stretch after the first item and a larger stretch at the end set how the rows sit vertically
    // in the column.
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    // Runs retranslate once now, so the restore button and value texts are filled before the page
    // is first shown.
    mKit->retranslate();
}

ConfigMachineImplParamNozSetup::~ConfigMachineImplParamNozSetup()
{
    // The labels in the map belong to the series buttons; the map is only emptied here.
    mSeriesNames.clear();
    // The capacity grid and the placed list are cleared before the capacity buttons are deleted,
    // so neither still refers to them.
    mCapacityGrid->clearButtons();
    mPlacedCapacities.clear();
    for (TipButton& capacity : mCapacities)
        delete capacity.button;
}

QPixmap ConfigMachineImplParamNozSetup::tipImage(int series, int size, QSize pixels) const
{
    // Pictures come from the shared NozzleImage instance, scaled to the requested pixel size.
    return NozImage::NozzleImage::instance()->getNozzleImage(series, size, pixels);
}

ConfigMachineImplParamNozSetup::TipButton ConfigMachineImplParamNozSetup::makeTipButton(int id, QSize minimum)
{
    TipButton tip;
    // The id is what the grid reports back on a pick: the preset number, series number or capacity
    // code, depending on the grid.
    tip.button = new KestromPushButton(id, nullptr);
    tip.button->setMinimumSize(minimum);
    // PictureOption puts a name label and a picture label on the button; the TipButton keeps both
    // so later updates can rewrite them without rebuilding.
    const PictureOption face = PictureOption::onButton(tip.button);
    tip.button->layout()->setAlignment(Qt::AlignCenter);
    tip.name = face.name;
    tip.name->setAlignment(Qt::AlignCenter);
    tip.name->setWordWrap(true);
    tip.image = face.picture;
    tip.image->setAlignment(Qt::AlignCenter);
    return tip;
}

void ConfigMachineImplParamNozSetup::initNozzleSelectButton(int preset)
{
    // Out-of-range preset numbers are ignored, keeping mPresets' index in range.
    if (preset < 0 || preset >= PresetCount)
        return;
    TipButton& tip = mPresets[preset];
    const QSize icon = GuiGeometry::iconSize90();
    // With a 90-wide icon the design width is 117; the cast truncates the product.
    tip = makeTipButton(preset, tipButtonSize(static_cast<int>(1.3 * icon.width())));
    tip.button->setObjectName(QStringLiteral("m_preset%1").arg(preset));
    // The series and size are cached in the TipButton so updateNozzleSelectButtons can skip
    // presets whose tip has not changed.
    tip.series = presetSeries(static_cast<uint32_t>(preset));
    tip.size = presetSize(static_cast<uint32_t>(preset));
    tip.name->setText(getNozzleString(preset));
    tip.image->setPixmap(tipImage(tip.series, tip.size, mTipImageSize));
    mPresetGrid->addButton(tip.button);
}

void ConfigMachineImplParamNozSetup::initNozzleTypeButton(int series)
{
    // The id is the series number, so commitNozzleType receives a series directly.
    TipButton tip = makeTipButton(series, tipButtonSize(90));
    tip.button->setObjectName(QStringLiteral("m_series%1").arg(series));
    tip.name->setText(tipSeriesName(series, 1));
    // Series buttons always show the picture of the series' first size, index 0.
    tip.image->setPixmap(tipImage(series, 0, mTipImageSize));
    // Keyed by series so retranslateNozzleTypeButtons can rewrite each name with its own series.
    mSeriesNames.insert(series, tip.name);
    mSeriesGrid->addButton(tip.button);
}

void ConfigMachineImplParamNozSetup::retranslateNozzleTypeButtons()
{
    for (auto it = mSeriesNames.cbegin(); it != mSeriesNames.cend(); ++it)
        it.value()->setText(tipSeriesName(it.key(), 1));
}

QString ConfigMachineImplParamNozSetup::getNozzleString(int preset)
{
    const uint32_t i = static_cast<uint32_t>(preset);
    // Short series prefix plus size name: for series 0 with size name "02" this gives "TF-02". An
    // unknown series or size gives its prefix alone.
    return tipSeriesName(presetSeries(i), 0) + sizeName(presetSeries(i), presetSize(i));
}

void ConfigMachineImplParamNozSetup::updateNozzleSelectButtons()
{
    for (int preset = 0; preset < PresetCount; ++preset) {
        TipButton& tip = mPresets[preset];
        // Not made yet: made with the presets' tips when the grid first opens.
        if (tip.button == nullptr)
            continue;
        const int series = presetSeries(static_cast<uint32_t>(preset));
        const int size = presetSize(static_cast<uint32_t>(preset));
        // Both cached values must match to skip a preset; a size index alone can repeat across
        // series.
        if (series == tip.series && size == tip.size)
            continue;
        tip.series = series;
        tip.size = size;
        tip.name->setText(getNozzleString(preset));
        tip.image->setPixmap(tipImage(series, size, mTipImageSize));
    }
}

void ConfigMachineImplParamNozSetup::updateColorConversion(bool force)
{
    // The series comes from the active preset, not from the selection store; the two agree once
    // timedUpdate has run.
    const int series = presetSeries(activePreset());
    // Without force, the capacity grid and table are kept while the series is the same.
    if (series == mGridSeries && !force)
        return;
    // Table, placed list and grid are all emptied together, so no code of the old series maps to a
    // size or shows a button.
    mCapacityTable.fill(-1);
    mPlacedCapacities.clear();
    mCapacityGrid->clearButtons();
    const uint32_t sizes = nozinfoSizeCount(static_cast<uint32_t>(series));
    // Fills code to size index: if the series' sizes have codes 1 and 3, entry 1 becomes 0, entry
    // 3 becomes 1, and every other entry stays -1.
    for (uint32_t j = 0; j < sizes; ++j) {
        const uint32_t code = nozinfoSizeCode(static_cast<uint32_t>(series), j);
        // Codes are unique within a series and below 62; a stray one has no button.
        if (code < static_cast<uint32_t>(CapacityCodes))
            mCapacityTable[code] = static_cast<int>(j);
    }
    // The series' buttons, with their pictures, wait for the grid to open.
    mCapacityGrid->fillWhenNeeded([this, series] { placeCapacities(series); });
    // Makes the next updateNozzleSizeValue redraw the row icons even if the size index is
    // unchanged, since the same index in another series is another tip.
    mRedrawImages = true;
    mGridSeries = series;
}

void ConfigMachineImplParamNozSetup::placeCapacities(int series)
{
    // Walks the catalogue in the same order as updateColorConversion, so each button's size
    // matches the table entry for its code.
    const uint32_t sizes = nozinfoSizeCount(static_cast<uint32_t>(series));
    for (uint32_t j = 0; j < sizes; ++j) {
        const uint32_t code = nozinfoSizeCode(static_cast<uint32_t>(series), j);
        // Codes of 62 or more get no button, matching the table, which leaves them at -1.
        if (code >= static_cast<uint32_t>(CapacityCodes))
            continue;
        TipButton& tip = mCapacities[code];
        // A button per capacity code, made the first time a series has it.
        if (tip.button == nullptr)
            tip = makeTipButton(static_cast<int>(code), tipButtonSize(90));
        // A reused button is retargeted at this series and size; only its name and picture are
        // rewritten.
        tip.series = series;
        tip.size = static_cast<int>(j);
        tip.name->setText(capacityString(sizeName(series, tip.size), static_cast<int>(code), true));
        tip.image->setPixmap(tipImage(series, tip.size, mTipImageSize));
        // The placed list lets retranslate reach exactly the buttons on the grid now, out of all
        // those in mCapacities.
        mPlacedCapacities.append(tip.button);
        mCapacityGrid->addButton(tip.button);
    }
    mCapacityGrid->layoutPage();
}

void ConfigMachineImplParamNozSetup::updateNozzlePresetValue()
{
    // Shown from 1, so active preset 0 displays as "1"; %L1 formats the number for the current
    // locale.
    mPresetValue->setText(tr("%L1", "%L1 is the value").arg(activePreset() + 1));
}

void ConfigMachineImplParamNozSetup::updateNozzleTypeValue()
{
    const int series = presetSeries(activePreset());
    // The cached series avoids resetting the same text every timed update.
    if (series == mShownSeries)
        return;
    mSeriesValue->setText(tipSeriesName(series, 1));
    mShownSeries = series;
}

void ConfigMachineImplParamNozSetup::updateNozzleSizeValue()
{
    const uint32_t preset = activePreset();
    const int series = presetSeries(preset);
    const int size = presetSize(preset);
    // The capacity text is rewritten on every call, using the preset's capacity code for the
    // colour and the large-button wording.
    mCapacityValue->setText(capacityString(sizeName(series, size), static_cast<int>(nozpresetSizeCode(preset)), false));
    // The icons are costlier to redraw, so they wait for a size change or the flag set by a new
    // capacity layout.
    if (size == mImagesSize && !mRedrawImages)
        return;
    mRedrawImages = false;
    const QPixmap image = tipImage(series, size, GuiGeometry::iconSize50());
    // Both the series and the capacity row labels show the active tip's picture at the 50-size
    // icon.
    for (KestromPushButton* label : {mCapacityLabel, mSeriesLabel}) {
        label->setIcon(QIcon(image));
        label->setIconSize(GuiGeometry::iconSize50());
    }
    mImagesSize = size;
}

void ConfigMachineImplParamNozSetup::timedUpdate()
{
    // Copies the active preset into the selection only when they differ, so the selection store is
    // written only on a change; the series edit and commit read it.
    const uint16_t active = datastoreGetUint16(DS_CURRENT_TIP_PRESET);
    if (datastoreGetUint16(DS_TIP_PRESET_SELECTION) != active)
        datastoreSetUint16(DS_TIP_PRESET_SELECTION, active);
    // Each update caches what it shows, so a tick with nothing changed only rewrites the preset
    // and capacity texts.
    updateNozzlePresetValue();
    updateNozzleTypeValue();
    updateNozzleSizeValue();
}

void ConfigMachineImplParamNozSetup::retranslate()
{
    mRestoreButton->setText(tr("Restore", "button"));
    updateNozzlePresetValue();
    // Set directly instead of through updateNozzleTypeValue, whose cache would skip the redraw
    // when only the language changed.
    mShownSeries = presetSeries(activePreset());
    mSeriesValue->setText(tipSeriesName(mShownSeries, 1));
    updateNozzleSizeValue();
    retranslateNozzleTypeButtons();
    // The colour names of the capacity buttons are translated too.
    for (KestromPushButton* placed : mPlacedCapacities) {
        // A capacity button's id is its code, which is also its index in mCapacities.
        const TipButton& tip = mCapacities[placed->id()];
        tip.name->setText(capacityString(sizeName(tip.series, tip.size), placed->id(), true));
    }
}

void ConfigMachineImplParamNozSetup::editNozzlePreset()
{
    // Preset buttons are brought up to date before the grid opens, since a preset's tip may have
    // changed since they were made.
    updateNozzleSelectButtons();
    // The active preset's number is the grid's starting choice; the pick is passed to
    // commitNozzlePreset.
    mKit->openGrid(mPresetGrid, static_cast<int>(activePreset()), this,
                   &ConfigMachineImplParamNozSetup::commitNozzlePreset);
}

void ConfigMachineImplParamNozSetup::commitNozzlePreset(int id)
{
    // Both the selected preset and the edit preset are set to the picked one, in that order.
    processEvent(EV_SELECT_NOZZLE_PRESET, static_cast<uint32_t>(id));
    processEvent(EV_SET_EDIT_PRESET, static_cast<uint32_t>(id));
    mKit->refreshValues();
    updateNozzlePresetValue();
    // Rebuilds the capacity layout only if the new preset's series differs; the capacity text
    // follows on the next timed update.
    updateColorConversion(false);
    updateNozzleTypeValue();
}

void ConfigMachineImplParamNozSetup::editNozzleType()
{
    // The starting choice is the selected preset's series, which is also the id of its button on
    // the series grid.
    mKit->openGrid(mSeriesGrid, presetSeries(datastoreGetUint16(DS_TIP_PRESET_SELECTION)), this,
                   &ConfigMachineImplParamNozSetup::commitNozzleType);
}

void ConfigMachineImplParamNozSetup::commitNozzleType(int series)
{
    // Picking the series the capacity grid is already laid out for changes nothing.
    if (series == mGridSeries)
        return;
    const uint32_t preset = datastoreGetUint16(DS_TIP_PRESET_SELECTION);
    nozpresetSetNozzleType(preset, static_cast<uint32_t>(series));
    // A new series starts at its first catalogue size, index 0, because the old index may not
    // exist in the new series.
    nozpresetSetNozzleSizeIx(preset, 0);
    updateNozzleTypeValue();
    // Relays the capacity grid for the new series, so the next capacity edit offers its sizes.
    updateColorConversion(false);
}

void ConfigMachineImplParamNozSetup::editNozzleSize()
{
    // The starting choice is the active preset's capacity code, the same id the capacity buttons
    // carry.
    mKit->openGrid(mCapacityGrid, static_cast<int>(nozpresetSizeCode(activePreset())), this,
                   &ConfigMachineImplParamNozSetup::commitNozzleSize);
}

void ConfigMachineImplParamNozSetup::commitNozzleSize(int code)
{
    // Only a code of the series laid out names a size.
    if (code < 0 || code >= CapacityCodes || mCapacityTable[code] < 0)
        return;
    // The table turns the picked code back into the size index the preset stores, e.g. code 3 into
    // index 1 in the example above.
    nozpresetSetNozzleSizeIx(activePreset(), static_cast<uint32_t>(mCapacityTable[code]));
    updateNozzleSizeValue();
}

void ConfigMachineImplParamNozSetup::restoreFactorySettings()
{
    // Nothing is restored here; the restore only happens in ResponseYesNoClicked after the answer
    // arrives.
    CPopupQuery* query = CPopupQuery::askYesNo(
        tr("Are you sure, you want to restore data for all tips to factory settings?", "Restore confirmation"));
    // No popup means no connection, so the restore is then never run.
    if (query != nullptr)
        connect(query, &CPopupQuery::ResponseReceived, this, &ConfigMachineImplParamNozSetup::ResponseYesNoClicked);
}

void ConfigMachineImplParamNozSetup::ResponseYesNoClicked(CPopupQuery*, int code)
{
    // Only a response code of 1 clears the custom tip data; any other response leaves the data as
    // it is.
    if (code == 1)
        nozinfoClearCustom();
}

void ConfigMachineImplParamNozSetup::showHelp(int id)
{
    // The id is a Row value; the kit shows the help lambda given to that row in buildInside.
    mKit->rowHelp(id);
}

void ConfigMachineImplParamNozSetup::handleButtonBarPressed(int id)
{
    // Bar presses are passed to the kit, which acts on them through the navigation set in
    // buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
