#pragma once
// Which touches the console takes: only those that came down on a picture once
// it had been on the screen long enough to be seen. A touch that lands in a
// picture's first moment was aimed at what was there before (a double tap, a
// bouncing or gloved finger), and a touch under way when the picture changes
// began on something else. Such a touch is cut off whole: its press, moves and
// release reach nobody, and the key it holds comes up without acting.
//
// A picture is new when
// - a surface opens over the page: the modal windows (keypads, grids and
//   choosers, the tool bar, the calculator), the touch-screen calibration and
//   the overlay manager's pop-ups; a surface is a window of its own, above
//   every other, or an area of one;
// - a window shows another page: a page of a stacked widget in it is shown
//   (a menu entry, next, back, home, the views' arbitrator, a grid's arrow);
//   the whole window is new, its button bar too;
// - a surface closes: what it covered (the windows beneath it that it
//   overlapped, or the rest of its own window for an area) is on the screen
//   as it now is;
// - a key changes in place: it appears where another was (shown on a page
//   already on the screen), or its own action gave it another label or
//   picture (Start that becomes Stop); only the key's own area is new.
// An opened surface, a shown page or a changed key is seen kSeenMs after its
// first paint as it now is; an uncovered picture kSeenMs after the close,
// which no platform needs to repaint. A touch is judged by the surfaces and
// keys it came down on in its window; where no area surface lies under it, by
// the window's own picture as well. A page whose values refresh (a rate, a
// count, a key's value that the core changes) is no new picture, nor are
// widgets other than keys shown and hidden in place.
//
// Touches are taken where the window system delivers them, at the windows;
// the one gate watches them there, and the pictures' changes, through an
// application event filter. GUI thread only.
#include <QObject>
#include <QPoint>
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

    // Starts watching touches and pages, if not yet: whatever shows pages or
    // opens surfaces calls it when it is made, so that a touch under way when
    // the first picture changes is known.
    static void watch();
    // window opens over the page whenever it is shown, and closes when hidden,
    // for the rest of its life.
    static void guard(QWidget* window);
    // surface came onto the screen over the page, or shows something new
    // there (the overlays' backplane with its next pop-up). The touch under
    // way beneath it ends here, and it takes touches once drawn and seen.
    static void opened(QWidget* surface);
    // surface left the screen: what it covered is uncovered, and a touch
    // under way on either ends.
    static void closed(QWidget* surface);
    // key, on the screen, shows something other than what was seen there: it
    // takes touches once drawn and seen as it now is, and a touch under way
    // on it ends. Keys shown in place are found by the gate itself; a key
    // whose own action changed its face says so.
    static void changedInPlace(QWidget* key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Touch { None, Taken, Void };
    // A plain window's own picture (its pages, beneath any area surface in
    // it), a surface, or a key (or a part of a page with keys) changed in
    // place, over whatever it lies in.
    enum class Kind { Window, Surface, InPlace };
    // What the finger may meet.
    struct Picture {
        QPointer<QWidget> widget;
        Kind kind;
        // Not drawn: new, its time to be seen starts at its first paint.
        bool drawn;
        uint32_t since;
    };

    explicit TouchGate(QObject* application);
    static TouchGate& instance();

    void forget(const QWidget* widget);
    Picture* pictureOf(const QWidget* window);
    void pageShown(const QWidget* page);
    void changed(QWidget* area);
    void shownInPlace(QWidget* widget);
    void shownWith(const QWidget* widget);
    static bool isPage(const QWidget* widget);
    void uncover(const QWidget* window, uint32_t now);
    void painted(const QWidget* widget);
    bool mouseEvent(QWindow* window, QMouseEvent* event);
    bool seenUnder(QWindow* window, const QMouseEvent* event) const;
    bool seen(const Picture& picture) const;
    void cutOffIn(const QWidget* window);
    void cutOff();

    // Surfaces in the order they opened, after the windows' own pictures.
    std::vector<Picture> mPictures;
    Touch mTouch = Touch::None;
    // The window the touch under way came down on, and where (global).
    QPointer<QWindow> mTouchWindow;
    QPoint mTouchAt;
};
