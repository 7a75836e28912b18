#include "configmachinecalpressure.h"

#include "calibrationresources.h"
#include "configmachinecalpresssensormaxpressure.h"
#include "configmachinecalpresssensormaxpressure2.h"
#include "configmachinecalpresssensornopressure.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "pagemenu.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace ToolsViewWidgets {

ConfigMachineCalPressure::ConfigMachineCalPressure(QWidget* parent) : QWidget(parent)
{
    calibrationScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineCalPressure"));
    setContentsMargins(0, 0, 0, 0);

    mMenu = new PageMenu<ConfigMachineCalPressure>(this, "pressureTopPage");
    mKit = mMenu->kit();
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setPlace(Place::LiquidPressureSensor);
    mKit->retranslateWith(this, &ConfigMachineCalPressure::retranslate);

    mZeroPage = new ConfigMachineCalPressSensorNoPressure(this);
    mSpanSettingsPage = new ConfigMachineCalPressSensorMaxPressure(this);
    mSpanRunPage = new ConfigMachineCalPressSensorMaxPressure2(this);
    const int zeroIndex = mMenu->addPage(mZeroPage);
    const int spanSettingsIndex = mMenu->addPage(mSpanSettingsPage);
    mMenu->addPage(mSpanRunPage);
    mMenu->addChain(mSpanSettingsPage, mSpanRunPage);

    QWidget* top = mMenu->topPage();
    mZeroButton = new KestromPushButton(zeroIndex, top);
    mZeroButton->setObjectName(QStringLiteral("m_noPressureButton"));
    mSpanButton = new KestromPushButton(spanSettingsIndex, top);
    mSpanButton->setObjectName(QStringLiteral("m_maxPressureButton"));
    for (KestromPushButton* button : {mZeroButton, mSpanButton}) {
        button->setMinimumSize(GuiGeometry::menuButtonSize());
        connect(button, &KestromPushButton::takeAction, mMenu->stack(), &QStackedWidget::setCurrentIndex);
    }
    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mZeroButton, 0, 0);
    grid->addWidget(mSpanButton, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(15);
    retranslate();
}

QStackedWidget* ConfigMachineCalPressure::pageStack() const
{
    return mMenu->stack();
}

void ConfigMachineCalPressure::showTopPage()
{
    mMenu->showTopPage();
}

void ConfigMachineCalPressure::showNextPage()
{
    mMenu->showNextPage();
}

void ConfigMachineCalPressure::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ConfigMachineCalPressure::retranslate()
{
    mZeroButton->setText(tr("No Pressure", "button"));
    mSpanButton->setText(tr("Maximum Pressure", "button"));
}

}  // namespace ToolsViewWidgets
