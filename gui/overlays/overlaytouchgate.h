#pragma once
// Which touches the shown overlay takes. A touch belongs to the overlay only
// when its finger came down on it (or on the backplane beside it) once the
// overlay had been on the screen long enough to be seen: a touch that lands
// in the first moment after it was drawn was aimed at what was there before,
// and a touch under way when an overlay opens began on something else. Such a
// touch is cut off whole: its press, moves and release reach nobody, and the
// key it holds comes up without acting.
//
// Touches are taken where the window system delivers them, at the windows;
// the gate watches them there through an application event filter. GUI thread
// only.
#include <QObject>
#include <QPointer>

#include <cstdint>

class QMouseEvent;
class QWidget;
class QWindow;

class OverlayTouchGate : public QObject {
public:
    // No eye and finger answer a picture faster than this (ms).
    static constexpr uint32_t kSeenMs = 250;

    // backplane: the overlay manager's, over the whole view stack.
    explicit OverlayTouchGate(QWidget* backplane);
    ~OverlayTouchGate() override;

    // An overlay came onto the backplane (a new one, or one back from the
    // queue): the touch under way in its window, if any, ends here, and the
    // overlay takes touches once it has been drawn and seen.
    void overlayShown();
    // The shown overlay left the screen: a touch under way on it ends.
    void overlayGone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Touch { None, Taken, Void };

    bool mouseEvent(QWindow* window, QMouseEvent* event);
    bool onOverlay(QWindow* window, const QMouseEvent* event) const;
    bool seen() const;
    void cutOff();

    QWidget* mBackplane;
    bool mDrawn = false;
    uint32_t mDrawnAt = 0;
    Touch mTouch = Touch::None;
    // The window the touch under way came down on.
    QPointer<QWindow> mTouchWindow;
};
