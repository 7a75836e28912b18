/*
 * Builds the machine settings menu. The constructor makes every sub-page once and registers each
 * with the page menu, which hands back the index that its top-page button is later bound to. The
 * top page itself is built by buildTopPage only when the menu asks for it. The public slots pass
 * page showing, next and button bar presses straight on to the menu.
 */
#include "toolsviewconfigmachine.h"

#include "configmachinealarms.h"
#include "configmachinecalibrations.h"
#include "configmachineimplparam.h"
#include "machineresources.h"
#include "pagemenu.h"
#include "toolsviewconfigfilling.h"
#include "toolsviewconfigfilling2.h"
#include "toolsviewconfigoperation.h"

#include <QGridLayout>

namespace ToolsViewWidgets {

ToolsViewConfigMachine::ToolsViewConfigMachine(QWidget* parent) : QWidget(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ToolsViewConfigMachine"));
    setContentsMargins(0, 0, 0, 0);

    // The menu runs the lambda to build the top page. Until it has run, the button fields stay
    // null, so retranslate must not be called before it.
    mMenu = new PageMenu<ToolsViewConfigMachine>(this, "machineTopPage", [this] { buildTopPage(); });

    // The menu's own filling pair, with its way home.
    mFilling = new ToolsViewConfigFilling(this, true);
    mFilling2 = new ToolsViewConfigFilling2(this, true);
    mOperation = new ToolsViewConfigOperation(this);
    mImplParam = new ConfigMachineImplParam(this);
    mCalibrations = new ConfigMachineCalibrations(this);
    mAlarms = new ConfigMachineAlarms(this);
    // The indexes returned here are what buildTopPage binds each button to. Filling page 2 gets an
    // index but no button.
    mFillingIndex = mMenu->addPage(mFilling);
    mFilling2Index = mMenu->addPage(mFilling2);
    mOperationIndex = mMenu->addPage(mOperation);
    mImplParamIndex = mMenu->addPage(mImplParam);
    mCalibrationsIndex = mMenu->addPage(mCalibrations);
    mAlarmsIndex = mMenu->addPage(mAlarms);
    // Chains the two filling pages, so that next on one of them leads to the other.
    mMenu->addChain(mFilling, mFilling2);
}

void ToolsViewConfigMachine::buildTopPage()
{
    mKit = mMenu->kit();
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setPlace(Place::Machine);
    mKit->retranslateWith(this, &ToolsViewConfigMachine::retranslate);

    // The automatic filling page has no button: the filling page's next leads there.
    mFillingButton = mMenu->addButton(mFillingIndex, "m_fillingButton");
    mOperationButton = mMenu->addButton(mOperationIndex, "m_operationButton");
    mImplParamButton = mMenu->addButton(mImplParamIndex, "m_implParamButton");
    mCalibrationsButton = mMenu->addButton(mCalibrationsIndex, "m_calibrationsButton");
    mAlarmsButton = mMenu->addButton(mAlarmsIndex, "m_alarmsButton");

    // Two columns of equal stretch. Alarms sits alone in the left column of the third row.
    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mFillingButton, 0, 0);
    grid->addWidget(mOperationButton, 0, 1);
    grid->addWidget(mImplParamButton, 1, 0);
    grid->addWidget(mCalibrationsButton, 1, 1);
    grid->addWidget(mAlarmsButton, 2, 0);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(5);
    // The texts are set here because the buttons exist only from now on. Later language changes
    // reach retranslate through retranslateWith.
    retranslate();
}

QStackedWidget* ToolsViewConfigMachine::pageStack() const
{
    return mMenu->stack();
}

void ToolsViewConfigMachine::showTopPage()
{
    mMenu->showTopPage();
}

void ToolsViewConfigMachine::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ToolsViewConfigMachine::showNextPage()
{
    mMenu->showNextPage();
}

void ToolsViewConfigMachine::retranslate()
{
    mFillingButton->setText(tr("Filling", "button"));
    mOperationButton->setText(tr("Operation", "button"));
    mImplParamButton->setText(tr("Implement Parameters", "button"));
    mCalibrationsButton->setText(tr("Calibrations", "button"));
    mAlarmsButton->setText(tr("Alarms", "button"));
}

}  // namespace ToolsViewWidgets
