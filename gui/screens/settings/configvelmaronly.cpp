/*
 * A service settings page of four fixed rows, laid out from the kRows table: two flags that a
 * button toggles, a count of physical section switches edited on a keypad limited to 3 through 9,
 * and a 13-section flag. The kit runs buildInside lazily. Each value button keeps a closure over
 * rowValue that reads the datastore whenever the kit refreshes values, so every action ends by
 * refreshing. A change to the switch count or to the 13-section flag posts
 * EV_PHYS_SWITCHES_CHANGED to the periodic owner. The 13-section button is enabled only while the
 * count reaches nine, and lowering the count clears that flag.
 */
#include "configvelmaronly.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "eventqueue.h"
#include "guigeometry.h"
#include "settingpagekit.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// The console's hardware has 3 to 9 physical section switches; 13 section
// outputs need all nine.
constexpr int kFewestSwitches = 3;
// Both the keypad's ceiling and the count that 13 sections need, so only the highest count the
// keypad allows enables the 13-section row.
constexpr int kMostSwitches = 9;

// What a row says: its label, its help's title and text, and the flag that
// its button toggles (none for the switch count).
struct RowText {
    const char* label;
    const char* helpTitle;
    const char* help;
    const char* valueName;
    // Zero on the switch-count row is never read, because rowValue answers that row from the count
    // instead of a flag.
    uint32_t flag;
};

// Indexed by the Row enum, so the order of entries must follow PrintoutRow, CanMessageRow,
// SwitchesRow, ThirteenSectionsRow; buildInside and rowValue both index it by row.
const RowText kRows[ConfigVelmarOnly::RowCount] = {
    {"Comport printout", "Comport printout",
     "Enabling this and regulation and flow specific information is send out on the console comport. This is used "
     "for setting up the Quorin together with the Pulsano system. This setting is for Velmar eyes only.",
     "m_btnComportPrintout", DS_FLOW_PRINTOUT_ENABLED},
    {"CAN message emit", "CAN flow message emit",
     "Enabling this and the Quorin will emit flow specific CAN messages. This is used for setting up the Quorin "
     "together with the Pulsano system. This setting is for Velmar eyes only.",
     "m_btnCanMessageEmit", DS_CAN_FLOW_MESSAGES_ENABLED},
    {"Physical sec. switches", "No of physical switches",
     "This is the number of physical section switches mounted on the HW. This value needs to reflect the HW of the "
     "device. This setting is for Velmar eyes only.",
     "m_btnPhysSectionSwitches", 0},
    {"HW support 13 sections", "HW supports 13 sections",
     "Should be enabled if this Quorin HW supports 13 section outputs. This is only possible on a 9 physical switch "
     "Quorin device with no 'Fill flow input/output' or 'Tank level input'.",
     "m_btn13Sections", DS_HW_13_SECTIONS},
};

bool thirteenSectionsPossible()
{
    // Uses >= rather than ==, so a stored count above nine also passes; counts entered through
    // this page stop at nine.
    return datastoreGetUint8(DS_PHYS_SECTION_SWITCHES) >= kMostSwitches;
}

QString rowValue(int row)
{
    // The count in the locale's number format, e.g. 9 shows as "9".
    if (row == ConfigVelmarOnly::SwitchesRow)
        return QStringLiteral("%L1").arg(datastoreGetUint8(DS_PHYS_SECTION_SWITCHES));
    // Fixed Latin-1 words, not passed through tr, like the rest of this page.
    return QString::fromLatin1(datastoreGetBool(kRows[row].flag) ? "Yes" : "No");
}

}  // namespace

ConfigVelmarOnly::ConfigVelmarOnly(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigVelmarOnly"));
    mKeypad = SettingPageKit::addKeypad(this);
    // The keypad is made at construction; the rows wait for buildInside, which the kit runs at the
    // first show or when an action needs the inside.
    mKit = SettingPageKit::forPage(this, &ConfigVelmarOnly::buildInside);
}

void ConfigVelmarOnly::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::MakerService);
    // Registered as the page's retranslate step. The mKit->retranslate() at the end of the build
    // is what first sets the 13-section button's enabled state, so mThirteenSectionsValue has to
    // be assigned before that call.
    mKit->retranslateWith(this, &ConfigVelmarOnly::refreshThirteenSectionsState);

    for (int row = 0; row < RowCount; ++row) {
        const RowText& text = kRows[row];
        // The lambdas copy the RowText, whose pointers lead to static string literals, so they
        // stay valid for as long as the page lives.
        KestromPushButton* label = mKit->addRow(row, this, &ConfigVelmarOnly::showHelp,
                                                {[text] { return QString::fromLatin1(text.label); },
                                                 [text] {
                                                     SettingPageKit::showHelp(QString::fromLatin1(text.helpTitle),
                                                                              QString::fromLatin1(text.help));
                                                 }});
        if (row == SwitchesRow)
            label->alignLeft(false);
        // The value button is named from the table, e.g. "m_btnPhysSectionSwitches" for the count
        // row.
        KestromPushButton* value = mKit->addValueButton(row, text.valueName);
        value->setMinimumSize(GuiGeometry::menuButtonSize());
        mKit->rowGrid()->setAlignment(value, Qt::AlignRight);
        // Only the count row opens a keypad; the three flag rows share togglePresenceState, which
        // tells them apart by row.
        if (row == SwitchesRow)
            connect(value, &KestromPushButton::takeAction, this, &ConfigVelmarOnly::editNoOfPhysSectionsValue);
        else
            connect(value, &KestromPushButton::takeAction, this, &ConfigVelmarOnly::togglePresenceState);
        // The closure is evaluated again on every refreshValues, so the text always follows the
        // datastore at that moment.
        mKit->keepValue(value, [row] { return rowValue(row); });
        if (row == ThirteenSectionsRow)
            mThirteenSectionsValue = value;
    }

    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

void ConfigVelmarOnly::refreshThirteenSectionsState()
{
    // Only the enabled state changes; a flag already set stays set here.
    // commitNoOfPhysSectionsValue is what clears it.
    mThirteenSectionsValue->setEnabled(thirteenSectionsPossible());
}

void ConfigVelmarOnly::togglePresenceState(int row)
{
    // Any other row, such as SwitchesRow, changes nothing and only redraws the values.
    switch (row) {
    case PrintoutRow:
        // The serial port follows at the next start of the program.
        datastoreToggleItem(DS_FLOW_PRINTOUT_ENABLED);
        break;
    case CanMessageRow:
        datastoreToggleItem(DS_CAN_FLOW_MESSAGES_ENABLED);
        break;
    case ThirteenSectionsRow:
        datastoreToggleItem(DS_HW_13_SECTIONS);
        // The core keeps it in the section-switch file.
        eventPost(EV_OWNER_PERIODIC, EV_PHYS_SWITCHES_CHANGED, 0);
        break;
    default:
        break;
    }
    // Redraws every row's value, not only the one that was toggled.
    mKit->refreshValues();
}

void ConfigVelmarOnly::editNoOfPhysSectionsValue()
{
    KeypadSetting setting;
    // The stored count seeds the keypad, so it opens on the value in force.
    setting.value = datastoreGetUint8(DS_PHYS_SECTION_SWITCHES);
    // The item's own limits run to 255; the hardware has at most nine.
    setting.minimum = kFewestSwitches;
    setting.maximum = kMostSwitches;
    setting.decimals = 0;
    setting.title = QStringLiteral("Physical section switches");
    // The keypad calls commitNoOfPhysSectionsValue with the value the operator accepts.
    mKit->openKeypad(mKeypad, setting, this, &ConfigVelmarOnly::commitNoOfPhysSectionsValue);
}

void ConfigVelmarOnly::commitNoOfPhysSectionsValue(double value)
{
    // The double is truncated and masked to one byte, e.g. 7.0 becomes 7; the keypad's limits keep
    // it between 3 and 9.
    datastoreSetUint8(DS_PHYS_SECTION_SWITCHES, static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF));
    // Going from 9 to 8 clears the 13-section flag. Going back up to 9 leaves it off until the
    // operator toggles it again.
    if (!thirteenSectionsPossible())
        datastoreSetBool(DS_HW_13_SECTIONS, 0);
    // Posted on every commit, also when the operator accepts the count already stored.
    eventPost(EV_OWNER_PERIODIC, EV_PHYS_SWITCHES_CHANGED, 0);
    mKit->refreshValues();
    // Runs after the values, so the button's enabled state matches the new count.
    refreshThirteenSectionsState();
}

void ConfigVelmarOnly::showHelp(int row)
{
    // The page's labels are its only help.
    if (row >= 0 && row < RowCount)
        mKit->rowHelp(row);
}

void ConfigVelmarOnly::handleButtonBarPressed(int id)
{
    // Passes the button-bar id to the kit, which acts on it.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
