#pragma once
// A stored flag chosen from a grid of Disable (0) and Enable (1): the key
// beep, screenshot mode and night mode.
#include <cstdint>

class ButtonGridWidget;
class KestromPushButton;
class QSize;
class QWidget;

namespace ToolsViewWidgets {
namespace EnableChoice {

// The page's grid named objectName with its Disable and Enable options (the
// page sets their texts), each at least minimumSize where that is valid.
ButtonGridWidget* addGrid(QWidget* page, const char* objectName, KestromPushButton*& disable,
                          KestromPushButton*& enable, const QSize& minimumSize);
// The option of the flag as stored.
int stored(uint32_t item);
// Writes the flag only when the selection changes it: its change event acts.
void store(uint32_t item, int selection);

}  // namespace EnableChoice
}  // namespace ToolsViewWidgets
