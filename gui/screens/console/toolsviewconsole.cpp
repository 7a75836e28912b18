/*
 * The console menu hands its page stack to a PageMenu: the five pages are added at construction,
 * and the top page is built only when first shown. Button bar presses and next or top requests are
 * forwarded to the menu. The two display pages are chained, so the next request moves between
 * them.
 */
#include "toolsviewconsole.h"

#include "cdebug.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"
#include "toolsviewconsoleabout.h"
#include "toolsviewconsoleculture.h"
#include "toolsviewconsoledisplay.h"
#include "toolsviewconsoledisplay2.h"
#include "toolsviewconsolesound.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace ToolsViewWidgets {

ToolsViewConsole::ToolsViewConsole(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolsViewConsole"));
    setContentsMargins(0, 0, 0, 0);
    // Only home on the top page: the menu has no way back but home.
    mMenu = new PageMenu<ToolsViewConsole>(this, "m_consoleTopPage", [this] { buildTopPage(); });

    mDisplay = new ToolsViewConsoleDisplay(this);
    mDisplay2 = new ToolsViewConsoleDisplay2(this);
    mCulture = new ToolsViewConsoleCulture(this);
    mSound = new ToolsViewConsoleSound(this);
    mAbout = new ToolsViewConsoleAbout(this);
    // Pages are indexed in the order they are added; Display2 gets no top-page button and is
    // reached only through the chain from Display.
    mDisplayIndex = mMenu->addPage(mDisplay);
    mDisplay2Index = mMenu->addPage(mDisplay2);
    mCultureIndex = mMenu->addPage(mCulture);
    mAboutIndex = mMenu->addPage(mAbout);
    mSoundIndex = mMenu->addPage(mSound);
    mMenu->addChain(mDisplay, mDisplay2);
}

void ToolsViewConsole::buildTopPage()
{
    mKit = mMenu->kit();
    mKit->setPlace(Place::ConsoleMenu);
    // retranslate dereferences the four buttons, so it is tied to the kit only here, inside
    // buildTopPage.
    mKit->retranslateWith(this, &ToolsViewConsole::retranslate);

    mDisplayButton = mMenu->addButton(mDisplayIndex, "m_btnDisplay");
    mCultureButton = mMenu->addButton(mCultureIndex, "m_btnCultural");
    mSoundButton = mMenu->addButton(mSoundIndex, "m_btnSound");
    mAboutButton = mMenu->addButton(mAboutIndex, "m_btnAbout");
    // The Fixed policy keeps each button at its size hint instead of growing with the grid.
    for (KestromPushButton* button : {mDisplayButton, mCultureButton, mSoundButton, mAboutButton})
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    QGridLayout* grid = mKit->rowGrid();
    // Display and Cultural share row 0; Sound and About take rows 1 and 2 alone.
    grid->addWidget(mDisplayButton, 0, 0, Qt::AlignLeft);
    grid->addWidget(mCultureButton, 0, 1, Qt::AlignLeft);
    grid->addWidget(mSoundButton, 1, 0, Qt::AlignLeft);
    grid->addWidget(mAboutButton, 2, 0, Qt::AlignLeft);
    // The buttons keep their size side by side; the room left stays right of them.
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    // The first texts, now that the buttons exist.
    retranslate();
}

ToolsViewConsole::~ToolsViewConsole() = default;

void ToolsViewConsole::retranslate()
{
    mDisplayButton->setText(tr("Display", "button"));
    mCultureButton->setText(tr("Cultural", "button"));
    mSoundButton->setText(tr("Sound", "button"));
    mAboutButton->setText(tr("About", "button"));
}

QStackedWidget* ToolsViewConsole::pageStack() const
{
    return mMenu->stack();
}

void ToolsViewConsole::showTopPage()
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "top page");
    mMenu->showTopPage();
}

void ToolsViewConsole::showNextPage()
{
    // Logs the current stack index next to the two display indices before moving.
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "index = %d, %d, %d", pageStack()->currentIndex(), mDisplayIndex,
               mDisplay2Index);
    // The next button toggles between the two display pages.
    mMenu->showNextPage();
}

void ToolsViewConsole::handleButtonBarPressed(int id)
{
    CDEBUG_LOG(CDebugLevel::DEB, "cDefault", "id = %d", id);
    mMenu->barPressed(id);
}

}  // namespace ToolsViewWidgets
