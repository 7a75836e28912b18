#pragma once
// A button of the setting-button size that shows a picture in place of a
// text: the save and clear actions of the data and diagnostics pages.
class KestromPushButton;
class QWidget;

namespace ToolsViewWidgets {

KestromPushButton* makeIconButton(QWidget* parent, const char* objectName, const char* icon);

}  // namespace ToolsViewWidgets
