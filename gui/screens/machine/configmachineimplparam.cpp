/*
 * Builds the implement parameters menu: a top page of buttons that lead to sub-pages held in a
 * PageMenu stack. The constructor creates four sub-pages and registers them. The menu then calls
 * buildTopPage, which places buttons for three of those pages. The tip preset page is linked to
 * the reference page through addChain, and the reference page has no button on the top page.
 */
#include "configmachineimplparam.h"

#include "configmachineimplparamnozsetup.h"
#include "configmachineimplparamnozsetup2.h"
#include "configmachineimplparamregparam.h"
#include "configmachineimplparamsectwidth.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "machineresources.h"
#include "pagemenu.h"

#include <QGridLayout>

namespace ToolsViewWidgets {

ConfigMachineImplParam::ConfigMachineImplParam(QWidget* parent) : QWidget(parent)
{
    machineScreensInitResources();
    setObjectName(QStringLiteral("ConfigMachineImplParam"));
    setContentsMargins(0, 0, 0, 0);

    mMenu = new PageMenu<ConfigMachineImplParam>(this, "implParamTopPage", [this] { buildTopPage(); });

    mSections = new ConfigMachineImplParamSectWidth(this);
    mPresets = new ConfigMachineImplParamNozSetup(this);
    mReference = new ConfigMachineImplParamNozSetup2(this);
    mRegulation = new ConfigMachineImplParamRegParam(this);
    // These indexes must exist before buildTopPage runs, because the buttons are made from them.
    mSectionsIndex = mMenu->addPage(mSections);
    mPresetsIndex = mMenu->addPage(mPresets);
    mReferenceIndex = mMenu->addPage(mReference);
    mRegulationIndex = mMenu->addPage(mRegulation);
    mMenu->addChain(mPresets, mReference);
}

void ConfigMachineImplParam::buildTopPage()
{
    mKit = mMenu->kit();
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setPlace(Place::ImplementParameters);
    mKit->retranslateWith(this, &ConfigMachineImplParam::retranslate);

    mSectionsButton = mMenu->addButton(mSectionsIndex, "m_btnSectionConfiguration");
    mPresetsButton = mMenu->addButton(mPresetsIndex, "m_btnTipPresetSetup");
    mRegulationButton = mMenu->addButton(mRegulationIndex, "m_btnRegulationParameters");

    // Row 1 stays empty.
    QGridLayout* grid = mKit->rowGrid();
    // Two buttons go in grid row 0 and Regulation goes in row 2. Row 1 keeps the height of one
    // menu button, so it shows as a gap.
    grid->addWidget(mSectionsButton, 0, 0);
    grid->addWidget(mPresetsButton, 0, 1);
    grid->addWidget(mRegulationButton, 2, 0);
    grid->setRowMinimumHeight(1, GuiGeometry::menuButtonSize().height());
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    // retranslate sets text on the buttons created above, so it must not run before this point.
    retranslate();
}

QStackedWidget* ConfigMachineImplParam::stack() const
{
    return mMenu->stack();
}

void ConfigMachineImplParam::showTopPage()
{
    mMenu->showTopPage();
}

void ConfigMachineImplParam::showNextPage()
{
    mMenu->showNextPage();
}

void ConfigMachineImplParam::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ConfigMachineImplParam::retranslate()
{
    mSectionsButton->setText(tr("Section Configuration", "button"));
    mPresetsButton->setText(tr("Tip Preset Setup", "button"));
    mRegulationButton->setText(tr("Regulation Parameters", "button"));
}

}  // namespace ToolsViewWidgets
