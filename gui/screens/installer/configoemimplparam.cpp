/*
 * Edits three implement settings of the installer menu: number of sections, circulation and
 * display rate smoothing. Each value button shows a text read from the datastore and opens a
 * keypad or option grid. Its commit slot sends the new value to the core with processEvent and
 * then refreshes the page's values. The constructor makes the editors and hands buildInside and a
 * show hook to SettingPageKit. The next button is shown only while the stored section count
 * exceeds the nine physical switches, which is when the pairing page has something to set.
 */
#include "configoemimplparam.h"

#include "cdebug.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "machineresources.h"
#include "processcalc.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// Help ids of the rows (also their grid rows).
enum Row { SectionsRow = 1, CirculationRow = 2, SmoothingRow = 3 };
// Stored DS_CIRCULATION_MODE values, also used as the grid's option ids, so the chosen id is sent
// to the core unchanged and the current stored value preselects its option.
enum Circulation { CirculationNone = 0, CirculationSemi = 1, CirculationFull = 2 };

// Nine physical switches: more sections share them in pairs (page 2).
constexpr uint16_t kSwitchCount = 9;
// Percent range of the smoothing keypad, also written into its help text with no decimals, as 0
// and 25.
constexpr double kSmoothingMin = 0.0;
constexpr double kSmoothingMax = 25.0;

}  // namespace

ConfigOemImplParam::ConfigOemImplParam(QWidget* parent) : QWidget(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigOemImplParam"));
    mSectionsKeypad = SettingPageKit::addKeypad(this);
    mSmoothingKeypad = SettingPageKit::addKeypad(this);
    mCirculationGrid = SettingPageKit::addGrid(this);
    // Rarely opened: the options are made when the grid first opens, in the language of that moment.
    mCirculationGrid->fillWhenNeeded([this] {
        for (int id = CirculationNone; id <= CirculationFull; ++id) {
            mCirculationOptions[id] = SettingPageKit::addOption(mCirculationGrid, id);
            mCirculationOptions[id]->setMinimumSize(GuiGeometry::iconSize90());
        }
        SettingPageKit::layOutOptions(mCirculationGrid);
        // Needed here because retranslate does nothing while the options are null; this call gives
        // the new options their first texts.
        retranslate();
    });
    mKit = SettingPageKit::forPage(this, &ConfigOemImplParam::buildInside);
    // Each time the page is shown, the next button and the value texts are brought up to the
    // stored values.
    mKit->onShow([this] {
        showNextForSections();
        mKit->refreshValues();
    });
}

void ConfigOemImplParam::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::OemImplementParameters1);
    mKit->retranslateWith(this, &ConfigOemImplParam::retranslate);
    mKit->addRow(SectionsRow, this, &ConfigOemImplParam::showHelp,
                 {[] { return tr("Number of Sections", "setting label"); },
                  [] {
                      // The upper bound in this help is read from DS_PHYS_SECTION_SWITCHES each
                      // time the help opens.
                      SettingPageKit::showHelp(
                          tr("Number of Sections", "definition header"),
                          tr("Establishes how many sections are on the implement. Range is %1 through %2.",
                             "Number of Section definition. %1 & %2 are the range values.")
                              .arg(1)
                              .arg(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES)));
                  }},
                 ":/images/num_sections.svg");
    // The text lambda is the value source for refreshValues, giving the stored count formatted for
    // the locale by %L1.
    mSectionsValue =
        mKit->addRowValue(SectionsRow, "m_btnNoOfSectionsValue", this, &ConfigOemImplParam::editNoOfSectionsValue,
                          [] { return tr("%L1", "%L1 is the value").arg(datastoreGetUint16(DS_NUMBER_OF_SECTIONS)); });
    mKit->addRow(CirculationRow, this, &ConfigOemImplParam::showHelp,
                 {[] { return tr("Circulation", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Circulation", "definition header"),
                          tr("Sets if there is none, semi or full tank circulation. Available only in "
                             "Sprayer Mode.",
                             "Circulation definition"));
                  }});
    mCirculationValue =
        mKit->addRowValue(CirculationRow, "m_btnCirculationValue", this, &ConfigOemImplParam::editCirculationMode,
                          [this] { return circulationText(); });
    mKit->addRow(
        SmoothingRow, this, &ConfigOemImplParam::showHelp,
        {[] { return tr("Display Rate Smoothing", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Display Rate Smoothing", "definition header"),
                 tr("This percent value will be used as a deadband for displaying the application rate value on the "
                    "Operation screen. Range is %L1 through %L2 %.\nOnce actual application rate is within the percent "
                    "deadband value of the target rate, target rate will be shown.",
                    "Display Rate Smoothing definition")
                     .arg(kSmoothingMin, 0, 'f', 0)
                     .arg(kSmoothingMax, 0, 'f', 0));
         }});
    mSmoothingValue = mKit->addRowValue(
        SmoothingRow, "m_btnDisplayRateSmoothingValue", this, &ConfigOemImplParam::editDisplayRateDeadbandValue,
        [] { return tr("%L1%", "%L1 is the value").arg(datastoreGetUint16(DS_DISPLAY_RATE_SMOOTHING)); });
    // The values are short; the long setting names need the room.
    for (KestromPushButton* value : {mSectionsValue, mCirculationValue, mSmoothingValue})
        value->setMinimumSize(GuiGeometry::menuButtonSize());

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigOemImplParam::~ConfigOemImplParam() = default;

void ConfigOemImplParam::retranslate()
{
    // The options exist only after the grid's filler has run, so before that there is nothing to
    // translate; the filler calls this again once they are made.
    if (mCirculationOptions[CirculationNone] == nullptr)
        return;
    mCirculationOptions[CirculationNone]->setText(tr("None", "Circulation small button"));
    mCirculationOptions[CirculationSemi]->setText(tr("Semi", "Circulation small button"));
    mCirculationOptions[CirculationFull]->setText(tr("Full", "Circulation small button"));
}

QString ConfigOemImplParam::circulationText() const
{
    switch (datastoreGetUint16(DS_CIRCULATION_MODE)) {
    case CirculationNone:
        return tr("None", "Circulation button");
    case CirculationSemi:
        return tr("Semi", "Circulation button");
    // Any stored value other than 0 or 1, for example 2 or an out-of-range 7, reads as Full.
    default:
        return tr("Full", "Circulation button");
    }
}

void ConfigOemImplParam::showNextForSections()
{
    // Next is the middle button: for example 10 stored sections show it and 9 hide it, since up to
    // nine sections each get their own switch.
    mKit->buttonBar()->setButtonsVisible(true, datastoreGetUint16(DS_NUMBER_OF_SECTIONS) > kSwitchCount, true);
}

void ConfigOemImplParam::editNoOfSectionsValue()
{
    // The keypad opens on the stored count, limited to 1 through DS_MAX_SECTIONS, with no decimals
    // and no unit.
    const KeypadSetting setting =
        KeypadSetting::forRange(datastoreGetUint16(DS_NUMBER_OF_SECTIONS), 1, datastoreGetUint16(DS_MAX_SECTIONS), 0,
                                QString(), tr("Number of Sections", "keyboard header"));
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "min = %d, max = %d, number of sections = %d", 1,
               static_cast<int>(setting.maximum), static_cast<int>(setting.value));
    mKit->openKeypad(mSectionsKeypad, setting, this, &ConfigOemImplParam::commitNoOfSectionsValue);
}

void ConfigOemImplParam::commitNoOfSectionsValue(double value)
{
    // The keypad allows no decimals, so the cast to uint32_t keeps the whole number entered.
    processEvent(EV_SET_NUMBER_OF_SECTIONS, static_cast<uint32_t>(value));
    mKit->refreshValues();
    // Run after the commit because the count may have crossed nine; for example changing 9 to 11
    // makes next appear.
    showNextForSections();
}

void ConfigOemImplParam::editCirculationMode()
{
    mKit->openGrid(mCirculationGrid, datastoreGetUint16(DS_CIRCULATION_MODE), this,
                   &ConfigOemImplParam::commitCirculationMode);
}

void ConfigOemImplParam::commitCirculationMode(int id)
{
    processEvent(EV_SET_CIRCULATION, static_cast<uint32_t>(id));
    // The calculated speed and pressure pair depends on the circulation.
    processGetState();
    mKit->refreshValues();
}

void ConfigOemImplParam::editDisplayRateDeadbandValue()
{
    const KeypadSetting setting =
        KeypadSetting::forRange(datastoreGetUint16(DS_DISPLAY_RATE_SMOOTHING), kSmoothingMin, kSmoothingMax, 0,
                                QStringLiteral("%"), tr("Display Rate Smoothing (%)", "keyboard header"));
    // Opens on the stored smoothing value, limited to 0 through 25, with no decimals and a % unit.
    mKit->openKeypad(mSmoothingKeypad, setting, this, &ConfigOemImplParam::commitDisplayRateDeadbandValue);
}

void ConfigOemImplParam::commitDisplayRateDeadbandValue(double value)
{
    processEvent(EV_SET_RATE_SMOOTHING, static_cast<uint32_t>(value));
    mKit->refreshValues();
}

void ConfigOemImplParam::showHelp(int id)
{
    // Row ids double as help ids, so rowHelp runs the help lambda given with that row in
    // buildInside.
    mKit->rowHelp(id);
}

void ConfigOemImplParam::handleButtonBarPressed(int id)
{
    // Back, next and home are handled by the kit according to the BackNextHome navigation set in
    // buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
