#pragma once
// A stored flag chosen from a grid of Disable (0) and Enable (1): the key
// beep, screenshot mode and night mode.
#include <cstdint>
#include <functional>

class ButtonGridWidget;
class KestromPushButton;
class QSize;
class QWidget;

namespace ToolsViewWidgets {
namespace EnableChoice {

// The page's grid named objectName with its Disable and Enable options, each
// at least minimumSize where that is valid. The options are made when the grid
// first opens (nullptr until then), and texts, the page's, gives them their texts.
ButtonGridWidget* addGrid(QWidget* page, const char* objectName, KestromPushButton*& disable,
                          KestromPushButton*& enable, const QSize& minimumSize, std::function<void()> texts);
// The option of the flag as stored.
int stored(uint32_t item);
// Writes the flag only when the selection changes it: its change event acts.
void store(uint32_t item, int selection);

}  // namespace EnableChoice
}  // namespace ToolsViewWidgets
