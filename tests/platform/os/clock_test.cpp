/*
 * Checks the real clock, the manual clock that stands in for it while one exists, and how dates
 * and language follow the environment variables.
 */
#include "platform/os/clock.h"
#include "platform/os/user_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace std::chrono;

TEST(Clock, RunsInRealTime) {
    const double before = os::clock_seconds();
    os::sleep(5ms);
    EXPECT_GE(os::clock_seconds() - before, 0.005);
}

TEST(Clock, AManualClockMovesOnlyWithItsOwner) {
    os::manual_clock_t clock;
    const os::wall_time_t start = os::wall_time();
    for (int i = 0; i < 10; ++i) {
        clock.advance(0.01);
    }
    // Ten steps of 0.01 need not add up to exactly 0.1 in doubles; the result still has to be 100
    // and not 99.
    EXPECT_EQ(os::clock_milliseconds(), 100u);

    // Neither another thread's sleep nor a negative step moves the clock. The owner's sleep moves
    // it by an hour at once, giving 3600 + 0.1.
    std::thread([] { os::sleep(2ms); }).join();
    clock.advance(-1.0);
    os::sleep(1h);
    EXPECT_DOUBLE_EQ(os::clock_seconds(), 3600.1);
    EXPECT_EQ(os::wall_time() - start, 1h + 100ms);
}

TEST(Clock, LocalTimeFollowsTheUsersZoneAndHabits) {
    // POSIX zones count westward, so -9 is nine hours ahead of UTC: 16:04 on 29 February becomes
    // 1:04 on Friday, 1 March.
    setenv("TZ", "JST-9", 1);
    const os::local_time_t time = os::local_time(sys_days(2024y / February / 29) + 16h + 4min + 5s + 678ms);
    unsetenv("TZ");
    EXPECT_EQ(time.day_of_week, 5);
    EXPECT_EQ(time.millisecond, 678);

    setenv("LC_TIME", "en_US.UTF-8", 1);
    EXPECT_EQ(os::date_text(time) + u' ' + os::time_text(time), u"03/01/2024 1:04:05 AM");
    setenv("LC_TIME", "ja_JP.UTF-8", 1);
    EXPECT_EQ(os::date_text(time) + u' ' + os::time_text(time), u"2024/03/01 1:04:05");
    unsetenv("LC_TIME");
}

TEST(UserLocale, NumbersTheUsersLanguage) {
    // Encoding and modifier are ignored, a bare language is enough, and C or an unknown name falls
    // back to 0x0409.
    for (const auto& [name, id] : {std::pair("C.UTF-8", 0x0409), std::pair("ja_JP.UTF-8", 0x0411),
                                   std::pair("ja", 0x0411), std::pair("zh_CN", 0x0804), std::pair("zh_TW.Big5", 0x0404),
                                   std::pair("de_DE@euro", 0x0407), std::pair("nonsense", 0x0409)}) {
        setenv("LANG", name, 1);
        EXPECT_EQ(os::user_language_id(), id) << name;
    }
    // LANG still holds "nonsense", so the name can only come from LC_ALL, which outranks it.
    setenv("LC_ALL", "ja_JP", 1);
    EXPECT_EQ(os::user_language_name(), u"Japanese (Japan)");
}
