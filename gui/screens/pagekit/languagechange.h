#pragma once
// Re-translation on a language change, without a changeEvent override in
// every page: the re-translation runs when the widget receives
// QEvent::LanguageChange, before the widget's own handling and before its
// children receive the event, as an override would run it.
#include <functional>

class QObject;
class QWidget;

namespace ToolsViewWidgets {

// From now on every language change of widget calls retranslate, until
// holder (widget when null) is destroyed.
void retranslateOnLanguageChange(QWidget* widget, std::function<void()> retranslate, QObject* holder = nullptr);

}  // namespace ToolsViewWidgets
