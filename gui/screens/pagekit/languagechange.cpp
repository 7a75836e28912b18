/*
 * Installs an event filter on the widget that calls the given function on each LanguageChange the
 * widget receives. The filter is a child of holder, so it is deleted together with holder.
 */
#include "languagechange.h"

#include <QEvent>
#include <QWidget>

namespace ToolsViewWidgets {

namespace {

class LanguageWatch : public QObject {
public:
    LanguageWatch(QWidget* widget, std::function<void()> retranslate, QObject* holder)
        : QObject(holder), mWidget(widget), mRetranslate(std::move(retranslate))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWidget && event->type() == QEvent::LanguageChange)
            mRetranslate();
        // Returning false lets the widget still handle the event itself.
        return false;
    }

private:
    QWidget* mWidget;
    std::function<void()> mRetranslate;
};

}  // namespace

void retranslateOnLanguageChange(QWidget* widget, std::function<void()> retranslate, QObject* holder)
{
    new LanguageWatch(widget, std::move(retranslate), holder != nullptr ? holder : widget);
}

}  // namespace ToolsViewWidgets
