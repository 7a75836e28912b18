#pragma once
// Which touches a window that opens over a page takes: the modal windows
// (keypads, grids and choosers, the tool bar, the calculator), the touch-screen
// calibration and the overlay manager's pop-ups. Such a surface takes a touch only when the finger came
// down on it once it had been on the screen long enough to be seen: a touch
// that lands in its first moment was aimed at what was there before (a double
// tap, a bouncing or gloved finger), and a touch under way when it opens began
// on something else. Such a touch is cut off whole: its press, moves and
// release reach nobody, neither the new surface nor the page beneath it, and
// the key it holds comes up without acting. Once seen, a surface takes every
// touch that comes down on it until it closes.
//
// Touches are taken where the window system delivers them, at the windows;
// the one gate watches them there through an application event filter. GUI
// thread only.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <vector>

class QMouseEvent;
class QWidget;
class QWindow;

class TouchGate : public QObject {
public:
    // No eye and finger answer a picture faster than this (ms).
    static constexpr uint32_t kSeenMs = 250;

    // Starts watching touches, if not yet: whatever can open a surface calls
    // it when it is made, so that a touch under way when the first surface
    // opens is known.
    static void watch();
    // window opens over the page whenever it is shown, and closes when hidden,
    // for the rest of its life.
    static void guard(QWidget* window);
    // surface came onto the screen over the page, or shows something new
    // there (the overlays' backplane with its next pop-up). It is a window of
    // its own, above every other, or an area of one. The touch under way
    // beneath it ends here, and it takes touches once drawn and seen.
    static void opened(QWidget* surface);
    // surface left the screen: a touch under way on it ends.
    static void closed(QWidget* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Touch { None, Taken, Void };
    struct Surface {
        QPointer<QWidget> widget;
        bool drawn;
        uint32_t drawnAt;
    };

    explicit TouchGate(QObject* application);
    static TouchGate& instance();

    void forget(const QWidget* surface);
    void painted(const QWidget* widget);
    bool mouseEvent(QWindow* window, QMouseEvent* event);
    // The open surface the press came down on, or null.
    const Surface* surfaceUnder(QWindow* window, const QMouseEvent* event) const;
    bool seen(const Surface& surface) const;
    void cutOff();

    std::vector<Surface> mSurfaces;
    Touch mTouch = Touch::None;
    // The window the touch under way came down on.
    QPointer<QWindow> mTouchWindow;
};
