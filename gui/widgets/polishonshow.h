#pragma once
// A window's first show polishes every widget it holds: its hidden pages, the
// keypads and grids its pages keep for later, and everything in them, each
// matched against the style sheet's rules and given a palette and a font.
// Shown through PolishOnShow::show, the window polishes what shows with it; a
// widget in a hidden page, or in a window of its own, is polished when it
// first shows, under the sheet that holds then, and its page is laid out again
// before anything is painted. A scheme change meanwhile re-polishes only what
// has been shown.
class QWidget;

namespace PolishOnShow {

// Shows the window, polishing now only the widgets that show with it.
void show(QWidget* window);

}  // namespace PolishOnShow
