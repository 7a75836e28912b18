/*
 * Tests the clock module: a millisecond and microsecond counter that starts near zero with the
 * program and follows CLOCK_MONOTONIC, a manual mode that moves only on clockAdvanceMs and runs
 * registered hooks, a replaceable time source, and the real-time-clock helpers that pack, format,
 * read and set local date and time. The tests that set the wall clock create a TestRoot and choose
 * TZ first, because setWallClock goes through mktime in the current zone and the rtc readings are
 * local. The setters are checked through the commands recorded in cmdLogPath and through
 * cmdWallClockNow, while the machine's own CLOCK_REALTIME is only compared before and after.
 */
#include "clock.h"
#include "cmdrunner.h"
#include "test_root.h"

#include <doctest/doctest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {
// Monotonic time as one 64-bit nanosecond count, e.g. 3 s and 5 ns give 3000000005; the module's
// readings are bracketed between two of these.
long long monotonicNs()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Whole seconds of the machine's own CLOCK_REALTIME, used to show that setting the program's date
// does not move the machine's clock.
long long realtimeSeconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

// setenv alone does not change the zone that mktime, localtime and gmtime_r conversions use; tzset
// rereads TZ so the switch takes effect at once.
void useTimeZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

// Sets the program's wall clock (under a system root only) to a local time.
void setWallClock(int year, int month, int day, int hour, int minute, int second)
{
    // Zeroed so that the fields mktime does not take from the arguments are defined.
    struct tm local = {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // With -1 mktime decides for itself whether daylight saving applies, so 10:20 in June under
    // Europe/Berlin is read as summer time and not shifted by an hour.
    local.tm_isdst = -1;
    struct timespec when = {};
    // mktime reads local in the zone set by useTimeZone, so the same arguments give different
    // instants under UTC and America/New_York.
    when.tv_sec = mktime(&local);
    // REQUIRE ends the case if the clock cannot be set, since every later check depends on the new
    // time.
    REQUIRE(cmdSetWallClock(when));
}

// Counts hook calls over the whole run; the case compares against a snapshot taken before its own
// advances, not against zero.
std::atomic<int> hookRuns{0};
void countHook()
{
    hookRuns.fetch_add(1);
}
}  // namespace

TEST_CASE("the first reading of the clock is the start of the program")
{
    // The first reading must fall within 50 ms of program start, and a tick is one millisecond:
    // 1234 ticks convert to 1234 ms.
    CHECK(clockStart() < 50u);
    CHECK(clockTicksToMs(1234) == 1234u);
}

TEST_CASE("real time: the millisecond clock follows CLOCK_MONOTONIC over 1.5 s")
{
    // Each reading is bracketed by monotonic samples: shortest runs from after the first reading
    // to before the second, longest from before the first to after the second, so the measured
    // interval must lie between them, with 1 ms allowed for truncation.
    const long long before0 = monotonicNs();
    const uint32_t t0 = clockGetMs();
    const long long after0 = monotonicNs();
    usleep(1500000);
    const long long before1 = monotonicNs();
    const uint32_t t1 = clockGetMs();
    const uint32_t ticks = clockGetTicks();
    const long long after1 = monotonicNs();
    const long long shortest = (before1 - after0) / 1000000;
    const long long longest = (after1 - before0) / 1000000;
    // The difference is taken in uint32_t and then read as int32_t, so a wrap of the 32-bit
    // counter between t0 and t1 still gives the small positive interval.
    const long long measured = static_cast<int32_t>(t1 - t0);
    CAPTURE(shortest);
    CAPTURE(longest);
    CAPTURE(measured);
    CHECK(measured >= 1500);
    CHECK(measured >= shortest - 1);
    CHECK(measured <= longest + 1);
    // ticks is read after t1, so it may not be behind it and can lead it by no more than the slack
    // between the two brackets.
    CHECK(static_cast<int32_t>(ticks - t1) >= 0);
    CHECK(static_cast<int32_t>(ticks - t1) <= longest - shortest + 1);

    // The two readings lie apart by no more than the time between them.
    const long long beforeUs = monotonicNs();
    const uint32_t us = clockGetUs();
    const uint32_t ms = clockGetMs();
    const long long betweenMs = (monotonicNs() - beforeUs) / 1000000;
    CAPTURE(betweenMs);
    // us is read before ms, so us / 1000 may never be ahead of ms.
    CHECK(static_cast<int32_t>(ms - us / 1000) >= 0);
    CHECK(static_cast<int32_t>(ms - us / 1000) <= betweenMs + 1);
    // The raw reading is compared with monotonic microseconds truncated to 32 bits, so it is
    // expected to be CLOCK_MONOTONIC itself, not a count from program start; the int32_t casts
    // keep the order checks right across a wrap.
    const uint32_t rawBefore = static_cast<uint32_t>(monotonicNs() / 1000);
    const uint32_t raw = clockGetRawUs();
    const uint32_t rawAfter = static_cast<uint32_t>(monotonicNs() / 1000);
    CHECK(static_cast<int32_t>(raw - rawBefore) >= 0);
    CHECK(static_cast<int32_t>(rawAfter - raw) >= 0);
}

TEST_CASE("the manual clock stands still, advances on request and never goes back")
{
    // The second registration of the same function must be ignored, so each manual advance raises
    // hookRuns by exactly one.
    clockAddAdvanceHook(countHook);
    clockAddAdvanceHook(countHook);  // registered once
    const int hooksBefore = hookRuns.load();

    clockUseManual();
    const uint32_t frozen = clockGetMs();
    int32_t seconds = 0;
    int32_t nanoseconds = 0;
    // Something that must not happen: the frozen reading moving in real time.
    usleep(30000);
    CHECK(clockGetMs() == frozen);
    clockAdvanceMs(5000);
    CHECK(clockGetMs() == frozen + 5000);
    CHECK(hookRuns.load() == hooksBefore + 1);
    clockAdvanceMs(1);
    clockGetElapsed(&seconds, &nanoseconds);
    // Component by component: the nanosecond part may be negative.
    CHECK(nanoseconds > -1000000000);
    CHECK(nanoseconds < 1000000000);
    // Only the sum is checked: 7001 ms may come as 7 s plus 1000000 ns or as 8 s minus 999000000
    // ns, and both give 7001.
    const long long elapsedNs = static_cast<long long>(seconds) * 1000000000LL + nanoseconds;
    CHECK(static_cast<uint32_t>(elapsedNs / 1000000) == frozen + 5001);
    CHECK(clockGetUs() / 1000 == frozen + 5001);

    // Back on the real clock the reading goes on from where it stood, at the
    // pace of CLOCK_MONOTONIC: it gains no more than the real time since the switch.
    const long long switchedNs = monotonicNs();
    // After the switch the reading continues from the manual value instead of jumping to the
    // monotonic time.
    clockUseReal();
    const uint32_t resumed = clockGetMs();
    CHECK(static_cast<int32_t>(resumed - (frozen + 5001)) >= 0);
    CHECK(static_cast<int32_t>(resumed - (frozen + 5001)) <= (monotonicNs() - switchedNs) / 1000000 + 1);
    usleep(20000);
    CHECK(static_cast<int32_t>(clockGetMs() - resumed) >= 20);
    clockAdvanceMs(1000);  // no effect on the real clock
    const uint32_t afterAdvance = clockGetMs();
    const long long sinceSwitchMs = (monotonicNs() - switchedNs) / 1000000;
    CAPTURE(sinceSwitchMs);
    CHECK(static_cast<int32_t>(afterAdvance - (frozen + 5001)) <= sinceSwitchMs + 1);
    // Three advances were made but only the two in manual mode ran the hook; the 1000 ms advance
    // on the real clock neither moved the reading nor ran hooks.
    CHECK(hookRuns.load() == hooksBefore + 2);
}

TEST_CASE("a source of its own drives the clock")
{
    // Static so the lambda can use it without a capture; the fake time starts at 7 s.
    static std::atomic<long long> fakeNs{7000000000LL};
    clockSetSource([]() {
        struct timespec ts;
        // Splits the nanosecond count into a timespec, e.g. 7250000000 gives 7 s and 250000000 ns.
        ts.tv_sec = static_cast<time_t>(fakeNs.load() / 1000000000LL);
        ts.tv_nsec = static_cast<long>(fakeNs.load() % 1000000000LL);
        return ts;
    });
    const uint32_t start = clockGetMs();
    fakeNs.fetch_add(250000000LL);
    // The reading follows the source's steps exactly: +250 ms, then +1500 ms more gives start +
    // 1750.
    CHECK(clockGetMs() == start + 250);
    fakeNs.fetch_add(1500000000LL);
    CHECK(clockGetMs() == start + 1750);
    // nullptr goes back to the real source, and the reading must not fall below the last one from
    // the fake source.
    clockSetSource(nullptr);
    CHECK(static_cast<int32_t>(clockGetMs() - (start + 1750)) >= 0);
}

TEST_CASE("time of day packs hour, minute and second from the low byte up")
{
    // The TestRoot is needed before setWallClock can set the program's clock.
    TestRoot root;
    useTimeZone("UTC");
    struct Case {
        int hour, minute, second;
    };
    const Case cases[] = {{13, 5, 9}, {0, 0, 0}, {23, 59, 58}};
    for (const Case& c : cases) {
        setWallClock(2024, 3, 3, c.hour, c.minute, c.second);
        // Hour in the low byte, minute in the next, second in the third and the top byte zero:
        // 13:05:09 packs to 0x0009050D.
        const uint32_t packed = rtcGetTime();
        CAPTURE(packed);
        CHECK((packed & 0xFF) == static_cast<uint32_t>(c.hour));
        CHECK(((packed >> 8) & 0xFF) == static_cast<uint32_t>(c.minute));
        CHECK(((packed >> 16) & 0xFF) == static_cast<uint32_t>(c.second));
        CHECK((packed >> 24) == 0);
    }
    // 0x0D is 13, 0x05 is 5 and 0x09 is 9, so this value unpacks to 13:05:09 and packs back
    // unchanged.
    const RtcTime time = rtcUnpackTime(0x0009050D);
    CHECK(time.hour == 13);
    CHECK(time.minute == 5);
    CHECK(time.second == 9);
    CHECK(rtcPackTime(time) == 0x0009050Du);
}

TEST_CASE("time and date as text by pattern")
{
    struct TimeCase {
        RtcTime time;
        const char* pattern;
        const char* expected;
    };
    // The letters h, m and s become two-digit fields and any other character is copied; a null
    // pattern gives h:m:s and an empty pattern gives empty text.
    const TimeCase times[] = {
        {{7, 5, 9}, "h:m:s", "07:05:09"},       {{7, 5, 9}, "h.m", "07.05"}, {{7, 5, 9}, nullptr, "07:05:09"},
        {{23, 0, 59}, "[s-m-h]", "[59-00-23]"}, {{1, 2, 3}, "", ""},
    };
    for (const TimeCase& c : times) {
        CAPTURE(c.expected);
        char text[32];
        // Filled with 'X' so that a missing terminator would show up as extra characters in the
        // comparison.
        std::memset(text, 'X', sizeof text);
        CHECK(rtcTimeToText(text, c.time, c.pattern) == 1);
        CHECK(std::string(text) == c.expected);
    }
    struct DateCase {
        RtcDate date;
        const char* pattern;
        const char* expected;
    };
    // d and m are two digits, y is the two-digit year and cy the four-digit year; the weekday
    // field plays no part in the text.
    const DateCase dates[] = {
        {{3, 3, 2024, 0}, "d.m.cy", "03.03.2024"},
        {{3, 3, 2024, 0}, "d/m/y", "03/03/24"},
        {{31, 12, 1999, 5}, "cy-m-d", "1999-12-31"},
        {{1, 1, 2005, 6}, "y", "05"},
    };
    for (const DateCase& c : dates) {
        CAPTURE(c.expected);
        char text[32];
        std::memset(text, 'X', sizeof text);
        CHECK(rtcDateToText(text, c.date, c.pattern) == 1);
        CHECK(std::string(text) == c.expected);
    }
    // A null output buffer returns 0 for both time and date.
    CHECK(rtcTimeToText(nullptr, RtcTime{1, 2, 3}, "h") == 0);
    CHECK(rtcDateToText(nullptr, RtcDate{1, 2, 2003, 0}, "d") == 0);

    TestRoot root;
    useTimeZone("UTC");
    setWallClock(2024, 3, 3, 7, 5, 9);
    char text[32];
    CHECK(rtcGetTimeText(text, "h.m") == 1);
    CHECK(std::string(text) == "07.05");
    CHECK(rtcGetDateText(text, "d/m/y") == 1);
    CHECK(std::string(text) == "03/03/24");
}

TEST_CASE("date and time are read in local time")
{
    TestRoot root;
    useTimeZone("UTC");
    // rtcGetDate numbers weekdays from Sunday as 0.
    setWallClock(2024, 3, 3, 13, 5, 9);  // a Sunday
    RtcDate date = {};
    rtcGetDate(&date);
    CHECK(date.day == 3);
    CHECK(date.month == 3);
    CHECK(date.year == 2024);
    CHECK(date.weekday == 0);
    CHECK(rtcGetQDate() == QDate(2024, 3, 3));
    const QTime now = rtcGetQTime();
    CHECK(now.hour() == 13);
    CHECK(now.minute() == 5);

    // Berlin is UTC+1 in March, so the same instant reads an hour later.
    useTimeZone("Europe/Berlin");  // 14:05 local in winter
    CHECK((rtcGetTime() & 0xFF) == 14u);
    CHECK(rtcGetQTime().hour() == 14);
    useTimeZone("UTC");
}

TEST_CASE("setting date and time keeps the other part, in any time zone")
{
    struct Case {
        const char* zone;
    };
    const Case zones[] = {{"UTC"}, {"Europe/Berlin"}, {"America/New_York"}};
    for (const Case& z : zones) {
        CAPTURE(z.zone);
        TestRoot root;
        useTimeZone(z.zone);
        setWallClock(2023, 6, 15, 10, 20, 30);

        // Year as years since 1998.
        RtcDate date = {29, 2, 26, 0};
        // The year is 1998 + 26 = 2024, a leap year, so 29 February is accepted and the time of
        // day 10:20 stays.
        CHECK(rtcSetDate(date) == 1);
        CHECK(rtcGetQDate() == QDate(2024, 2, 29));
        QTime kept = rtcGetQTime();
        CHECK(kept.hour() == 10);
        CHECK(kept.minute() == 20);

        RtcTime time = {7, 5, 9};
        // Setting the time leaves the date just set in place.
        CHECK(rtcSetTime(time) == 1);
        CHECK(rtcGetQDate() == QDate(2024, 2, 29));
        kept = rtcGetQTime();
        CHECK(kept.hour() == 7);
        CHECK(kept.minute() == 5);
    }
    useTimeZone("UTC");
}

TEST_CASE("setting date and time from the settings stores the hardware clock; the machine's clock is untouched")
{
    TestRoot root;
    useTimeZone("UTC");
    const long long machineBefore = realtimeSeconds();
    setWallClock(2023, 6, 15, 10, 20, 30);

    // Each Qt setter runs the hardware-clock write and the save script once; the command log gains
    // both lines per call.
    CHECK(rtcSetQDate(QDate(2024, 2, 29)) == 1);
    CHECK(readTextFile(cmdLogPath()) == "/sbin/hwclock --systohc\n/etc/init.d/save-rtc.sh\n");
    CHECK(rtcGetQDate() == QDate(2024, 2, 29));
    const QTime kept = rtcGetQTime();
    CHECK(kept.hour() == 10);
    CHECK(kept.minute() == 20);

    CHECK(rtcSetQTime(QTime(13, 5, 9)) == 1);
    CHECK(readTextFile(cmdLogPath()) == "/sbin/hwclock --systohc\n/etc/init.d/save-rtc.sh\n"
                                        "/sbin/hwclock --systohc\n/etc/init.d/save-rtc.sh\n");
    CHECK(rtcGetQDate() == QDate(2024, 2, 29));
    // The low 16 bits 0x050D hold hour 13 and minute 5; the second may have moved on a little
    // while the commands ran, so it is only bounded.
    const uint32_t packed = rtcGetTime();
    CHECK((packed & 0xFFFF) == 0x050Du);
    CHECK(((packed >> 16) & 0xFF) <= 10u);

    // The program's wall clock, read back and broken down in UTC, holds the new date.
    const struct timespec wall = cmdWallClockNow();
    struct tm local = {};
    const time_t wallSeconds = wall.tv_sec;
    gmtime_r(&wallSeconds, &local);
    CHECK(local.tm_year + 1900 == 2024);
    CHECK(local.tm_mon + 1 == 2);
    CHECK(local.tm_mday == 29);
    // The machine's own CLOCK_REALTIME only moved by the run time of the case, so it did not
    // follow the program's clock.
    const long long machineAfter = realtimeSeconds();
    CHECK(machineAfter - machineBefore >= 0);
    CHECK(machineAfter - machineBefore < 120);
}

TEST_CASE("invalid dates and times are refused and no command runs")
{
    TestRoot root;
    useTimeZone("UTC");
    setWallClock(2023, 6, 15, 10, 20, 30);
    // An invalid QTime or QDate, and any date before 1998, is refused.
    CHECK(rtcSetQTime(QTime()) == 0);
    CHECK(rtcSetQDate(QDate()) == 0);
    CHECK(rtcSetQDate(QDate(1997, 12, 31)) == 0);
    struct DateCase {
        RtcDate date;
    };
    // Year 25 is 2023 and year 26 is 2024; days and months out of range are refused too.
    const DateCase dates[] = {{{29, 2, 25, 0}},  // 2023 is no leap year
                              {{31, 4, 26, 0}},
                              {{0, 1, 26, 0}},
                              {{1, 13, 26, 0}},
                              {{1, 0, 26, 0}}};
    for (const DateCase& c : dates) {
        CAPTURE(static_cast<int>(c.date.day));
        CAPTURE(static_cast<int>(c.date.month));
        CHECK(rtcSetDate(c.date) == 0);
    }
    // Hour 24, minute 60 and second 60 are each one past the last valid value.
    const RtcTime times[] = {{24, 0, 0}, {0, 60, 0}, {0, 0, 60}};
    for (const RtcTime& t : times)
        CHECK(rtcSetTime(t) == 0);
    // After all refusals the clock still reads the time set above, and no command was recorded.
    CHECK(rtcGetQDate() == QDate(2023, 6, 15));
    CHECK(rtcGetQTime().hour() == 10);
    CHECK(readTextFile(cmdLogPath()).empty());
}
