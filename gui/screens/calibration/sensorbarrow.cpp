/*
 * Builds the label-bar-label row with its widgets parented to the page and its layout left
 * unparented, so the caller must insert the layout; addToPointPage does this in the kit's column.
 */
#include "sensorbarrow.h"

#include "settingpagekit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace ToolsViewWidgets {

SensorBarRow SensorBarRow::create(QWidget* parent, int maximum, const char* objectName)
{
    SensorBarRow row;
    row.low = new QLabel(parent);
    row.low->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.bar = new QProgressBar(parent);
    row.bar->setObjectName(QString::fromLatin1(objectName));
    row.bar->setRange(0, maximum);
    row.bar->setValue(0);
    row.bar->setTextVisible(false);
    row.high = new QLabel(parent);
    row.high->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.low, 1);
    row.layout->addWidget(row.bar, 3);
    row.layout->addWidget(row.high, 1);
    return row;
}

SensorBarRow SensorBarRow::addToPointPage(SettingPageKit* kit)
{
    SensorBarRow row = create(kit->page(), 1024, "m_sensorBar");
    // The bar is appended last, so 7 of the 17 parts of spare height (2 plus 5) lie above it and
    // 10 below.
    kit->column()->insertStretch(1, 2);
    kit->column()->addStretch(5);
    kit->column()->addLayout(row.layout);
    kit->column()->addStretch(10);
    return row;
}

}  // namespace ToolsViewWidgets
