/*
 * Lets the operator switch each boom section valve on or off, or turn all of them off. The page
 * keeps its own record of each section's state in mSectionStates and of the selected section in
 * mSelected. Each change sends a section-on or section-off event with the section's 1-based
 * number, then refreshes the rows. A grid of numbered buttons picks the section, and
 * updateNoOfSections rebuilds it only when the number of sections to offer changes. The buttons
 * are made lazily and kept in a hidden store widget when the grid releases them; testShown rereads
 * the machine's counts and clears the record on every show.
 */
#include "configdiagnosticstestoutputs2.h"

#include "buttongridwidget.h"
#include "datastore.h"
#include "diagnosticsresources.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

#include <algorithm>

namespace ToolsViewWidgets {

namespace {

enum SectionState { Off = 0, On = 1 };

const char* sectionIcon(int state)
{
    // Resource paths for the on and off icons; any state other than On gets the off icon.
    return state == On ? ":/images/section_on.svg" : ":/images/section_off.svg";
}

}  // namespace

int ConfigDiagnosticsTestOutputs2::sectionOutputCount()
{
    // The physical switch count from the datastore, never more than SectionSlots.
    return std::min<int>(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES), SectionSlots);
}

ConfigDiagnosticsTestOutputs2::ConfigDiagnosticsTestOutputs2(QWidget* parent)
    : DiagnosticsTestPage(parent, Test::Outputs)
{
    // Loads the diagnostics image resources before any icon path below is used.
    diagnosticsScreensInitResources();
    setObjectName(QStringLiteral("ConfigDiagnosticsTestOutputs2"));
    mOutputCount = sectionOutputCount();
    mSectionGrid = SettingPageKit::addGrid(this);
    mSectionGrid->resize(GuiGeometry::fullPageSize());
    mStateGrid = addStateGrid([] { return tr("On", "small button"); }, [] { return tr("Off", "small button"); });
    // The grid is set up once here, and testShown calls this again with the machine's current
    // counts.
    updateNoOfSections();
    makeKit<Navigation::BackNextHome>(this, Place::TestOutputs2, &ConfigDiagnosticsTestOutputs2::buildRows);
}

void ConfigDiagnosticsTestOutputs2::buildRows()
{
    describeRow(NumberRow,
                {[] { return tr("Section Number", "setting label"); },
                 [] {
                     SettingPageKit::showHelp(tr("Section Number", "definition header"),
                                              tr("Selects the section number. Sections are numbered from left to "
                                                 "right while facing in the machine's forward direction.",
                                                 "Section Number definition"));
                 }},
                ":/images/num_sections.svg");
    mStateLabel = describeRow(StateRow,
                              {[] { return tr("Section Valve State", "setting label"); },
                               [] {
                                   SettingPageKit::showHelp(tr("Section Valve State", "definition header"),
                                                            tr("Sets if the selected section valve is on or off.",
                                                               "Section Valve State definition"));
                               }},
                              sectionIcon(Off));
    describeRow(AllOffRow,
                {[] { return tr("All Sections Off", "setting label"); },
                 [] {
                     SettingPageKit::showHelp(tr("All Sections Off", "definition header"),
                                              tr("Sets all section valves to \"Off\".", "All Sections Off definition"));
                 }},
                SettingPageKit::DefaultHelpIcon);
    KestromPushButton* number =
        addValueButton(NumberRow, "m_sectionNumberValue", [this] { return QString::number(mSelected + 1); });
    KestromPushButton* state = addValueButton(StateRow, "m_sectionStateValue", [this] {
        return mSectionStates[static_cast<size_t>(mSelected)] == On ? tr("On", "button") : tr("Off", "button");
    });
    KestromPushButton* allOff = addValueButton(AllOffRow, "m_allSectionsOffValue", [] { return tr("Off", "button"); });
    connect(number, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs2::editSectionNumber);
    connect(state, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs2::editSectionState);
    connect(allOff, &KestromPushButton::takeAction, this, &ConfigDiagnosticsTestOutputs2::setAllSections);
    mKit->keepValues([this] {
        // Registered with the kit so every refresh also changes the state row's icon to match the
        // selected section.
        mStateLabel->setSvgIcon(sectionIcon(mSectionStates[static_cast<size_t>(mSelected)]), GuiGeometry::iconSize50());
    });
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(20);
}

ConfigDiagnosticsTestOutputs2::~ConfigDiagnosticsTestOutputs2() = default;

void ConfigDiagnosticsTestOutputs2::updateNoOfSections()
{
    // Only sections that both exist and have an output get a button, so 8 sections with 6 outputs
    // give a grid of 6.
    const int wanted = std::min(mSectionCount, mOutputCount);
    if (wanted != mButtonsInGrid) {
        // The grid hands its buttons back without a parent, or drops a filler
        // not yet run: the page keeps the buttons.
        mSectionGrid->clearButtons();
        for (KestromPushButton* button : mSectionButtons)
            if (button != nullptr && button->parent() == nullptr)
                button->setParent(mButtonStore);
        mButtonsInGrid = wanted;
        // The buttons are made the first time the grid holds them. The grid's
        // own touchable size keeps eight sections to a page; square buttons
        // would leave room for two.
        mSectionGrid->fillWhenNeeded([this, wanted] {
            for (int i = 0; i < wanted; ++i) {
                // A button is reused once it has been made, keeping its index and object name;
                // only its text is set again.
                if (mSectionButtons[i] == nullptr) {
                    mSectionButtons[i] = new KestromPushButton(i, buttonStore());
                    mSectionButtons[i]->setObjectName(QStringLiteral("m_sectionButton%1").arg(i + 1));
                }
                mSectionButtons[i]->setText(sectionText(i));
                mSectionGrid->addButton(mSectionButtons[i]);
            }
            mSectionGrid->layoutPage();
        });
    }
    // Runs whether or not the grid was rebuilt, so the existing buttons show the current states.
    updateButtonSectionStates();
}

QWidget* ConfigDiagnosticsTestOutputs2::buttonStore()
{
    // Made with the first section button: a page never tested holds none.
    if (mButtonStore == nullptr) {
        mButtonStore = new QWidget(this);
        mButtonStore->hide();
    }
    return mButtonStore;
}

QString ConfigDiagnosticsTestOutputs2::sectionText(int index) const
{
    // Gives a two-line label; for example, index 2 while on reads "#3" over "ON".
    return (mSectionStates[static_cast<size_t>(index)] != Off ? QStringLiteral("#%1\nON") : QStringLiteral("#%1\nOFF"))
        .arg(index + 1);
}

void ConfigDiagnosticsTestOutputs2::updateButtonSectionStates()
{
    // Only the buttons the grid offers are relabelled, and any that have not been made yet are
    // skipped.
    for (int i = 0; i < mButtonsInGrid; ++i)
        if (mSectionButtons[i] != nullptr)
            mSectionButtons[i]->setText(sectionText(i));
}

void ConfigDiagnosticsTestOutputs2::editSectionNumber()
{
    // The labels are brought up to date before the grid opens, so it shows each section's present
    // state.
    updateButtonSectionStates();
    mKit->openGrid(mSectionGrid, mSelected, this, &ConfigDiagnosticsTestOutputs2::commitSectionNumber);
}

void ConfigDiagnosticsTestOutputs2::commitSectionNumber(int index)
{
    // An index outside the offered buttons leaves the selection unchanged, which keeps mSelected
    // within the buttons on offer.
    if (index < 0 || index >= mButtonsInGrid)
        return;
    mSelected = index;
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs2::editSectionState()
{
    mKit->openGrid(mStateGrid, mSectionStates[static_cast<size_t>(mSelected)], this,
                   &ConfigDiagnosticsTestOutputs2::commitSectionState);
}

void ConfigDiagnosticsTestOutputs2::commitSectionState(int state)
{
    // Events use 1-based section numbers, so mSelected 0 is sent as section 1.
    const uint32_t section = static_cast<uint32_t>(mSelected) + 1;
    processEvent(state != Off ? EV_DIAG_SECTION_ON : EV_DIAG_SECTION_OFF, section);
    // Any nonzero state is recorded as On.
    mSectionStates[static_cast<size_t>(mSelected)] = state != Off ? On : Off;
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs2::setAllSections()
{
    // Each output up to mOutputCount is switched off with its own event, including outputs past
    // the section count the grid offers.
    for (int n = 1; n <= mOutputCount; ++n) {
        mSectionStates[static_cast<size_t>(n - 1)] = Off;
        processEvent(EV_DIAG_SECTION_OFF, static_cast<uint32_t>(n));
    }
    mKit->refreshValues();
}

void ConfigDiagnosticsTestOutputs2::testShown()
{
    // The grid offers the sections the machine has now, at most the slots.
    mSectionCount = datastoreGetUint16(DS_NUMBER_OF_SECTIONS);
    mOutputCount = sectionOutputCount();
    // Only the page's record is cleared here; no section event is sent.
    mSectionStates.fill(Off);
    mSelected = 0;
    // The grid is rebuilt only if the new counts change the number of buttons; otherwise only
    // their labels are refreshed.
    updateNoOfSections();
    mKit->refreshValues();
}

}  // namespace ToolsViewWidgets
