/*
 * Shows the key-beep setting on the console's sound page: one row whose value button opens an
 * enable/disable grid and writes the choice to DS_KEY_BEEP. The grid is made in the constructor,
 * and the rows are made later, when the kit runs buildInside. The grid's option texts follow the
 * language only after the grid's first opening has created them. Editing opens the grid on the
 * stored choice, and the commit stores it and refreshes the row's value text.
 */
#include "toolsviewconsolesound.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "enablechoice.h"
#include "guigeometry.h"
#include "settingpagekit.h"

#include <QVBoxLayout>
#include <QIcon>

namespace ToolsViewWidgets {

ToolsViewConsoleSound::ToolsViewConsoleSound(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolsViewConsoleSound"));
    mGrid = EnableChoice::addGrid(this, "m_keyBeepGrid", mDisable, mEnable, GuiGeometry::iconSize90(),
                                  [this] { retranslate(); });
    mKit = SettingPageKit::forPage(this, &ToolsViewConsoleSound::buildInside);
}

void ToolsViewConsoleSound::buildInside()
{
    // The middle (next) bar button is hidden because this page has no following page.
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::ConsoleSound);
    mKit->retranslateWith(this, &ToolsViewConsoleSound::retranslate);
    KestromPushButton* label =
        mKit->addRow(0, this, &ToolsViewConsoleSound::showHelp,
                     {[] { return tr("Key Beep", "setting label"); },
                      [] {
                          SettingPageKit::showHelp(
                              tr("Key Beep", "definition header"),
                              tr("Enable or disable sound for each screen option selection. Alarm beeps are not "
                                 "affected by this setting.",
                                 "Key Beep definition"));
                      }});
    // Removes any icon the kit put on the label, so the row shows text only.
    label->setIcon(QIcon());
    mKit->addRowValue(0, "m_btnKeyBeep", this, &ToolsViewConsoleSound::editKeyBeep, [] {
        // Read again on every refresh of the kit's values, so the text follows both commits and
        // language changes.
        return datastoreGetBool(DS_KEY_BEEP) ? tr("Enabled", "button") : tr("Disabled", "button");
    });
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    mKit->retranslate();
}

void ToolsViewConsoleSound::retranslate()
{
    // Without this check, a language change before the grid's first opening would write to null
    // buttons.
    if (mDisable == nullptr)
        return;
    mDisable->setText(tr("Disable", "small button"));
    mEnable->setText(tr("Enable", "small button"));
}

void ToolsViewConsoleSound::editKeyBeep()
{
    // commitKeyBeep receives the index the operator picks in the grid.
    mKit->openGrid(mGrid, EnableChoice::stored(DS_KEY_BEEP), this, &ToolsViewConsoleSound::commitKeyBeep);
}

void ToolsViewConsoleSound::commitKeyBeep(int selection)
{
    EnableChoice::store(DS_KEY_BEEP, selection);
    mKit->refreshValues();
}

void ToolsViewConsoleSound::showHelp(int which)
{
    // Only row 0 has help; other ids are ignored.
    if (which == 0)
        mKit->rowHelp(which);
}

void ToolsViewConsoleSound::handleButtonBarPressed(int id)
{
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
