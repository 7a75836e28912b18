#pragma once
// The deferred inside (pageinside.h) of a widget that is no settings page, a
// window of its own such as the calculator: built at the widget's first show
// or by build(), whichever comes first, and re-translated on every language
// change once built; before that a language change does nothing, the build
// sets the texts of its moment. The widget holds it as a member and calls
// build() wherever it reaches into its inside, so that neither its inside nor
// its retranslate needs a guard.
#include "pageinside.h"

#include <functional>

class QWidget;

namespace ToolsViewWidgets {

class WidgetInside {
public:
    template <class Widget>
    WidgetInside(Widget* widget, void (Widget::*buildInside)(), void (Widget::*retranslate)()) : mWidget(widget)
    {
        PageInside::buildOnFirstShow(widget, buildInside);
        retranslateWhenBuilt(widget, [widget, retranslate] { (widget->*retranslate)(); });
    }

    void build() const;

private:
    static void retranslateWhenBuilt(QWidget* widget, std::function<void()> retranslate);

    QWidget* mWidget;
};

}  // namespace ToolsViewWidgets
