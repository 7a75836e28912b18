#pragma once
// Helpers of the installer page tests: the store as a new console has it.
// Header only.
#include <cstdint>
#include <initializer_list>

#include <QWidget>

#include "datastore.h"
#include "dscatalogue.h"
#include "screen_fixture.h"
#include "settingpage_drive.h"

// The factory default of each item (as a full initialisation writes it).
inline void setFactoryDefaults(std::initializer_list<uint32_t> items)
{
    for (uint32_t id : items) {
        REQUIRE(dsItemDefaults[id].kind != DS_DEFAULT_NONE);
        ScreenFixture::setItem(id, dsItemDefaults[id].value);
    }
}
