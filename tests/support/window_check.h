#pragma once
// What a window of its own (keypad, grid, calculator) leaves behind once it
// closes. Header only.
#include <QBackingStore>
#include <QWidget>

#include <doctest/doctest.h>

#include "gui_test.h"

// A window just closed from inside its own touch: its backing store never
// takes an invalid size (a display server asked for one refuses a pixmap of
// 65535 x 65535), and once the events have run the window and its store are
// given back.
inline void checkWindowGivenBack(QWidget* window)
{
    const QBackingStore* store = window->backingStore();
    CHECK((store == nullptr || store->size().isValid()));
    pumpEvents();
    CHECK(window->backingStore() == nullptr);
    CHECK(window->windowHandle() == nullptr);
}
