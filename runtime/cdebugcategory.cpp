/*
 * Keeps one category's six level switches, with setters that ignore invalid levels, the two bulk
 * presets and the name.level=value lines the category is shown as.
 */
#include "cdebugcategory.h"

void CDebugCategory::set(int level, bool value)
{
    if (CDebugLevel::isValid(level))
        mSwitch[level] = value;
}

// Any text other than exactly "true" turns the level off, and an unknown level name maps to
// LEV_NO, which set() ignores.
void CDebugCategory::set(const std::string& levelName, const std::string& valueText)
{
    set(CDebugLevel::string2Level(levelName), valueText == "true");
}

void CDebugCategory::resetAll()
{
    mSwitch[CDebugLevel::DEB] = false;
    mSwitch[CDebugLevel::WAR] = true;
    mSwitch[CDebugLevel::CRI] = true;
    mSwitch[CDebugLevel::LOG] = false;
    mSwitch[CDebugLevel::INF] = false;
    mSwitch[CDebugLevel::FAT] = true;
}

void CDebugCategory::clearAll()
{
    for (bool& on : mSwitch)
        on = false;
}

std::string CDebugCategory::getString(int level) const
{
    return mName + "." + CDebugLevel::level2String(level) + "=" + (get(level) ? "true" : "false") + "\n";
}

std::string CDebugCategory::getString() const
{
    // The block starts with a newline and then holds one line per level, for example
    // "cInit.debug=false".
    std::string text = "\n";
    for (int level = CDebugLevel::DEB; level <= CDebugLevel::FAT; ++level)
        text += getString(level);
    return text;
}
