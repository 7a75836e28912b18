/*
 * Builds the tools menu around a PageMenu. The converter is added as a page of the menu's stack at
 * construction, while the top page's calculator and converter buttons are made only when that page
 * is first built. The calculator is a parentless window made with the menu and deleted with it;
 * showCalculator sizes it, shows it and centres it over this widget's window on each opening.
 */
#include "toolsviewmisc.h"

#include "calculatorwidget.h"
#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "miscunitsconverter.h"
#include "pagemenu.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace ToolsViewWidgets {

// The calculator has no title, no Done key and no parent, so the destructor deletes it.
ToolsViewMisc::ToolsViewMisc(QWidget* parent) : QWidget(parent), mCalculator(new CalculatorWidget(QString(), false))
{
    setObjectName(QStringLiteral("ToolsViewMisc"));
    setContentsMargins(0, 0, 0, 0);

    mMenu = new PageMenu<ToolsViewMisc>(this, "toolsTopPage", [this] { buildTopPage(); });

    mConverter = new MiscUnitsConverter(this);
    mConverterIndex = mMenu->addPage(mConverter);
}

void ToolsViewMisc::buildTopPage()
{
    mKit = mMenu->kit();
    mKit->setPlace(Place::Tools);
    mKit->retranslateWith(this, &ToolsViewMisc::retranslate);

    QWidget* top = mMenu->topPage();
    mCalculatorButton = new KestromPushButton(top);
    mCalculatorButton->setObjectName(QStringLiteral("m_calculatorButton"));
    mCalculatorButton->setMinimumSize(GuiGeometry::menuButtonSize());
    connect(mCalculatorButton, &KestromPushButton::takeAction, this, &ToolsViewMisc::showCalculator);
    // The button is made with the converter's page index, and its takeAction goes straight to the
    // stack's setCurrentIndex.
    mConverterButton = new KestromPushButton(mConverterIndex, top);
    mConverterButton->setObjectName(QStringLiteral("m_converterButton"));
    mConverterButton->setMinimumSize(GuiGeometry::menuButtonSize());
    connect(mConverterButton, &KestromPushButton::takeAction, mMenu->stack(), &QStackedWidget::setCurrentIndex);

    QGridLayout* grid = mKit->rowGrid();
    grid->addWidget(mCalculatorButton, 0, 0);
    grid->addWidget(mConverterButton, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addStretch(10);
    retranslate();
}

ToolsViewMisc::~ToolsViewMisc()
{
    // A window of its own: no parent deletes it.
    delete mCalculator;
}

QStackedWidget* ToolsViewMisc::pageStack() const
{
    return mMenu->stack();
}

void ToolsViewMisc::showTopPage()
{
    mMenu->showTopPage();
}

void ToolsViewMisc::handleButtonBarPressed(int id)
{
    mMenu->barPressed(id);
}

void ToolsViewMisc::showCalculator()
{
    const QSize size = GuiGeometry::popupOffset();
    mCalculator->resize(size);
    mCalculator->show();
    mCalculator->raise();
    // The calculator is a top-level window, so the centred point, computed inside this widget's
    // window, is mapped to screen coordinates before the move.
    const QPoint centred = GuiGeometry::centeredPosition(size.width(), size.height());
    mCalculator->move(window()->mapToGlobal(centred));
}

void ToolsViewMisc::retranslate()
{
    mCalculatorButton->setText(tr("Calculator", "button"));
    mConverterButton->setText(tr("Units Converter", "button"));
}

}  // namespace ToolsViewWidgets
