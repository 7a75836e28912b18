/*
 * Places the menu buttons in the given order, two per row, so the fifth lands at row 2, column 0,
 * with both columns stretched equally.
 */
#include "calibrationmenugrid.h"

#include "settingpagekit.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

void layOutCalibrationMenu(SettingPageKit* kit, std::initializer_list<QWidget*> buttons, int roomBelow)
{
    constexpr int kColumns = 2;
    QGridLayout* grid = kit->rowGrid();
    int at = 0;
    for (QWidget* button : buttons) {
        grid->addWidget(button, at / kColumns, at % kColumns);
        ++at;
    }
    for (int column = 0; column < kColumns; ++column)
        grid->setColumnStretch(column, 1);
    // A stretch of weight 1 at index 1 of the kit's column and one of weight roomBelow at its end
    // share the spare height.
    kit->column()->insertStretch(1, 1);
    kit->column()->addStretch(roomBelow);
}

}  // namespace ToolsViewWidgets
