/*
 * Builds the console's display page, with rows for night mode, the color scheme, LCD brightness
 * and touch screen calibration. mNight, read from the datastore in the constructor, decides
 * whether the style and brightness getters and setters use the day or the night datastore items.
 * The value buttons open a grid or the keypad through the SettingPageKit, and each commit writes
 * the datastore and refreshes the shown values. Committing night mode re-applies the scheme and
 * brightness stored for the mode now in force. Calibration asks a yes/no question, runs the
 * calibration dialog, then shows an OK popup whose timeout starts calibration again.
 */
#include "toolsviewconsoledisplay.h"

#include "cdebug.h"
#include "colourschemes.h"
#include "consoleresources.h"
#include "cpopupquery.h"
#include "ctouchscreencalibration.h"
#include "cwaitmessage.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "enablechoice.h"
#include "guigeometry.h"
#include "settingpagekit.h"

#include <QSize>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {
// Row numbers are shared by the kit's rows and the help ids, so showHelp accepts only NightRow
// through CalibrationRow.
enum Row { NightRow = 0, SchemeRow = 1, BrightnessRow = 2, CalibrationRow = 3 };
// Answers of the calibration questions: "Yes" is 0 here.
enum { YesAnswer = 0, NoAnswer = 1, OkAnswer = 1, TimedOut = 0 };
// Matches the ten seconds the OK popup's text promises.
constexpr float kOkTimeoutSeconds = 10.0f;
// Six choices are made; schemeLabel shows index 5 through its default case.
constexpr int kSchemeChoices = 6;

const char* const kNightIcon = ":/images/day_night_mode.svg";
const char* const kSchemeIcon = ":/images/rgb.svg";
const char* const kBrightnessIcon = ":/images/display_brightness.svg";
const char* const kCalibrationIcon = ":/images/display_calibrate.svg";

}  // namespace

ToolsViewConsoleDisplay::ToolsViewConsoleDisplay(QWidget* parent) : QWidget(parent)
{
    consoleScreensInitResources();
    // mNight must be read before any getter runs, since it picks the day or night items.
    mNight = datastoreGetBool(DS_NIGHT_MODE) != 0;
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "Constructor");
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "NightMode = %d", int(mNight));
    setObjectName(QStringLiteral("ToolsViewConsoleDisplay"));
    // The grids' options are made when the operator first opens each grid.
    mSchemeGrid = SettingPageKit::addGrid(this);
    mSchemeGrid->setObjectName(QStringLiteral("m_colorSchemeGrid"));
    // Made on first opening; the six choices are filled together, which lets retranslateOptions
    // test only the first for null.
    mSchemeGrid->fillWhenNeeded([this] {
        for (int index = 0; index < kSchemeChoices; ++index)
            mSchemeChoices[index] = SettingPageKit::addOption(mSchemeGrid, index);
        SettingPageKit::layOutOptions(mSchemeGrid);
        retranslateOptions();
    });
    mKeypad = SettingPageKit::addKeypad(this);
    // The lambda gives the night-mode choices their texts once the grid has made them.
    mNightGrid =
        EnableChoice::addGrid(this, "m_nightModeGrid", mNightOff, mNightOn, QSize(), [this] { retranslateOptions(); });
    mKit = SettingPageKit::forPage(this, &ToolsViewConsoleDisplay::buildInside);
}

void ToolsViewConsoleDisplay::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::ConsoleDisplay1);
    mKit->retranslateWith(this, &ToolsViewConsoleDisplay::retranslate);

    mKit->addRow(NightRow, this, &ToolsViewConsoleDisplay::showHelp,
                 {[] { return tr("Night Mode", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Night Mode", "definition header"),
                          tr("Enable Night Mode to lower brightness levels in all color schemes. Disable "
                             "Night Mode to return to previous brightness settings.",
                             "Night Mode definition"));
                  }},
                 kNightIcon);
    mNightValue = mKit->addValueButton(NightRow, "m_btnNightMode");
    connect(mNightValue, &KestromPushButton::takeAction, this, &ToolsViewConsoleDisplay::editNightMode);

    mKit->addRow(SchemeRow, this, &ToolsViewConsoleDisplay::showHelp,
                 {[] { return tr("User Interface Color Scheme", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("User Interface Color Scheme", "definition header"),
                                               tr("Choose the color scheme that is easiest to read.",
                                                  "User Interface Color Scheme definition"));
                  }},
                 kSchemeIcon);
    mKit->addRowValue(SchemeRow, "m_btnColorScheme", this, &ToolsViewConsoleDisplay::editColorScheme,
                      [this] { return schemeLabel(getStyle(), false); });

    mKit->addRow(BrightnessRow, this, &ToolsViewConsoleDisplay::showHelp,
                 {[] { return tr("LCD Brightness", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("LCD Brightness", "definition header"),
                                               tr("The brightness of the console display."));
                  }},
                 kBrightnessIcon);
    mKit->addRowValue(BrightnessRow, "m_btnBrightness", this, &ToolsViewConsoleDisplay::editBrightness,
                      [this] { return SettingPageKit::percentText(tr("%L1%", "%L1 is the value"), getBrightness()); });

    mKit->addRow(CalibrationRow, this, &ToolsViewConsoleDisplay::showHelp,
                 {[] { return tr("Touch Screen Calibration", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(tr("Touch Screen Calibration", "definition header"),
                                               tr("This allows the touch screen to be properly calibrated.",
                                                  "Touch Screen Calibration definition"));
                  }},
                 kCalibrationIcon);
    mKit->addRowValue(CalibrationRow, "m_btnCalibration", this, &ToolsViewConsoleDisplay::startCalibrationButtonPressed,
                      [] { return tr("Start", "button"); });

    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ToolsViewConsoleDisplay::~ToolsViewConsoleDisplay()
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "Destructor");
}

int ToolsViewConsoleDisplay::getStyle() const
{
    // The stored scheme is read for the mode in mNight, so day and night keep separate schemes.
    const int style = ColourSchemes::storedScheme(mNight);
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "style = %d", style);
    return style;
}

void ToolsViewConsoleDisplay::setStyle(int index)
{
    // Writes the same day or night item that getStyle reads.
    datastoreSetUint16(mNight ? DS_NIGHT_STYLE : DS_DAY_STYLE, static_cast<uint16_t>(index));
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "style = %d", index);
}

int ToolsViewConsoleDisplay::getBrightness() const
{
    const int brightness = datastoreGetUint8(mNight ? DS_NIGHT_BRIGHTNESS : DS_DAY_BRIGHTNESS);
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "brightness = %d", brightness);
    return brightness;
}

void ToolsViewConsoleDisplay::setBrightness(uint8_t value)
{
    datastoreSetUint8(mNight ? DS_NIGHT_BRIGHTNESS : DS_DAY_BRIGHTNESS, value);
    // Its change event makes the core set the backlight.
    datastoreSetUint8(DS_BRIGHTNESS, value);
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "brightness = %d", int(value));
}

QString ToolsViewConsoleDisplay::schemeLabel(int index, bool small) const
{
    // Every stored value beyond the fifth scheme shows as the sixth.
    switch (index) {
    case 0:
        return small ? tr("Style 1", "User Interface Color Scheme small button")
                     : tr("Style 1", "User Interface Color Scheme button");
    case 1:
        return small ? tr("Style 2", "User Interface Color Scheme small button")
                     : tr("Style 2", "User Interface Color Scheme button");
    case 2:
        return small ? tr("Style 3", "User Interface Color Scheme small button")
                     : tr("Style 3", "User Interface Color Scheme button");
    case 3:
        return small ? tr("Style 4", "User Interface Color Scheme small button")
                     : tr("Style 4", "User Interface Color Scheme button");
    case 4:
        return small ? tr("Style 5", "User Interface Color Scheme small button")
                     : tr("Style 5", "User Interface Color Scheme button");
    default:
        return small ? tr("Style 6", "User Interface Color Scheme small button")
                     : tr("Style 6", "User Interface Color Scheme button");
    }
}

void ToolsViewConsoleDisplay::retranslate()
{
    // Texts of the options and of the night-mode value are refreshed together.
    retranslateOptions();
    updateNightModeSelection();
}

void ToolsViewConsoleDisplay::retranslateOptions()
{
    // The scheme choices are null until the scheme grid is first opened.
    if (mSchemeChoices[0] != nullptr) {
        for (int index = 0; index < kSchemeChoices; ++index)
            mSchemeChoices[index]->setText(schemeLabel(index, true));
    }
    // The two night choices are only texted once the grid has made them.
    if (mNightOff != nullptr) {
        mNightOff->setText(tr("Disable", "small button"));
        mNightOn->setText(tr("Enable", "small button"));
    }
}

void ToolsViewConsoleDisplay::updateNightModeSelection()
{
    // The mode text is set and DS_NIGHT_MODE is also written from mNight, so every retranslate
    // stores the current mode again.
    const QString text = mNight ? tr("Enabled", "button") : tr("Disabled", "button");
    mNightValue->setText(text);
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "%s", qPrintable(text));
    datastoreSetBool(DS_NIGHT_MODE, mNight ? 1 : 0);
}

void ToolsViewConsoleDisplay::editColorScheme()
{
    mKit->openGrid(mSchemeGrid, getStyle(), this, &ToolsViewConsoleDisplay::commitColorScheme);
}

void ToolsViewConsoleDisplay::commitColorScheme(int index)
{
    // The wait message lives until this method returns, covering the sheet change and the
    // datastore write.
    CWaitMessage wait(QString(), tr("Changing color scheme, please wait...", "definition"), false);
    wait.showMessage(3);
    // A sheet that does not open leaves the current one.
    ColourSchemes::apply(ColourSchemes::sheetPath(index));
    setStyle(index);
    mKit->refreshValues();
}

void ToolsViewConsoleDisplay::editBrightness()
{
    KeypadSetting setting;
    setting.value = getBrightness();
    // The keypad's limits come from the datastore item's own minimum and maximum.
    setting.minimum = PageValues::itemMinimum(DS_BRIGHTNESS);
    setting.maximum = PageValues::itemMaximum(DS_BRIGHTNESS);
    setting.decimals = 0;
    setting.units = QStringLiteral("%");
    setting.title = tr("LCD Brightness (%)", "keyboard header");
    mKit->openKeypad(mKeypad, setting, this, &ToolsViewConsoleDisplay::commitBrightness);
}

void ToolsViewConsoleDisplay::commitBrightness(double value)
{
    // The value is truncated and only its low 8 bits are kept; 80.6 becomes 80.
    setBrightness(static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF));
    mKit->refreshValues();
}

void ToolsViewConsoleDisplay::editNightMode()
{
    // The grid opens with the stored night-mode state marked.
    mKit->openGrid(mNightGrid, EnableChoice::stored(DS_NIGHT_MODE), this, &ToolsViewConsoleDisplay::commitNightMode);
}

void ToolsViewConsoleDisplay::commitNightMode(int selection)
{
    // Any nonzero selection turns night mode on.
    mNight = selection != 0;
    // DS_NIGHT_MODE is written only when it differs from the new mode.
    if ((datastoreGetBool(DS_NIGHT_MODE) != 0) != mNight)
        datastoreSetBool(DS_NIGHT_MODE, mNight ? 1 : 0);
    // The pair of the mode now in force, also when the mode did not change.
    commitColorScheme(getStyle());
    // Re-storing the mode's own brightness also copies it into DS_BRIGHTNESS, so the backlight
    // follows the new mode.
    commitBrightness(getBrightness());
    // Updates the value text and stores the mode once more.
    updateNightModeSelection();
}

void ToolsViewConsoleDisplay::startCalibrationButtonPressed()
{
    const QString text =
        QStringLiteral("%1\n\n%2")
            .arg(tr("Begin touch screen calibration?"),
                 tr("During calibration, carefully touch each crosshair icon as it appears on the screen."));
    // The question returns YesAnswer or NoAnswer through ResponseReceived, and
    // handleYesNoQueryResponse acts only on YesAnswer.
    CPopupQuery* query = CPopupQuery::askYesNo(text, YesAnswer, NoAnswer);
    connect(query, &CPopupQuery::ResponseReceived, this, &ToolsViewConsoleDisplay::handleYesNoQueryResponse);
}

void ToolsViewConsoleDisplay::handleYesNoQueryResponse(CPopupQuery*, int answer)
{
    if (answer == YesAnswer)
        startCalibration();
}

void ToolsViewConsoleDisplay::startCalibration()
{
    {
        // The calibration object sits in its own scope, so it is destroyed once exec returns and
        // before the OK popup appears.
        CTouchScreenCalibration calibration;
        calibration.exec();
    }
    // A calibration after which OK cannot be touched is repeated until it can.
    CPopupQuery* query = CPopupQuery::showOk(
        tr("Press OK to complete calibration.\n\nThis message will timeout after 10 seconds if you are unable to "
           "close it and will restart the touch screen calibration process."),
        OkAnswer);
    // A timeout answers TimedOut (0), which is not OkAnswer (1), so the response handler restarts
    // calibration.
    query->setTimeout(kOkTimeoutSeconds, TimedOut);
    connect(query, &CPopupQuery::ResponseReceived, this, &ToolsViewConsoleDisplay::handleOkayQueryResponse);
}

void ToolsViewConsoleDisplay::handleOkayQueryResponse(CPopupQuery*, int answer)
{
    // Only OK ends the loop; every other answer runs calibration again.
    if (answer != OkAnswer)
        startCalibration();
}

void ToolsViewConsoleDisplay::showHelp(int which)
{
    CDEBUG_LOG(CDebugLevel::INF, "cDefault", "which = %d", which);
    // Ids outside the four rows are logged and otherwise ignored.
    if (which >= NightRow && which <= CalibrationRow)
        mKit->rowHelp(which);
}

void ToolsViewConsoleDisplay::handleButtonBarPressed(int id)
{
    // Back, next and home presses are all passed to the kit.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
