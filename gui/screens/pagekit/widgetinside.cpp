/*
 * Builds a widget's deferred inside on demand, runs its value refresh only once built, and passes
 * language changes on to its retranslate only after the build.
 */
#include "widgetinside.h"

#include "languagechange.h"

namespace ToolsViewWidgets {

void WidgetInside::build() const
{
    PageInside::build(mWidget);
}

void WidgetInside::refreshLiveValues() const
{
    if (mShowValues && PageInside::isBuilt(mWidget))
        mShowValues();
}

void WidgetInside::retranslateWhenBuilt(QWidget* widget, std::function<void()> retranslate)
{
    retranslateOnLanguageChange(widget, [widget, retranslate = std::move(retranslate)] {
        // The check runs at each language change, not when connecting, so a widget built later
        // starts retranslating from then on.
        if (PageInside::isBuilt(widget))
            retranslate();
    });
}

}  // namespace ToolsViewWidgets
