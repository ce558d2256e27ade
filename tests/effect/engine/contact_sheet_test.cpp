// Every effect number that can be built, drawn at two fixed times. With $FOLGRIN_SHOTS set it leaves a picture of
// each, effect_NNN_a.png and effect_NNN_b.png, and pages of small pictures of all numbers side by side,
// effect_sheet_a_P.png and effect_sheet_b_P.png, for a person to look at.

#include "content/sources/sources.h"
#include "device/model/model.h"
#include "device/support/device_fixture.h"
#include "device/support/x_models.h"
#include "effect/classes/arrow.h"
#include "effect/classes/flame_wave.h"
#include "effect/classes/heal.h"
#include "effect/classes/healing_helix.h"
#include "effect/classes/petals.h"
#include "effect/classes/projectile.h"
#include "effect/classes/skill_bursts.h"
#include "effect/classes/streak_strikes.h"
#include "effect/classes/thunder_beam.h"
#include "effect/classes/thunder_bomb.h"
#include "effect/classes/upper_hits.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/lights.h"
#include "effect/sound.h"
#include "effect/view.h"
#include "platform/os/code_page.h"
#include "platform/support/graphics_fixture.h"
#include "support/sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace test {
namespace {

constexpr math::extent_t sheet_size{320, 240};

// Soft shapes in place of the game's effect images: a round dot, a thin ring, a puff and a band.
gfx::image_t dot(float ring_at, float width, gfx::color_t rgb) {
    gfx::image_t image({32, 32});
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float r = std::hypot(x - 15.5f, y - 15.5f) / 16;
            const float strength = std::max(0.0f, 1 - std::abs(r - ring_at) / width);
            image.at(x, y) = (static_cast<gfx::color_t>(strength * 255) << 24) | rgb;
        }
    }
    return image;
}

// Ten seven-segment digits, 32 pixels a cell, white on clear, in place of the pop-up digit sheet.
gfx::image_t digit_sheet() {
    // Segments a to g of each digit, as bits 0 to 6.
    constexpr std::array<int, 10> segments{0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    gfx::image_t image({320, 32});
    const auto bar = [&](int cell, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                image.at(cell * 32 + x, y) = 0xffffffff;
            }
        }
    };
    for (int d = 0; d < 10; ++d) {
        const int on = segments[static_cast<std::size_t>(d)];
        if (on & 0x01)
            bar(d, 8, 2, 24, 6);
        if (on & 0x02)
            bar(d, 22, 4, 26, 16);
        if (on & 0x04)
            bar(d, 22, 16, 26, 28);
        if (on & 0x08)
            bar(d, 8, 26, 24, 30);
        if (on & 0x10)
            bar(d, 6, 16, 10, 28);
        if (on & 0x20)
            bar(d, 6, 4, 10, 16);
        if (on & 0x40)
            bar(d, 8, 14, 24, 18);
    }
    return image;
}

/// Pages of small pictures, one a number, each marked with its number; a number that was not drawn stays dark red.
class sheet_pages_t {
public:
    static constexpr int columns = 12;
    static constexpr int rows = 10;
    static constexpr int cell_width = 80;
    static constexpr int cell_height = 60;

    sheet_pages_t() : enabled_(std::getenv("FOLGRIN_SHOTS") != nullptr) {}

    void add(std::int32_t number, const gfx::image_t& shot) {
        if (!enabled_) {
            return;
        }
        const int index = number - first_effect_number;
        const auto page = static_cast<std::size_t>(index / (columns * rows));
        while (pages_.size() <= page) {
            pages_.emplace_back(math::extent_t{columns * cell_width, rows * cell_height}, 0xff400000);
        }
        gfx::image_t& to = pages_[page];
        const math::point_t at{(index % columns) * cell_width, (index / columns % rows) * cell_height};
        to.paste(shot.scaled({cell_width, cell_height}), at);
        label(to, at.x + 2, at.y + 2, number);
        // A thin frame keeps the cells apart.
        to.fill(math::rect_t::at({at.x, at.y + cell_height - 1}, {cell_width, 1}), 0xff303030);
        to.fill(math::rect_t::at({at.x + cell_width - 1, at.y}, {1, cell_height}), 0xff303030);
    }

    void write(std::string_view name) const {
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            save_shot(pages_[page], std::string(name) + "_" + std::to_string(page + 1));
        }
    }

private:
    // Digits three pixels wide and five high, a row of three bits a line, drawn twice as large in yellow.
    static void label(gfx::image_t& to, int x, int y, std::int32_t number) {
        constexpr std::array<std::array<int, 5>, 10> font{{{7, 5, 5, 5, 7},
                                                           {2, 6, 2, 2, 7},
                                                           {7, 1, 7, 4, 7},
                                                           {7, 1, 7, 1, 7},
                                                           {5, 5, 7, 1, 1},
                                                           {7, 4, 7, 1, 7},
                                                           {7, 4, 7, 5, 7},
                                                           {7, 1, 1, 1, 1},
                                                           {7, 5, 7, 5, 7},
                                                           {7, 5, 7, 1, 7}}};
        const std::string digits = std::to_string(number);
        for (std::size_t d = 0; d < digits.size(); ++d) {
            const auto& glyph = font[static_cast<std::size_t>(digits[d] - '0')];
            for (int row = 0; row < 5; ++row) {
                for (int column = 0; column < 3; ++column) {
                    if ((glyph[static_cast<std::size_t>(row)] >> (2 - column) & 1) == 0) {
                        continue;
                    }
                    for (int k = 0; k < 4; ++k) {
                        to.at(x + static_cast<int>(d) * 8 + column * 2 + k % 2, y + row * 2 + k / 2) = 0xffffff40;
                    }
                }
            }
        }
    }

    bool enabled_;
    std::vector<gfx::image_t> pages_;
};

class EffectContactSheet : public device_fixture_t {
protected:
    EffectContactSheet() : device_fixture_t(sheet_size) {
        D3D_SetViewport({0, 0, sheet_size.width, sheet_size.height, 0, 1});
        D3D_SetPerspective(math::pi / 4, 320.0f / 240.0f, 1, 500);
        D3D_SetLookAt({0, 25, -50}, {0, 4, 0}, {0, 1, 0});
        auto& d = device();
        d.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
        d.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d.set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
        D3D_SetBaseStates();
        for (const char* name :
             {"ball_02",  "ball_03",  "ball_05",   "spark_ball", "shine_00",    "hit1",    "hit2",     "cross_01",
              "blood_00", "cross_00", "stone_01",  "popup_mark", "s_spiderweb", "sakura",  "maple",    "ginkgo",
              "plume",    "leaf00",   "bubble_00", "Bubble_add", "throw",       "yinyang", "square01", "square02",
              "square03", "heart_01", "fuda",      "kyper0",     "spear_p",     "spear_n", "spear_f",  "sword_n"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0, 1, 0xffffff));
        }
        for (const char* name :
             {"circle_11", "circle_04", "circle_30", "circle_18", "s_ring0", "wind_00", "wind_03", "circle_19",
              "circle_02", "circle_01", "ring00", "circle_10", "circle_17", "magic_01", "magic_02"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0.8f, 0.15f, 0xffffff));
        }
        for (const char* name : {"smoke", "smoke_00"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0, 1.0f, 0xd0d0d0));
        }
        write_picture("bmp/effect/explo_00.png", dot(0.2f, 0.8f, 0xffd080));
        write_picture("bmp/effect/explo_16.png", dot(0.2f, 0.8f, 0xffd080));
        write_picture("bmp/effect/ice_00.png", gfx::image_t({32, 32}, 0xc0a0c0ff));
        write_picture("bmp/effect/popup_num.png", digit_sheet());
        write_picture("bmp/effect/effect06.png", gfx::image_t({32, 32}, 0x80ffffff));
        write_picture("bmp/effect/effect09.png", gfx::image_t({32, 32}, 0x80ffffff));
        for (const char* name : {"recite_0", "shikigami", "musical01", "mag_deff", "ice_01"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0, 1, 0xffffff));
        }
        write_picture("bmp/effect/effect01.png", gfx::image_t({32, 32}, 0x80ffffff));
        // The falling strike drops a model that only the model pass draws.
        (void)write_model("effect/obj033.x", x_square("Material { 1;1;1;1;; 0; 0;0;0;; 1;1;1;; }"));
        for (const char* name : {"bubble_00", "blood_01"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0.3f, 0.7f, 0xc0e0ff));
        }
        write_picture("bmp/effect/circle_17.png", dot(0.8f, 0.15f, 0xffffff));
        write_picture("bmp/effect/cutin.png", gfx::image_t({32, 32}, 0x40ffffff));
        // Cut-in pictures: the two that sweep, and the lettered ones that the sheet's values name.
        for (const char* name : {"cut010", "cut020", "cutin01a", "cutin01b"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0.5f, 0.5f, 0xffc0a0));
        }
        // The drain's head glow takes one cell of a 2 x 2 sheet.
        const gfx::image_t glow = dot(0, 1, 0xffffff);
        gfx::image_t glow_sheet({64, 64});
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                glow_sheet.at(x, y) = glow.at(x % 32, y % 32);
            }
        }
        write_picture("bmp/effect/par01.png", glow_sheet);
        for (const char* name : {"thunder_00", "thunder_04", "beam_00", "beam_02"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", gfx::image_t({32, 32}, 0xc0ffffff));
        }
        SoundEffectPlayer() = [](std::u16string_view, std::int32_t) {};
        // The sample's thrown objects, as the content tool makes them.
        const char* const meshes = "mesh/obj/projectiles.meshes.json";
        const std::vector<content::archive_file_t> sources{
            {os::to_wide(meshes, CP_UTF8), read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / meshes), {}}};
        for (const content::archive_file_t& built : content::build_sources(sources)) {
            files.write(os::to_utf8(built.path), built.bytes);
        }
        // The sample's breaking rock, which the crushing rocks draw themselves.
        const char* const rock = "mesh/obj/crush_break.x";
        files.write(rock, read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / rock));
    }
    ~EffectContactSheet() override {
        CEffect::ClearAll();
        SoundEffectPlayer() = saved_player_;
    }

    static void draw(gfx::color_t floor = black) {
        clear(floor);
        for (std::int32_t group = 0; group <= 8; ++group) {
            CEffect::DrawGroup(group, 1);
        }
        CModel_UpdateAll(0);
        CModel_DrawModels({.layer = 1});
    }

    /// The pixels that an effect changed on a floor of that colour.
    [[nodiscard]] static int lit_pixels(gfx::color_t floor = black) {
        const gfx::image_t shot = screenshot();
        int count = 0;
        for (int y = 0; y < sheet_size.height; ++y) {
            for (int x = 0; x < sheet_size.width; ++x) {
                count += (shot.at(x, y) & 0x00ffffff) != (floor & 0x00ffffff) ? 1 : 0;
            }
        }
        return count;
    }

    static constexpr gfx::color_t black = 0xff000000;
    /// The floor of the numbers whose marks are black: they only show on something lighter.
    static constexpr gfx::color_t grey = 0xff808080;
    /// 86 is a black upper: the battle lays it over the scene in its blended pass, and it darkens what it covers.
    [[nodiscard]] static bool is_dark_mark(std::int32_t number) {
        return number == 86 || number == 472 || number == 500;
    }

private:
    std::function<void(std::u16string_view, std::int32_t)> saved_player_ = SoundEffectPlayer();
};

TEST_F(EffectContactSheet, EveryBuiltNumberShowsSomething) {
    int built = 0;
    std::array<sheet_pages_t, 2> pages;
    for (std::int32_t number = first_effect_number; number <= last_effect_number; ++number) {
        if (!effect_recipe_ready(number)) {
            continue;
        }
        ++built;
        SCOPED_TRACE(number);
        EffectParam param;
        param.number = number;
        param.scale = {8, 8, 8};
        param.target = {20, 0, 0};
        param.set_first(1.0f);
        // An element kind or colour index of 1: index 0 of some tables is clear.
        param.set_second(1.0f);
        // Falling leaves take their second value as a start delay.
        if (number >= 716 && number <= 719) {
            param.set_second(0.0f);
        }
        // The aimed fireball takes its first value as a start delay, and the coloured uppers come only without one.
        if (number == 674 || (number >= 350 && number <= 354)) {
            param.set_first(0.0f);
        }
        param.variant = 1;
        if (number == 559) {
            // Its picture number is an integer.
            param.set_first_int(20);
        }
        held_effect_t held = CreateEffect(param);
        if (held && held.is_owned()) {
            held.enter_table();
        }
        const std::string name = "effect_" + std::to_string(number);
        double at = 0;
        int lit = 0;
        std::size_t page = 0;
        for (const auto& [time, suffix] : {std::pair{0.16, "_a"}, std::pair{0.25, "_b"}}) {
            CEffectView::Capture();
            CEffect::UpdateAll(0);
            while (at < time) {
                CEffectView::Capture();
                CEffect::UpdateAll(1.0 / 60);
                at += 1.0 / 60;
            }
            const gfx::color_t floor = is_dark_mark(number) ? grey : black;
            // The sheet adds light, which a black mark has none of: it is laid over the floor instead.
            device().set_render_state(D3DRS_DESTBLEND, is_dark_mark(number) ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
            draw(floor);
            device().set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
            keep_screenshot(name + suffix);
            pages[page++].add(number, screenshot());
            lit += lit_pixels(floor);
        }
        // Short hits may be over by the second time, but not before the first.
        EXPECT_GT(lit, 0);
        CEffect::ClearAll();
    }
    EXPECT_GT(built, 0);
    pages[0].write("effect_sheet_a");
    pages[1].write("effect_sheet_b");
}

// Classes that no number builds alone, and arrows at the scale skills use.
TEST_F(EffectContactSheet, ClassesWithoutANumberOfTheirOwnShowSomething) {
    struct case_t {
        const char* name;
        void (*build)();
    };
    const case_t cases[] = {
        {"thrown_objects",
         [] {
             for (const std::int32_t kind : {3, 4, 5, 8}) {
                 const auto x = static_cast<float>(kind * 8 - 40);
                 new efEffect::CProjectile(kind, {x, 0, -10}, {x, 12, 0}, {x, 0, 10}, 2, 1.0);
             }
         }},
        {"lightning_nova",
         [] {
             efEffect::SpawnLightningNova({0, 4, 0}, 10);
         }},
        {"rising_whirl",
         [] {
             efEffect::SpawnRisingWhirl({0, 0, 0}, 10);
         }},
        {"stone_thrust",
         [] {
             efEffect::SpawnStoneThrust({0, 2, 0}, 10, 1.2f);
         }},
        {"crush_field",
         [] {
             efEffect::SpawnCrushField({0, 0, 0});
         }},
        {"healing_rain",
         [] {
             efEffect::SpawnHealingRain({0, 0, 0}, 8, 8);
         }},
        {"smoking_flame_wave",
         [] {
             efEffect::SpawnAzusaSkill7({-15, 0, 0}, 1.57f, 3, true);
         }},
        {"thunder_beam",
         [] {
             new efEffect::CThunderBeam({0, 0, 0}, 0, false, false, 1.2, 0.4f, 20);
         }},
        {"thunder_bomb",
         [] {
             new efEffect::CThunderBomb({0, 4, 0}, 2);
         }},
        {"sparkling_heal",
         [] {
             new efEffect::CHeal({0, 0, 0}, 0xC85050F0, 2, 3, true, 2);
         }},
        {"popup_numbers",
         [] {
             EffectParam damage;
             damage.number = 707;
             damage.position = {-12, 6, 0};
             damage.set_first(128.0f);
             (void)CreateEffect(damage);
             EffectParam heal = damage;
             heal.number = 706;
             heal.position = {12, 6, 0};
             heal.set_first(35.0f);
             heal.set_second_int(1);
             (void)CreateEffect(heal);
         }},
        {"arrow_shot3",
         [] {
             efEffect::SpawnArrowShot3({-20, 4, 0}, {20, 4, 0}, 1, false, 0.5);
         }},
        {"arrow_lob3",
         [] {
             efEffect::SpawnArrowLob3({-20, 0, 0}, {10, 0, 0}, 12, 1, 0.3, false);
         }},
        {"streak_bursts",
         [] {
             efEffect::SpawnStreakBurst({-12, 4, 0}, false, 6, 40, -0.1f);
             efEffect::SpawnSparkFanBurst({12, 4, 0}, false, 6);
         }},
        {"healing_burst",
         [] {
             (void)efEffect::SpawnHealingBurst({0, 0, 0}, 8);
         }},
        {"twinkle_bombs",
         [] {
             for (int i = 0; i < 3; ++i) {
                 new efEffect::CTwinkleBom({-10.0f + 10 * i, 5, 0}, 0x80C86432, 4, 0.6, 3);
             }
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        build();
        double at = 0;
        int lit = 0;
        for (const auto& [time, suffix] : {std::pair{0.25, "_a"}, std::pair{0.45, "_b"}}) {
            CEffectView::Capture();
            CEffect::UpdateAll(0);
            while (at < time) {
                CEffectView::Capture();
                CEffect::UpdateAll(1.0 / 60);
                at += 1.0 / 60;
            }
            draw();
            keep_screenshot(std::string("class_") + name + suffix);
            lit += lit_pixels();
        }
        EXPECT_GT(lit, 0);
        CEffect::ClearAll();
    }
}

} // namespace
} // namespace test
