#include "touchgate.h"

#include "cidpushbutton.h"
#include "clock.h"

#include <QCoreApplication>
#include <QMouseEvent>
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

void TouchGate::forget(const QWidget* surface)
{
    // Destroyed surfaces go with it.
    mSurfaces.erase(std::remove_if(mSurfaces.begin(), mSurfaces.end(),
                                   [surface](const Surface& s) { return s.widget.isNull() || s.widget == surface; }),
                    mSurfaces.end());
}

void TouchGate::opened(QWidget* surface)
{
    TouchGate& gate = instance();
    gate.forget(surface);
    gate.mSurfaces.push_back({surface, false, 0});
    // A window of its own opens above every other; an area only over the
    // window it lies in.
    if (gate.mTouch != Touch::None && (surface->isWindow() || gate.mTouchWindow == surface->window()->windowHandle()))
        gate.cutOff();
}

void TouchGate::closed(QWidget* surface)
{
    TouchGate& gate = instance();
    gate.forget(surface);
    // What is left of the touch would land on whatever the surface uncovers.
    if (gate.mTouch != Touch::None && !gate.mTouchWindow.isNull() &&
        gate.mTouchWindow == surface->window()->windowHandle())
        gate.cutOff();
}

void TouchGate::cutOff()
{
    mTouch = Touch::Void;
    CIdPushButton::cutOffPress();
}

bool TouchGate::seen(const Surface& surface) const
{
    return surface.drawn && clockGetMs() - surface.drawnAt >= kSeenMs;
}

const TouchGate::Surface* TouchGate::surfaceUnder(QWindow* window, const QMouseEvent* event) const
{
    for (auto s = mSurfaces.rbegin(); s != mSurfaces.rend(); ++s) {
        const QWidget* surface = s->widget;
        if (surface == nullptr || !surface->isVisible() || surface->window()->windowHandle() != window)
            continue;
        if (surface->isWindow())
            return &*s;
        const QWidget* under = surface->window()->childAt(event->pos());
        if (under == surface || surface->isAncestorOf(under))
            return &*s;
    }
    return nullptr;
}

void TouchGate::painted(const QWidget* widget)
{
    // The first picture of a surface (or of a part of it) starts the time it
    // needs to be seen.
    for (Surface& s : mSurfaces) {
        if (s.drawn || s.widget.isNull() || !s.widget->isVisible())
            continue;
        if (widget == s.widget || s.widget->isAncestorOf(widget)) {
            s.drawn = true;
            s.drawnAt = clockGetMs();
        }
    }
}

bool TouchGate::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // A window minimised or restored by the window system stays open.
        if (!event->spontaneous() && watched->isWidgetType() && watched->property(kGuarded).toBool()) {
            QWidget* window = static_cast<QWidget*>(watched);
            event->type() == QEvent::Show ? opened(window) : closed(window);
        }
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
        const Surface* surface = surfaceUnder(window, event);
        mTouch = surface != nullptr && !seen(*surface) ? Touch::Void : Touch::Taken;
    }
    const bool swallowed = mTouch == Touch::Void;
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        mTouch = Touch::None;
    return swallowed;
}
