#pragma once
// A push button with an integer id and the console's touch rule: a finger that
// slides further than the cancel margin off the button cancels the press
// instead of triggering it. One slot can serve many buttons through the id.
// A button hidden under the finger (its window closed, by its own press or
// otherwise) ends the press there: its release may never come back to it. So
// does a button that a window opens over while it is held (a modal window, or
// a pop-up over its page: cutOffPress): the finger came down on what was there
// before, and the key comes up without acting. A key that its own action
// gives another label or picture tells the touch gate: it is a new key there.
#include <QPushButton>

class CIdPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CIdPushButton(QWidget* parent = nullptr);
    CIdPushButton(int id, QWidget* parent);

    int id() const { return mId; }
    void setId(int id) { mId = id; }

    // What the finger aims at: the label and the picture. A key whose own
    // action changes its face is, to the eye, another key in the same place.
    virtual QString face() const;

    // Ends the press of the button held now, if any, as a slide off it does;
    // one that acted on its press already has nothing to cancel. For what
    // opens over the held button without blocking its window.
    static void cutOffPress();

signals:
    void Pressed(int id);
    void Released(int id);
    void Cancelled(int id);
    void Toggled(int id, bool checked);

protected:
    // A press that put the button down, and one completed. They send the
    // signals above from the event handlers: a connection of the button to
    // its own pressed() and released() would be held by every button.
    virtual void pressedHere();
    virtual void releasedHere();

    // How far (pixels) the finger may leave the button before the press is cancelled.
    virtual int cancelMargin() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void init();
    void endPress();

    int mId = 0;
    bool mPressed = false;
};
