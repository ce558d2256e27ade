// The blows, thrusts, drains, uppers, storms, sword skills and knife slashes drawn at two fixed times, with all the
// pieces they take from the other classes. With $FOLGRIN_SHOTS set it leaves blow_NAME_a.png and
// blow_NAME_b.png for a person to look at.

#include "device/support/device_fixture.h"
#include "effect/billboard.h"
#include "effect/classes/drains.h"
#include "effect/classes/fire_storm.h"
#include "effect/classes/ice_needle_row.h"
#include "effect/classes/knife_slashes.h"
#include "effect/classes/knife_streaks.h"
#include "effect/classes/machine_gun.h"
#include "effect/classes/rotating_blow.h"
#include "effect/classes/shear_hits.h"
#include "effect/classes/sword_skills.h"
#include "effect/classes/thrust_hits.h"
#include "effect/classes/uppers.h"
#include "effect/effect.h"
#include "effect/engine/factory.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace test {
namespace {

constexpr math::extent_t sheet_size{320, 240};

// Draws white texels whose alpha peaks where the distance from the centre, in units of half the
// picture, equals ring_at, and falls to nothing at width on either side. With (0, 1) that is a
// filled dot fading out towards the edge; with (0.8, 0.15) it is a ring between radii 0.65 and
// 0.95.
gfx::image_t dot(float ring_at, float width) {
    gfx::image_t image({32, 32});
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // The centre lies between texels 15 and 16, so the picture is symmetric. The four
            // middle texels are about 0.707 texels away, which gives r = 0.044 and, for a filled
            // dot, an alpha of 243.
            const float r = std::hypot(x - 15.5f, y - 15.5f) / 16;
            const float strength = std::max(0.0f, 1 - std::abs(r - ring_at) / width);
            // Strength stays between 0 and 1, so the cast gives 0 to 255 and the shift fills just
            // the alpha byte. The colour is left white so that the tint comes from whatever draws
            // the picture.
            image.at(x, y) = (static_cast<gfx::color_t>(strength * 255) << 24) | 0xffffff;
        }
    }
    return image;
}

// Four dots, one a cell of a 2 x 2 sheet.
gfx::image_t dot_sheet() {
    const gfx::image_t cell = dot(0, 1);
    gfx::image_t sheet({64, 64});
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The modulo repeats the same dot in each quarter, so it makes no difference which
            // cell a sprite picks.
            sheet.at(x, y) = cell.at(x % 32, y % 32);
        }
    }
    return sheet;
}

// Gives the test a small drawing device with a fixed camera and stand-alone pictures under the
// names the effects load, and swaps the global sound player for a silent one while it lives.
class BlowContactSheet : public device_fixture_t {
protected:
    BlowContactSheet() : device_fixture_t(sheet_size) {
        D3D_SetViewport({0, 0, sheet_size.width, sheet_size.height, 0, 1});
        // The aspect ratio repeats the numbers of sheet_size, so a change of the sheet's shape has
        // to be made here too.
        D3D_SetPerspective(math::pi / 4, 320.0f / 240.0f, 1, 500);
        D3D_SetLookAt({0, 25, -50}, {0, 4, 0}, {0, 1, 0});
        auto& d = device();
        d.set_render_state(D3DRS_ALPHABLENDENABLE, 1);
        d.set_render_state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        // Source alpha with a destination factor of one adds light to what is already there:
        // overlapping pieces brighten each other, and a black texel changes nothing.
        d.set_render_state(D3DRS_DESTBLEND, D3DBLEND_ONE);
        d.set_render_state(D3DRS_CULLMODE, D3DCULL_NONE);
        D3D_SetBaseStates();
        for (const char* name : {"ball_02", "ball_03", "ball_05", "spark_ball", "shine_00", "hit1", "hit2", "explo_00",
                                 "explo_16", "cross_00"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0, 1));
        }
        // These names get rings instead of filled dots, so the two kinds can be told apart in the
        // pictures.
        for (const char* name : {"circle_11", "circle_02", "circle_04", "circle_30", "circle_18", "wind_00"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", dot(0.8f, 0.15f));
        }
        write_picture("bmp/effect/par01.png", dot_sheet());
        write_picture("bmp/effect/recite_0.png", dot_sheet());
        write_picture("bmp/effect/smoke_00.png", dot(0, 1));
        write_picture("bmp/effect/smoke.png", dot(0, 1));
        for (const char* name : {"effect01", "effect06", "effect09", "beam_00", "beam_02"}) {
            write_picture(std::string("bmp/effect/") + name + ".png", gfx::image_t({32, 32}, 0xa0ffffff));
        }
        write_picture("bmp/effect/ice_00.png", gfx::image_t({32, 32}, 0xc0a0c0ff));
        SoundEffectPlayer() = [](std::u16string_view, std::int32_t) {};
    }
    // The body runs before the base class is torn down, so the effects are cleared while the
    // device still exists and while the silent player is still in place.
    ~BlowContactSheet() override {
        CEffect::ClearAll();
        SoundEffectPlayer() = saved_player_;
    }

    // Counts the pixels with any colour in them. The mask drops the alpha byte, so the count tells
    // something about the effects only over a black background.
    static int lit_pixels() {
        const gfx::image_t shot = screenshot();
        int count = 0;
        for (int y = 0; y < sheet_size.height; ++y) {
            for (int x = 0; x < sheet_size.width; ++x) {
                count += (shot.at(x, y) & 0x00ffffff) != 0 ? 1 : 0;
            }
        }
        return count;
    }

private:
    // This initializer runs before the constructor's body, so it copies the player that was set
    // before the silent one replaces it.
    std::function<void(std::u16string_view, std::int32_t)> saved_player_ = SoundEffectPlayer();
};

TEST_F(BlowContactSheet, EveryClassShowsSomethingAtTwoTimes) {
    struct case_t {
        const char* name;
        std::function<void()> build;
    };
    // Declared outside the cases because the machine gun's handle has to outlive the build call
    // that fills it; that lambda alone captures by reference.
    held_effect_t shot;
    const case_t cases[] = {
        {"rotate_blow",
         [] {
             efEffect::SpawnRotateBlow({0, 0, 0}, 12);
         }},
        {"skill_hit",
         [] {
             new efEffect::CSkillHit1({0, 4, 0}, 2);
         }},
        {"shear_hit",
         [] {
             efEffect::SpawnShearHit({0, 4, 0}, 8);
         }},
        {"shear_burst",
         [] {
             efEffect::SpawnShearBurst({0, 4, 0}, true, 6, 1.5f);
         }},
        {"machine_gun",
         [&] {
             EffectParam param;
             param.position = {-10, 4, 0};
             param.scale = {6, 6, 6};
             param.rotation.x = 1;
             param.set_first(25);
             shot = held_effect_t::owned(efEffect::SpawnMachineGunShot(param));
             shot.enter_table();
         }},
        {"ice_needles",
         [] {
             new efEffect::CIceNeedle2({-15, 0, 0}, {1, 0, 0}, 8, 2.5f);
         }},
        {"thrust",
         [] {
             efEffect::SpawnHitThrust3Rings({0, 4, 0}, {1, 0, 0}, 10);
         }},
        {"drains",
         [] {
             efEffect::SpawnDrainPurple({-15, 0, 0}, {15, 6, 0}, 6);
         }},
        {"upper",
         [] {
             new efEffect::CUpper({0, 0, 0}, 0xC8000000, 1, false, 5, 6);
         }},
        {"fire_storm",
         [] {
             new efEffect::CFireStorm({0, 0, 0}, false, 1.5f);
         }},
        {"god_power",
         [] {
             new efEffect::CGodPower({0, 2, 0}, {1, 0, 0}, 1, 6);
         }},
        {"sword_pillar",
         [] {
             new efEffect::CSwordSkill04({0, 0, 0}, 8);
         }},
        {"sword_spiral",
         [] {
             efEffect::SpawnSwordSpiral({0, 6, 0}, 8, 1);
         }},
        {"sword_skill05",
         [] {
             efEffect::SpawnSwordSkill05({0, 0, 0}, 8);
         }},
        {"knife_skill04",
         [] {
             efEffect::SpawnKnifeSkill04({0, 4, 0}, 12, 0.5f);
         }},
        {"knife_slash",
         [] {
             efEffect::SpawnKnifeSlash({0, 4, 0}, 0xC8643296, 6);
         }},
        {"knife_strike",
         [] {
             efEffect::SpawnKnifeStrikeAngled({0, 4, 0}, 2, 30, 1);
         }},
        {"knife_double_slash",
         [] {
             efEffect::SpawnKnifeDoubleSlash({0, 4, 0}, 2);
         }},
        {"knife_impact",
         [] {
             efEffect::SpawnKnifeImpact({0, 4, 0}, 6);
         }},
        {"rotated_flashes",
         [] {
             efEffect::SpawnRotatedFlashes({0, 4, 0}, 0x8CC85032, 8, 0.5f, 0xC8C85032);
         }},
        {"god_power_up",
         [] {
             new efEffect::CGodPower({0, 0, 0}, {0, 1, 0}, 6, 4);
         }},
        {"knife_cross",
         [] {
             efEffect::SpawnKnifeSkillCross({0, 4, 0}, 3, 6, 0.05);
         }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        build();
        // Time carries over from the first shot to the second, so the effect is built once. At
        // 1/60 a step, the first shot comes after ten steps, at about 0.167, and the second goes
        // on from there to about 0.3.
        double at = 0;
        int lit = 0;
        for (const auto& [time, suffix] : {std::pair{0.16, "_a"}, std::pair{0.3, "_b"}}) {
            CEffectView::Capture();
            // A step of zero length runs the update without moving time on, so pieces made during
            // an update can appear before the clock starts.
            CEffect::UpdateAll(0);
            while (at < time) {
                CEffectView::Capture();
                CEffect::UpdateAll(1.0 / 60);
                at += 1.0 / 60;
            }
            clear();
            // Groups are drawn in rising order into one picture; a piece in a group above 8 would
            // not show.
            for (std::int32_t group = 0; group <= 8; ++group) {
                CEffect::DrawGroup(group, 1);
            }
            keep_screenshot(std::string("blow_") + name + suffix);
            lit += lit_pixels();
        }
        EXPECT_GT(lit, 0);
        // Empties the table before the next case, whose count would otherwise include light from
        // this one. The handle is ended as well, since it is shared by the whole loop.
        CEffect::ClearAll();
        shot.end();
    }
}

} // namespace
} // namespace test
