#pragma once
// Helpers of the installer page tests: the store as a new console has it, and
// a keypad's refusal. Header only.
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

// The keypad's out-of-range message for the entry, closed again with the keypad.
inline QString refusedRangeMessage(const char* entry)
{
    NumericKeypadWidget* keypad = shownKeypad();
    REQUIRE(keypad != nullptr);
    keypadType(keypad, entry);
    keypadAccept(keypad);
    const QString message = popupTexts(currentPopup()).join(" ");
    tapPopupButton(currentPopup(), "OK");
    keypadCancel(shownKeypad());
    return message;
}
