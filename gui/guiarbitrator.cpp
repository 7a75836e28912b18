/*
 * Keeps the console's eight top-level views in one page stack and switches between them when the
 * views signal. The constructor builds each view once, connects each view's request signal to a
 * slot here, adds the views in the order of the View enum so that stack index and enum value
 * agree, and opens on the working screen. Showing the home view or the working screen also writes
 * DS_PAGE_MODE before the stack switches; the filling pages and the menus leave that value
 * unchanged.
 */
#include "guiarbitrator.h"

#include "alarmpopuplistener.h"
#include "coverlaymanager.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "guigeometry.h"
#include "homeviewctrl.h"
#include "pagestack.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigfilling2.h"
#include "toolsviewconfiguration.h"
#include "toolsviewconsole.h"
#include "toolsviewdata.h"
#include "toolsviewmisc.h"
#include "workingviewctrl.h"

#include <QStackedWidget>
#include <QVariant>
#include <QVBoxLayout>

namespace {
// DS_PAGE_MODE values the arbitrator writes.
constexpr uint16_t pageModeWorking = 0;
constexpr uint16_t pageModeHome = 4;
}  // namespace

GuiArbitrator::GuiArbitrator(QWidget* parent) : QWidget(parent)
{
    using namespace ToolsViewWidgets;
    setContentsMargins(0, 0, 0, 0);
    setProperty("hasBackground", true);
    // Covers the whole panel from its top-left corner, whatever the parent's layout does.
    move(0, 0);
    resize(GuiGeometry::screenWidth(), GuiGeometry::screenHeight());

    workingView = new WorkingViewCtrl(this);
    fillingPage1 = new ToolsViewConfigFilling(this, false);
    fillingPage2 = new ToolsViewConfigFilling2(this, false);
    homeView = new HomeViewCtrl(this);
    // The four menus are created without a parent; addWidget below makes the stack their parent,
    // so they live as long as the arbitrator.
    settingsMenu = new ToolsViewConfiguration;
    dataMenu = new ToolsViewData;
    consoleMenu = new ToolsViewConsole;
    toolsMenu = new ToolsViewMisc;

    connect(workingView, &WorkingViewCtrl::ShowHomeView, this, &GuiArbitrator::showHomeView);
    connect(workingView, &WorkingViewCtrl::ShowFillingView, this, &GuiArbitrator::showFillingView);
    connect(fillingPage1, &ToolsViewConfigFilling::goBack, this, &GuiArbitrator::showWorkView);
    connect(fillingPage1, &ToolsViewConfigFilling::nextPage, this, &GuiArbitrator::showNextPage);
    connect(fillingPage2, &ToolsViewConfigFilling2::goBack, this, &GuiArbitrator::showWorkView);
    connect(fillingPage2, &ToolsViewConfigFilling2::nextPage, this, &GuiArbitrator::showNextPage);
    connect(settingsMenu, &ToolsViewConfiguration::ShowHomeView, this, &GuiArbitrator::showHomeView);
    connect(dataMenu, &ToolsViewData::ShowHomeView, this, &GuiArbitrator::showHomeView);
    connect(consoleMenu, &ToolsViewConsole::ShowHomeView, this, &GuiArbitrator::showHomeView);
    connect(toolsMenu, &ToolsViewMisc::ShowHomeView, this, &GuiArbitrator::showHomeView);
    connect(homeView, &HomeViewCtrl::ShowSelectedView, this, &GuiArbitrator::showSelectedPage);

    // The addWidget order must follow the View enum, because showHomeView, showWorkView and
    // showSelectedPage switch by enum value, and the home view's button ids are those same values.
    viewStack = new PageStack;
    viewStack->addWidget(homeView);
    viewStack->addWidget(workingView);
    viewStack->addWidget(settingsMenu);
    viewStack->addWidget(dataMenu);
    viewStack->addWidget(consoleMenu);
    viewStack->addWidget(toolsMenu);
    // The filling pages' indices are kept from addWidget, and showFillingView and showNextPage
    // compare against these stored values.
    fillingPage1Index = viewStack->addWidget(fillingPage1);
    fillingPage2Index = viewStack->addWidget(fillingPage2);
    viewStack->setContentsMargins(0, 0, 0, 0);
    viewStack->setCurrentIndex(WorkingView);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewStack);
    setLayout(layout);

    // The overlay area is the arbitrator's parent, not the arbitrator itself; with no parent the
    // manager is still created but gets no area size.
    QWidget* overlayArea = parentWidget();
    COverlayManager::createInstance(overlayArea);
    if (overlayArea != nullptr)
        COverlayManager::instance()->setArea(overlayArea->width(), overlayArea->height());
    KSMPopupListener::PopupListener::instance();
}

int GuiArbitrator::currentIndex() const
{
    return viewStack->currentIndex();
}

QWidget* GuiArbitrator::view(int index) const
{
    return viewStack->widget(index);
}

void GuiArbitrator::showHomeView()
{
    datastoreSetUint16(DS_PAGE_MODE, pageModeHome);
    viewStack->setCurrentIndex(HomeView);
}

void GuiArbitrator::showWorkView()
{
    datastoreSetUint16(DS_PAGE_MODE, pageModeWorking);
    viewStack->setCurrentIndex(WorkingView);
}

void GuiArbitrator::showFillingView()
{
    viewStack->setCurrentIndex(fillingPage1Index);
}

void GuiArbitrator::showSelectedPage(int id)
{
    // Only the working screen changes DS_PAGE_MODE here, so a menu picked from the home view keeps
    // the value that showHomeView wrote.
    if (id == WorkingView)
        datastoreSetUint16(DS_PAGE_MODE, pageModeWorking);
    viewStack->setCurrentIndex(id);
}

void GuiArbitrator::showNextPage()
{
    const int index = viewStack->currentIndex();
    // Toggles between the two filling pages, so index 6 goes to 7 and 7 goes back to 6; from any
    // other page it does nothing.
    if (index == fillingPage1Index)
        viewStack->setCurrentIndex(fillingPage2Index);
    else if (index == fillingPage2Index)
        viewStack->setCurrentIndex(fillingPage1Index);
}
