/*
 * Shows three valve settings as rows of a setting page, each a choice of two options. A row's
 * value button shows the stored choice and opens a two-option grid. Committing a choice sends the
 * row's command with the option id and then refreshes the values. Each row's choice is read from a
 * boolean store item, where nonzero means option 1. The per-row edit and commit slots all pass
 * through editChoice and commitChoice, which index the shared row tables by row number.
 */
#include "configoemvalvesetup.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "eventids.h"
#include "guigeometry.h"
#include "processevent.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

// These row numbers index kItems, kCommands, mGrids, mOptions and mValues and also serve as help
// ids, so the table orders must follow this enum.
enum Row { RegValveTypeRow = 0, SectionValveTypeRow = 1, SectionValveBehaviorRow = 2 };

// The store item each row reads, in Row order.
const uint32_t kItems[] = {DS_REG_VALVE_TYPE, DS_SECTION_VALVE_TYPE, DS_SECTION_VALVE_BEHAVIOR};
// The command each row sends on commit, in Row order; the page only reads the item back and never
// writes the store itself.
const uint32_t kCommands[] = {EV_SET_REG_VALVE_TYPE, EV_SET_SECTION_VALVE_TYPE, EV_SET_SECTION_VALVE_BEHAVIOR};

// Any nonzero stored value selects option 1 (Bypass, 3-way or Follow Master); zero selects option
// 0.
int storedChoice(int row)
{
    return datastoreGetBool(kItems[row]) != 0 ? 1 : 0;
}

}  // namespace

ConfigOemValveSetup::ConfigOemValveSetup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigOemValveSetup"));
    // Rarely opened: each grid makes its options when it first opens, in the language of that moment.
    for (int row = RegValveTypeRow; row <= SectionValveBehaviorRow; ++row) {
        mGrids[row] = SettingPageKit::addGrid(this);
        // The row is captured by value, so each grid fills only its own pair; option ids 0 and 1
        // are the same indexes storedChoice returns and commitChoice sends.
        mGrids[row]->fillWhenNeeded([this, row] {
            for (int option = 0; option < 2; ++option) {
                mOptions[row][option] = SettingPageKit::addOption(mGrids[row], option);
                mOptions[row][option]->setMinimumSize(GuiGeometry::iconSize90());
            }
            SettingPageKit::layOutOptions(mGrids[row]);
            // The options are new and still without text; retranslate now reaches them because
            // they are no longer null.
            retranslate();
        });
    }
    // Every other member function goes through mKit, which is set here.
    mKit = SettingPageKit::forPage(this, &ConfigOemValveSetup::buildInside);
}

void ConfigOemValveSetup::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackHome>(this);
    mKit->setPlace(Place::ValveSetup);
    mKit->retranslateWith(this, &ConfigOemValveSetup::retranslate);
    // The label and help texts are lambdas, so tr runs each time they are shown and follows the
    // current language.
    const RowDescription rows[RowCount] = {
        {[] { return tr("Regulation Valve Type", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Regulation Valve Type", "definition header"),
                 tr("Sets the valve type to either \"Throttle\" or \"Bypass\".", "Regulation Valve Type definition"));
         }},
        {[] { return tr("Section Valve Type", "setting label"); },
         [] {
             SettingPageKit::showHelp(
                 tr("Section Valve Type", "definition header"),
                 tr("Sets the valve type to either \"2-way\" or \"3-way\". Available only in Sprayer Mode.",
                    "Section Valve Type definition"));
         }},
        {[] { return tr("Section Valve Behavior", "setting label"); },
         [] {
             SettingPageKit::showHelp(tr("Section Valve Behavior", "definition header"),
                                      tr("Sets the valve to either \"Independent\" or \"Follow Master\".",
                                         "Section Valve Behavior definition"));
         }},
    };
    // The edit slots in Row order, handed to each row's value button.
    const Edit edits[RowCount] = {&ConfigOemValveSetup::editRegValveType, &ConfigOemValveSetup::editSectionValveType,
                                  &ConfigOemValveSetup::editSectionValveBehavior};
    // These are the value buttons' object names, in Row order; they are static because they are
    // plain string literals kept for every build.
    static const char* const kNames[] = {"m_btnRegValveTypeValue", "m_btnSectionValveTypeValue",
                                         "m_btnSectionValveBehaviorValue"};
    for (int row = RegValveTypeRow; row <= SectionValveBehaviorRow; ++row) {
        mKit->addRow(row, this, &ConfigOemValveSetup::showHelp, rows[row]);
        // The text lambda reads the store each time it runs, so refreshValues after a commit shows
        // the new choice.
        mValues[row] = mKit->addRowValue(row, kNames[row], this, edits[row], [this, row] { return choiceText(row); });
    }
    mKit->column()->insertStretch(1, 2);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

ConfigOemValveSetup::~ConfigOemValveSetup() = default;

void ConfigOemValveSetup::retranslate()
{
    // These grid texts use other translation contexts than choiceText, so the same word may be
    // translated differently on a small button and on the value button.
    const QString options[RowCount][2] = {
        {tr("Throttle", "Regulation Valve Type small button"), tr("Bypass", "Regulation Valve Type small button")},
        {tr("2-way", "Section Valve Type small button"), tr("3-way", "Section Valve Type small button")},
        {tr("Independent", "Section Valve Behavior small button"),
         tr("Follow Master", "Section Valve Behavior small button")},
    };
    for (int row = RegValveTypeRow; row <= SectionValveBehaviorRow; ++row)
        for (int option = 0; option < 2; ++option)
            if (mOptions[row][option] != nullptr)
                mOptions[row][option]->setText(options[row][option]);
}

QString ConfigOemValveSetup::choiceText(int row) const
{
    const QString choices[RowCount][2] = {
        {tr("Throttle", "Regulation Valve Type button"), tr("Bypass", "Regulation Valve Type button")},
        {tr("2-way", "Section Valve Type button"), tr("3-way", "Section Valve Type button")},
        {tr("Independent", "Section Valve Behavior button"), tr("Follow Master", "Section Valve Behavior button")},
    };
    // Example: if the section valve type row has a nonzero stored value, this returns "3-way".
    return choices[row][storedChoice(row)];
}

void ConfigOemValveSetup::editChoice(int row, void (ConfigOemValveSetup::*commit)(int))
{
    // The grid opens with the stored option preselected; the commit slot receives the id that was
    // chosen.
    mKit->openGrid(mGrids[row], storedChoice(row), this, commit);
}

void ConfigOemValveSetup::commitChoice(int row, int id)
{
    // The id (0 or 1) goes to the core as the command argument, and refreshValues then rereads the
    // store through the value lambdas.
    processEvent(kCommands[row], static_cast<uint32_t>(id));
    mKit->refreshValues();
}

// There is one slot per row because the kit takes a member pointer without a row argument.
void ConfigOemValveSetup::editRegValveType()
{
    editChoice(RegValveTypeRow, &ConfigOemValveSetup::commitRegValveType);
}

void ConfigOemValveSetup::commitRegValveType(int id)
{
    commitChoice(RegValveTypeRow, id);
}

void ConfigOemValveSetup::editSectionValveType()
{
    editChoice(SectionValveTypeRow, &ConfigOemValveSetup::commitSectionValveType);
}

void ConfigOemValveSetup::commitSectionValveType(int id)
{
    commitChoice(SectionValveTypeRow, id);
}

void ConfigOemValveSetup::editSectionValveBehavior()
{
    editChoice(SectionValveBehaviorRow, &ConfigOemValveSetup::commitSectionValveBehavior);
}

void ConfigOemValveSetup::commitSectionValveBehavior(int id)
{
    commitChoice(SectionValveBehaviorRow, id);
}

void ConfigOemValveSetup::showHelp(int id)
{
    // The id is the row number given to addRow, which runs that row's help lambda.
    mKit->rowHelp(id);
}

void ConfigOemValveSetup::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
