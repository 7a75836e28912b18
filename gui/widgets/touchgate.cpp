#include "touchgate.h"

#include "cidpushbutton.h"
#include "clock.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char* const kGuarded = "touchGuarded";

}  // namespace

TouchGate::TouchGate(QObject* application) : QObject(application)
{
    application->installEventFilter(this);
}

TouchGate& TouchGate::instance()
{
    // Made at the first call, owned by the application: the filter ends with it.
    static QPointer<TouchGate> gate;
    if (gate.isNull())
        gate = new TouchGate(QCoreApplication::instance());
    return *gate;
}

void TouchGate::watch()
{
    instance();
}

void TouchGate::guard(QWidget* window)
{
    instance();
    window->setProperty(kGuarded, true);
}

void TouchGate::forget(const QWidget* widget)
{
    // Destroyed widgets go with it.
    mPictures.erase(std::remove_if(mPictures.begin(), mPictures.end(),
                                   [widget](const Picture& p) { return p.widget.isNull() || p.widget == widget; }),
                    mPictures.end());
}

TouchGate::Picture* TouchGate::pictureOf(const QWidget* window)
{
    for (Picture& p : mPictures)
        if (p.widget == window)
            return &p;
    // A plain window's own picture lies beneath every surface.
    mPictures.insert(mPictures.begin(), {const_cast<QWidget*>(window), Kind::Window, true, 0});
    return &mPictures.front();
}

void TouchGate::opened(QWidget* surface)
{
    TouchGate& gate = instance();
    gate.forget(surface);
    gate.mPictures.push_back({surface, Kind::Surface, false, 0});
    // A window of its own opens above every other; an area only over the
    // window it lies in.
    if (surface->isWindow() && gate.mTouch != Touch::None)
        gate.cutOff();
    else
        gate.cutOffIn(surface->window());
}

void TouchGate::closed(QWidget* surface)
{
    TouchGate& gate = instance();
    // An area uncovers its own window; a window those beneath it that it
    // overlapped: every plain window, and the surfaces opened before it.
    std::vector<const QWidget*> beneath;
    if (surface->isWindow()) {
        const auto closing = std::find_if(gate.mPictures.begin(), gate.mPictures.end(),
                                          [surface](const Picture& p) { return p.widget == surface; });
        const QRect area = surface->frameGeometry();
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window == surface || !window->isVisible() || !window->frameGeometry().intersects(area))
                continue;
            const bool above = std::any_of(closing, gate.mPictures.end(), [window](const Picture& p) {
                return p.kind == Kind::Surface && p.widget == window;
            });
            if (!above)
                beneath.push_back(window);
        }
    } else {
        beneath.push_back(surface->window());
    }
    gate.forget(surface);
    // What it covered is on the screen at once, repainted or not (platforms
    // such as offscreen and linuxfb leave an uncovered window as it is).
    const uint32_t now = clockGetMs();
    for (const QWidget* window : beneath)
        gate.uncover(window, now);
    // What is left of a touch there would land on whatever it uncovers.
    gate.cutOffIn(surface->window());
    for (const QWidget* window : beneath)
        gate.cutOffIn(window);
}

void TouchGate::pageShown(const QWidget* page)
{
    // The innermost surface the page lies in is new, or else its window's own
    // picture, and the whole of it: a double tap on next goes one page.
    Picture* changed = nullptr;
    for (Picture& p : mPictures) {
        if (p.kind != Kind::Surface || p.widget.isNull() || !p.widget->isAncestorOf(page))
            continue;
        if (changed == nullptr || changed->widget->isAncestorOf(p.widget))
            changed = &p;
    }
    if (changed == nullptr)
        changed = pictureOf(page->window());
    changed->drawn = false;
    cutOffIn(page->window());
}

void TouchGate::changedInPlace(QWidget* key)
{
    instance().changed(key);
}

void TouchGate::changed(QWidget* area)
{
    // Areas seen as they are now need no picture of their own any longer.
    mPictures.erase(std::remove_if(mPictures.begin(), mPictures.end(),
                                   [this, area](const Picture& p) {
                                       return p.widget.isNull() || p.widget == area ||
                                              (p.kind == Kind::InPlace && seen(p));
                                   }),
                    mPictures.end());
    mPictures.push_back({area, Kind::InPlace, false, 0});
    // A finger on it came down on what was there before.
    if (QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).contains(mTouchAt))
        cutOffIn(area->window());
}

void TouchGate::shownInPlace(QWidget* widget)
{
    // Shown on its own (its own setVisible), its parent on the screen: it
    // takes the place of what was there, if a finger can act on it. Windows,
    // pages and surfaces are new pictures of their own.
    if (!widget->isVisible() || widget->isWindow() || isPage(widget) || widget->property(kGuarded).toBool())
        return;
    if (qobject_cast<CIdPushButton*>(widget) == nullptr && widget->findChild<CIdPushButton*>() == nullptr)
        return;
    changed(widget);
}

void TouchGate::shownWith(const QWidget* widget)
{
    // Qt shows a widget's children before the widget itself, each as if on
    // its own; the widget's show tells that they came with it.
    mPictures.erase(std::remove_if(mPictures.begin(), mPictures.end(),
                                   [widget](const Picture& p) {
                                       return p.kind == Kind::InPlace && !p.widget.isNull() && p.widget != widget &&
                                              widget->isAncestorOf(p.widget);
                                   }),
                    mPictures.end());
}

bool TouchGate::isPage(const QWidget* widget)
{
    return qobject_cast<QStackedWidget*>(widget->parentWidget()) != nullptr;
}

void TouchGate::uncover(const QWidget* window, uint32_t now)
{
    pictureOf(window);
    // A picture yet to be drawn starts its time at its paint, later still.
    for (Picture& p : mPictures)
        if (p.drawn && !p.widget.isNull() && p.widget->window() == window)
            p.since = now;
}

void TouchGate::cutOffIn(const QWidget* window)
{
    if (mTouch != Touch::None && !mTouchWindow.isNull() && mTouchWindow == window->windowHandle())
        cutOff();
}

void TouchGate::cutOff()
{
    mTouch = Touch::Void;
    CIdPushButton::cutOffPress();
}

bool TouchGate::seen(const Picture& picture) const
{
    return picture.drawn && clockGetMs() - picture.since >= kSeenMs;
}

bool TouchGate::seenUnder(QWindow* window, const QMouseEvent* event) const
{
    // The changed keys and area surfaces under the press, each of them; where
    // there is no area surface, the window's own picture (a surface or a plain
    // window's).
    const Picture* own = nullptr;
    bool onArea = false;
    for (const Picture& p : mPictures) {
        const QWidget* widget = p.widget;
        if (widget == nullptr || !widget->isVisible() || widget->window()->windowHandle() != window)
            continue;
        if (widget->isWindow()) {
            own = &p;
            continue;
        }
        const QWidget* under = widget->window()->childAt(event->pos());
        if (under == widget || widget->isAncestorOf(under)) {
            if (!seen(p))
                return false;
            onArea = onArea || p.kind == Kind::Surface;
        }
    }
    return onArea || own == nullptr || seen(*own);
}

void TouchGate::painted(const QWidget* widget)
{
    // The first picture of a new one (or of a part of it) starts the time it
    // needs to be seen.
    for (Picture& p : mPictures) {
        if (p.drawn || p.widget.isNull() || !p.widget->isVisible())
            continue;
        if (widget == p.widget || p.widget->isAncestorOf(widget)) {
            p.drawn = true;
            p.since = clockGetMs();
        }
    }
}

bool TouchGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide: {
        // A window minimised or restored by the window system stays open.
        if (event->spontaneous() || !watched->isWidgetType())
            return false;
        QWidget* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show)
            shownWith(widget);
        if (widget->property(kGuarded).toBool())
            event->type() == QEvent::Show ? opened(widget) : closed(widget);
        else if (event->type() == QEvent::Show && isPage(widget))
            pageShown(widget);
        return false;
    }
    case QEvent::ShowToParent:
        if (watched->isWidgetType())
            shownInPlace(static_cast<QWidget*>(watched));
        return false;
    case QEvent::Paint:
        if (watched->isWidgetType())
            painted(static_cast<QWidget*>(watched));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return watched->isWindowType() && mouseEvent(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool TouchGate::mouseEvent(QWindow* window, QMouseEvent* event)
{
    const bool firstPress = event->type() == QEvent::MouseButtonPress && event->buttons() == event->button();
    if (firstPress) {
        mTouchWindow = window;
        mTouchAt = event->globalPos();
        mTouch = seenUnder(window, event) ? Touch::Taken : Touch::Void;
    }
    const bool swallowed = mTouch == Touch::Void;
    // Ended before the release is delivered: what it does (a page shown, a
    // window closed) comes after the touch.
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        mTouch = Touch::None;
    return swallowed;
}
