#pragma once
// The display settings the console page tests start from. Header only.
#include "datastore.h"
#include "dscatalogue.h"
#include "screen_fixture.h"

// Night mode off; the day's scheme "Style 1" and brightness 80 % in force,
// the night's "Style 2" and 40 %.
inline void setDisplaySettings()
{
    ScreenFixture::setItem(DS_NIGHT_MODE, 0);
    ScreenFixture::setItem(DS_DAY_STYLE, 0);
    ScreenFixture::setItem(DS_NIGHT_STYLE, 1);
    ScreenFixture::setItem(DS_DAY_BRIGHTNESS, 80);
    ScreenFixture::setItem(DS_NIGHT_BRIGHTNESS, 40);
    ScreenFixture::setItem(DS_BRIGHTNESS, 80);
}
