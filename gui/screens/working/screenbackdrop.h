#pragma once
// Makes a part of the working screen opaque to Qt's repaint: before the part
// paints, the background that its parent shows at the part's place is painted
// under it. Qt then repaints a part whose picture changed on its own (with its
// children and whatever lies on top of it), instead of the window and every
// widget under the part from the main window down, and leaves the part out
// when something under it changes.
#include <QObject>

class QPainter;
class QRect;
class QWidget;

class ScreenBackdrop : public QObject {
    Q_OBJECT
public:
    // From now on, widget paints its parent's background under its own
    // picture (a widget without a parent, its own).
    static void attach(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScreenBackdrop() = default;
    static ScreenBackdrop* filter();
    // The background that owner's palette and style sheet give it, painted
    // with owner's rectangle at rect: what Qt paints under a widget with a
    // styled background.
    static void paintBackground(QPainter& painter, const QWidget* owner, const QRect& rect);
};
