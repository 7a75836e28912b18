#pragma once
// The kit's modal pop-up windows (numeric keypad, button grid, calculator):
// frameless, application-modal windows of their own whatever their parent, so
// that a page that owns one never gets it drawn inside itself. Most stay
// closed for long, each a window of pixels: a closed one gives its window
// back, and its next opening makes and paints it anew. An alarm must be seen
// at once, and a modal window would hold it back: cancelAll closes every one
// that is open, as its own cancel does, without committing anything. A window
// takes only the touches that came down on it once it could be seen
// (touchgate.h). GUI thread only.
#include "backgroundwidget.h"

class ModalPopupWindow : public BackgroundWidget {
    Q_OBJECT
public:
    // A window of its own; a parent then only owns it.
    explicit ModalPopupWindow(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void giveBackWindow();
};

namespace ModalPopups {

// Closes every open modal pop-up window; returns how many were open.
int cancelAll();

}  // namespace ModalPopups
