/*
 * Stores display settings in the registry, loads them against made-up monitors and checks the list
 * of sizes on offer, the entry that is current and the parameters the device would get. Windowed
 * and full-screen choices go through the same call, LoadDisplaySettings, which can be repeated
 * with other monitors to play out a change of hardware. Stored values last through a test, so a
 * later load builds on the earlier ones, and the fixture resets the loaded settings at the end.
 */
#include "process/display/display_modes.h"

#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "foundation/system/registry.h"
#include "settings/screen.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using math::extent_t;

/// The last size is the desktop's.
monitor_t monitor(const std::vector<extent_t>& sizes) {
    // The list must not be empty, since its last entry is read as the desktop's mode.
    monitor_t made{{sizes.back(), 60}};
    for (const extent_t size : sizes) {
        made.modes.push_back({size, 60});
    }
    return made;
}

class DisplayModes : public Test {
protected:
    ~DisplayModes() override {
        settings::reset();
        reset_display_settings();
    }

    static void store(std::initializer_list<std::pair<std::u16string_view, std::int32_t>> values) {
        for (const auto& [name, value] : values) {
            RegistryWriteDword(value, u"main", name);
        }
    }

    test::game_files_t files;
    test::log_capture_t log;
};

TEST(DefaultScreenSize, GrowsOnlyOnVeryLargeMonitors) {
    // 2560 x 1600 is passed over for 2560 x 1440, which has the desktop's 16:9 shape. On a 2560 x
    // 1440 desktop the answer stays 1280 x 720, though the monitor does not list that size.
    const std::pair<std::vector<extent_t>, extent_t> cases[] = {
        {{{1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}}, {2560, 1440}},
        {{{1920, 1080}, {2560, 1440}}, {1280, 720}},
        {{{2560, 1600}, {2560, 1440}, {2880, 1620}, {3840, 2160}}, {2560, 1440}},
        {{{2880, 1620}, {3840, 2160}}, {2880, 1620}},
        {{{2560, 1440}, {3840, 2160}, {5120, 2880}}, {3840, 2160}},
    };
    for (const auto& [sizes, expected] : cases) {
        EXPECT_EQ(DefaultScreenSize(monitor(sizes)), expected) << sizes.size() << " modes";
    }
}

TEST_F(DisplayModes, OffersAWindowTheSizesThatFit) {
    store({{u"Vsync", 0}, {u"DepthFormat", 12345}, {u"RefreshRate", 144}});
    LoadDisplaySettings({monitor({{640, 480}, {1600, 900}, {1024, 768}, {1680, 720}, {1440, 1080}, {1920, 1080}})});
    // The list is sorted by width. 1440 x 1080 is as high as the desktop and leaves a window no
    // room, while 1280 x 720 is offered although the monitor lacks it. Bars follow from the shape:
    // 1024 x 768 is taller than 16:9 and 1680 x 720 is wider.
    EXPECT_THAT(display_lists().item_texts(),
                ElementsAre(u"1024 x  768 (bars above and below)", u"1280 x  720 (window only)",
                            u"1680 x  720 (bars at the sides)", u"1600 x  900"));
    EXPECT_EQ(display_lists().current, 1);
    // Vsync 0 becomes the interval with which Direct3D presents at once, and the stored depth
    // format of 12345 does not come through.
    EXPECT_EQ(present_parameters(), (gfx::present_parameters_t{.back_buffer_format = D3DFMT_X8R8G8B8,
                                                               .depth_stencil_format = D3DFMT_D24S8,
                                                               .presentation_interval = 0x80000000}));

    store({{u"ScreenWidth", 1000}});
    LoadDisplaySettings({monitor({{1920, 1080}})});
    // A window may have a size that is not on the list: the stored width of 1000 is used with the
    // default height of 720, and no entry is current.
    EXPECT_EQ(display_lists().current, std::nullopt);
    EXPECT_EQ(present_parameters().back_buffer_size, (extent_t{1000, 720}));

    LoadDisplaySettings({monitor({{1024, 768}})});
    EXPECT_EQ(settings::screen().size, (extent_t{800, 600}));
    EXPECT_EQ(display_lists().current, 0);
}

TEST_F(DisplayModes, FindsAFullScreenModeOnTheMonitorsThatAreThere) {
    const monitor_t first = monitor({{1024, 768}, {1600, 900}, {1920, 1080}});
    store({{u"Fullscreen", 1}, {u"DisplayAdapter", 1}, {u"ScreenWidth", 2560}, {u"ScreenHeight", 1440}});
    LoadDisplaySettings({first, monitor({{3840, 2160}, {2560, 1440}})});
    // Both monitors share one list. The item text counts them from 1, the adapter numbers from 0.
    EXPECT_EQ(display_lists().current, 3);
    EXPECT_EQ(display_lists().item_texts().back(), u"#2  2560 x 1440 60Hz");
    EXPECT_EQ(display_lists().BestAdapter, 1);
    EXPECT_EQ(device_adapter(), 1);

    // Full screen and adapter 1 are still stored, but the second monitor is gone. 1280 x 720 is no
    // mode of the remaining one, so 1600 x 900 is taken, the adapter goes back to 0 and the texts
    // lose their monitor number.
    store({{u"ScreenWidth", 1280}, {u"ScreenHeight", 720}});
    LoadDisplaySettings({first});
    EXPECT_EQ(present_parameters().back_buffer_size, (extent_t{1600, 900}));
    EXPECT_EQ(display_lists().item_texts().back(), u"1920 x 1080 60Hz");
    EXPECT_EQ(device_adapter(), 0);

    LoadDisplaySettings({monitor({{640, 480}})});
    // With nothing to offer, the size still has to be one the monitor can show.
    EXPECT_EQ(settings::screen().size, (extent_t{640, 480}));
    EXPECT_THAT(display_lists().item_texts(), ElementsAre(u"No resolution is available"));
}

} // namespace
