/*
 * Shows the screenshot setting on the console's second display page: one help row and a value
 * button that opens an enable/disable grid and writes the choice to DS_SCREENSHOT_ENABLED. The
 * constructor makes the grid and hands buildInside to the kit, which runs it later. retranslate
 * names the grid's two buttons once they exist. editScreenShot opens the grid on the stored
 * choice, and commitScreenShot stores the new choice and has the kit re-read the row's value text.
 * Bar presses go straight to the kit.
 */
#include "toolsviewconsoledisplay2.h"

#include "cdebug.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "enablechoice.h"
#include "guigeometry.h"
#include "settingpagekit.h"

#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {
const char* const kScreenShotIcon = ":/images/snap_shot_camera.svg";
}

ToolsViewConsoleDisplay2::ToolsViewConsoleDisplay2(QWidget* parent) : QWidget(parent)
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "Constructor");
    setObjectName(QStringLiteral("ToolsViewConsoleDisplay2"));
    // mDisable and mEnable stay null until the grid's first opening creates them; the callback
    // lets retranslate name them at that point.
    mGrid = EnableChoice::addGrid(this, "m_screenShotGrid", mDisable, mEnable, GuiGeometry::iconSize90(),
                                  [this] { retranslate(); });
    // Only registers buildInside; no rows exist after the constructor returns.
    mKit = SettingPageKit::forPage(this, &ToolsViewConsoleDisplay2::buildInside);
}

void ToolsViewConsoleDisplay2::buildInside()
{
    // All three bar buttons are shown, unlike the sound page, because this page's next button
    // leads back to the first display page.
    mKit->buttonBar()->setButtonsVisible(true, true, true);
    mKit->setNavigation<Navigation::BackNextHome>(this);
    mKit->setPlace(Place::ConsoleDisplay2);
    mKit->retranslateWith(this, &ToolsViewConsoleDisplay2::retranslate);
    // The label and help are lambdas, so tr() runs each time the kit calls them, not once here.
    mKit->addRow(0, this, &ToolsViewConsoleDisplay2::showHelp,
                 {[] { return tr("Screenshot", "setting label"); },
                  [] {
                      SettingPageKit::showHelp(
                          tr("Screenshot", "definition header"),
                          tr("Screenshot mode can be enabled to allow captures of the screen to be saved to "
                             "the USB drive.",
                             "Screenshot definition"));
                  }},
                 kScreenShotIcon);
    // The button's text comes from screenShotText each time the kit refreshes its values, so a
    // commit shows at once.
    mKit->addRowValue(0, "m_btnScreenShot", this, &ToolsViewConsoleDisplay2::editScreenShot,
                      [this] { return screenShotText(); });
    // Spare height is split 1:10 between the gap above the row and the space below it, which keeps
    // the row near the top.
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    // Sets the texts once at build time, because the page may be built long after the last
    // language change.
    mKit->retranslate();
}

ToolsViewConsoleDisplay2::~ToolsViewConsoleDisplay2()
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "Destructor");
}

void ToolsViewConsoleDisplay2::retranslate()
{
    // Before the grid's first opening there are no option buttons to name, yet the kit can already
    // call this on a language change.
    if (mDisable == nullptr)
        return;
    mDisable->setText(tr("Disable", "Screenshot small button"));
    mEnable->setText(tr("Enable", "Screenshot small button"));
}

QString ToolsViewConsoleDisplay2::screenShotText() const
{
    const QString text = datastoreGetBool(DS_SCREENSHOT_ENABLED) != 0 ? tr("Enabled", "Screenshot button")
                                                                      : tr("Disabled", "Screenshot button");
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "%s", qPrintable(text));
    return text;
}

void ToolsViewConsoleDisplay2::editScreenShot()
{
    // The stored choice starts out selected, and the chosen index comes back through
    // commitScreenShot.
    mKit->openGrid(mGrid, EnableChoice::stored(DS_SCREENSHOT_ENABLED), this,
                   &ToolsViewConsoleDisplay2::commitScreenShot);
}

void ToolsViewConsoleDisplay2::commitScreenShot(int selection)
{
    // Its change event shows or hides the main window's camera button.
    EnableChoice::store(DS_SCREENSHOT_ENABLED, selection);
    mKit->refreshValues();
}

void ToolsViewConsoleDisplay2::showHelp(int which)
{
    CDEBUG_LOG(CDebugLevel::INF, "cDefault", "which = %d", which);
    // Only row 0 exists; any other id does nothing.
    if (which == 0)
        mKit->rowHelp(which);
}

void ToolsViewConsoleDisplay2::handleButtonBarPressed(int id)
{
    // The kit turns the id into the back, next or home step set up by setNavigation in
    // buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
