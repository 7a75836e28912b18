#pragma once
// The layout of the sensor menus' top pages (pressure, tank level): the menu
// buttons in the kit's row grid, two to a row from the left, both columns
// equally wide, a little room above them and the rest below.
#include <initializer_list>

class QWidget;

namespace ToolsViewWidgets {

class SettingPageKit;

void layOutCalibrationMenu(SettingPageKit* kit, std::initializer_list<QWidget*> buttons, int roomBelow);

}  // namespace ToolsViewWidgets
