#pragma once
// Values the process core reports whether or not a page is up: a valve's
// state, a calibration value every millisecond, the tank content. The page
// keeps them in its own data and its kit shows them (keepValue, keepValues);
// a page whose inside still waits for its first show is left alone and shows
// them when it is built. Building every hidden page a periodic value reaches
// would cost what deferring their insides saves.
namespace ToolsViewWidgets {

class SettingPageKit;

// The kit's refreshValues() once the inside is built; nothing before.
void refreshLiveValues(SettingPageKit* kit);

}  // namespace ToolsViewWidgets
