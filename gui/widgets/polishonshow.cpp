#include "polishonshow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace PolishOnShow {

namespace {

// A waiting widget has been through QWidget::ensurePolished, which does not
// come back to it, without its polish reaching the style: unlike every widget
// that has shown, it lacks the polished state.
bool waits(const QWidget* widget)
{
    return !widget->testAttribute(Qt::WA_WState_Polished);
}

// Parents before their children, as ensurePolished goes. A page hidden inside
// (its stack shows another) or a window of its own waits for its own show.
void polishShowing(QWidget* top)
{
    if (waits(top)) {
        QEvent polish(QEvent::Polish);
        QCoreApplication::sendEvent(top, &polish);
    }
    for (QObject* child : top->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && !widget->isHidden())
            polishShowing(widget);
    }
}

// The page whose show brings widget along, or the window: the outermost
// waiting widget around it.
QWidget* outermostWaiting(QWidget* widget)
{
    QWidget* top = widget;
    while (!top->isWindow() && top->parentWidget() != nullptr && waits(top->parentWidget()))
        top = top->parentWidget();
    return top;
}

// Lets the polish of the window being shown through to what shows with it, and
// polishes a waiting widget as it shows.
class Deferral : public QObject {
public:
    explicit Deferral(QObject* parent) : QObject(parent) { }

    QWidget* showing = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Polish && showing != nullptr)
            return !showsWith(widget);
        if (event->type() == QEvent::Show && waits(widget))
            polishShown(widget);
        return false;
    }

private:
    bool showsWith(const QWidget* widget) const
    {
        return widget == showing || (widget->window() == showing && widget->isVisibleTo(showing));
    }

    // Qt shows a page's children before the page: the first of them to show
    // brings its whole page to the style, and the page and those around it are
    // laid out again with the styled fonts and margins.
    static void polishShown(QWidget* widget)
    {
        QWidget* top = outermostWaiting(widget);
        polishShowing(top);
        for (QWidget* w = top; w != nullptr; w = w->parentWidget()) {
            if (QLayout* layout = w->layout())
                layout->activate();
            if (w->isWindow())
                break;
        }
    }
};

Deferral* deferral()
{
    static QPointer<Deferral> instance;
    if (instance.isNull()) {
        instance = new Deferral(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(instance);
    }
    return instance;
}

}  // namespace

void show(QWidget* window)
{
    Deferral* filter = deferral();
    filter->showing = window;
    window->ensurePolished();
    filter->showing = nullptr;
    window->show();
}

}  // namespace PolishOnShow
