#pragma once
// The screen fixture over the real process core in the test's process
// (core_inprocess.h): the core is started once, before the fixture, which then
// keeps the core's store, so that a page reads what the core's start-up set
// and measured (hardware revision, installer settings). Header only; the
// program links the sprayer library.
//
//   struct Console : CoreScreenFixture { ... };
//   CoreScreenFixture f(UNIT_SYSTEM_US);
#include <doctest/doctest.h>

#include "core_inprocess.h"
#include "gui_test.h"
#include "screen_fixture.h"

// Started before the screen fixture's store: a base listed before ScreenFixture.
struct CoreStarted {
    CoreStarted()
    {
        guiApplication();
        REQUIRE(coreStartInProcess());
    }
};

struct CoreScreenFixture : CoreStarted, ScreenFixture {
    explicit CoreScreenFixture(uint32_t unitSystem = UNIT_SYSTEM_METRIC) : ScreenFixture(unitSystem) { }
};
