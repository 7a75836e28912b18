/*
 * Builds the launcher grid of five icon buttons and turns a press into a request for the view with
 * that button's id, unless the master switch is on.
 */
#include "homeviewctrl.h"

#include "datastore.h"
#include "dscatalogue.h"
#include "flowlayout.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"

namespace {

constexpr int buttonSpacing = 10;

const char* const buttonIcons[] = {
    ":/images/working_man.svg", ":/images/settings.svg", ":/images/data_management.svg",
    ":/images/console.svg",     ":/images/extras.svg",
};

}  // namespace

HomeViewCtrl::HomeViewCtrl(QWidget* parent) : QWidget(parent), mInside(this, &HomeViewCtrl::buildButtons)
{
    setObjectName(QStringLiteral("HomeViewCtrl"));
}

void HomeViewCtrl::buildButtons()
{
    auto* layout = new FlowLayout(GuiGeometry::homeViewMargin(), buttonSpacing, buttonSpacing);
    // Ids start at 1 and follow the icon order, so working, settings, data, console and extras get
    // 1 to 5, which are GuiArbitrator's WorkingView to ToolsMenu; the home view, 0, has no button.
    int id = 1;
    for (const char* icon : buttonIcons) {
        auto* button = new KestromPushButton(id, nullptr);
        button->setObjectName(QStringLiteral("homeButton%1").arg(id));
        button->setMinimumSize(GuiGeometry::homeViewButtonSize());
        button->setSvgIcon(icon, GuiGeometry::homeViewIconSize());
        connect(button, &KestromPushButton::takeAction, this, &HomeViewCtrl::handleSelectionPressed);
        layout->addWidget(button);
        ++id;
    }
    setLayout(layout);
}

void HomeViewCtrl::handleSelectionPressed(int id)
{
    if (datastoreGetBool(DS_MASTER_SWITCH))
        return;
    emit ShowSelectedView(id);
}
