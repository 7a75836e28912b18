#include "pageinside.h"

#include <QEvent>
#include <QLayout>

namespace ToolsViewWidgets {

namespace {

// Waits on the page for its first show; a child of the page, gone once it built.
class DeferredInside : public QObject {
public:
    DeferredInside(QWidget* page, std::function<void()> buildInside)
        : QObject(page), mPage(page), mBuild(std::move(buildInside))
    {
        page->installEventFilter(this);
    }

    void build()
    {
        mPage->removeEventFilter(this);
        const std::function<void()> buildInside = std::move(mBuild);
        // Gone before the build, so that the inside sees its page as built.
        setParent(nullptr);
        deleteLater();
        buildInside();
        enableWindowUpdates(mPage);
        if (mPage->isVisible())
            showBuiltWidgets(mPage);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mPage && event->type() == QEvent::Show)
            build();
        return false;
    }

private:
    // Widgets made in a page that is already visible wait for their own show:
    // show what the build did not hide, then lay them out (a layout leaves
    // hidden widgets out), so that the page's first picture holds them.
    static void showBuiltWidgets(QWidget* page)
    {
        for (QObject* child : page->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isWindow() &&
                !(widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                widget->show();
        }
        if (QLayout* layout = page->layout())
            layout->activate();
    }

    // A page stack switching pages holds its updates; widgets made meanwhile
    // take that over, and a window of its own (a keypad, a grid) would never
    // get it back from the stack: it would open blank.
    static void enableWindowUpdates(QWidget* page)
    {
        for (QWidget* widget : page->findChildren<QWidget*>())
            if (widget->isWindow() && !widget->updatesEnabled())
                widget->setUpdatesEnabled(true);
    }

    QWidget* mPage;
    std::function<void()> mBuild;
};

DeferredInside* deferredInside(const QWidget* page)
{
    for (QObject* child : page->children())
        if (auto* inside = dynamic_cast<DeferredInside*>(child))
            return inside;
    return nullptr;
}

}  // namespace

void PageInside::defer(QWidget* page, std::function<void()> buildInside)
{
    new DeferredInside(page, std::move(buildInside));
}

bool PageInside::isBuilt(const QWidget* page)
{
    return deferredInside(page) == nullptr;
}

void PageInside::build(const QWidget* page)
{
    if (DeferredInside* inside = deferredInside(page))
        inside->build();
}

}  // namespace ToolsViewWidgets
