#pragma once
// The deferred inside (pageinside.h) of a widget that is no settings page: a
// window of its own such as the calculator or the working screen's tool bar,
// the home view's launcher. Built at the widget's first show or by build(),
// whichever comes first, and re-translated (retranslate, where the widget has
// texts) on every language change once built; before that a language change
// does nothing, the build sets the texts of its moment. The widget holds it
// as a member and calls build() wherever it reaches into its inside, so that
// neither its inside nor its retranslate needs a guard.
//
// What the widget shows of values that change while it may never have been
// shown (the core's state) it keeps in its own data and shows in showValues,
// which refreshLiveValues() runs once the inside is built and never builds
// it: the build shows the data of its moment.
#include "pageinside.h"

#include <functional>

class QWidget;

namespace ToolsViewWidgets {

class WidgetInside {
public:
    template <class Widget>
    WidgetInside(Widget* widget, void (Widget::*buildInside)(), void (Widget::*retranslate)() = nullptr,
                 void (Widget::*showValues)() = nullptr)
        : mWidget(widget)
    {
        PageInside::buildOnFirstShow(widget, buildInside);
        if (retranslate != nullptr)
            retranslateWhenBuilt(widget, [widget, retranslate] { (widget->*retranslate)(); });
        if (showValues != nullptr)
            mShowValues = [widget, showValues] { (widget->*showValues)(); };
    }

    void build() const;
    // The widget's showValues once the inside is built; nothing before.
    void refreshLiveValues() const;

private:
    static void retranslateWhenBuilt(QWidget* widget, std::function<void()> retranslate);

    QWidget* mWidget;
    std::function<void()> mShowValues;
};

}  // namespace ToolsViewWidgets
