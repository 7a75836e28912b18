#pragma once
// Row widgets of the calibration pages besides the kit's label and value
// buttons: a reading the page shows but the operator does not edit (a pulse
// count, a tank content), and a command button in a row's value column.
class KestromPushButton;
class QLabel;

namespace ToolsViewWidgets {

class SettingPageKit;

namespace CalibrationRows {

// Column 2 of row: framed and centred like a value button, at least its size.
QLabel* addReading(SettingPageKit* kit, int row, const char* objectName);
// Column 2 of row: a plain button of the value-button size; a touch passes id.
KestromPushButton* addButton(SettingPageKit* kit, int row, const char* objectName, int id = 0);

}  // namespace CalibrationRows

}  // namespace ToolsViewWidgets
