// What the stage shows of a use beyond its blows, on the proving ground's first floor: Mira's own uses there carry
// presentation parts in their motions (she fades, swells, lunges out and back, the floor darkens; an item figure arcs
// to the rat and a thrown weapon flies out and back, then the screen flashes white; she leaps onto the rat and hops
// home; she is tossed up; she hushes the floor; angered, she shows the angry aura; Tib the cat appears beside her; her
// stamping blow shakes the view; she stops time). Each use is handed over as a player's use is, and plays on the live
// stage. Beside them: the HUD's gauge of Mira's hit points under the rat's blows, and the proving ground's own
// bodies, the ember ball whose body is a ball of sparks and the moon rat that takes the stopped time's look, and the
// cellar rat that her frost breath freezes, which takes the ice block's shape until it thaws (a moon rat frozen in the
// stopped time keeps its inverted colours in that shape), the masked rat whose body
// has the face parts of its model, and, on a floor where the foes beyond Mira's sight are hidden, an ember ball down a
// passage whose sparks hide with it.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/driver/container.h"
#include "core/scene/core.h"
#include "data/tables/skill.h"
#include "device/d3d/app.h"
#include "effect/billboard.h"
#include "effect/classes/large_attacks.h"
#include "effect/effect.h"
#include "effect/vertex_mgr.h"
#include "interface/actor/actor.h"
#include "interface/actor/footer.h"
#include "interface/hud/cockpit.h"
#include "interface/hud/hp_gauges.h"
#include "interface/hud/popups.h"
#include "interface/hud/stage_flights.h"
#include "interface/implement.h"
#include "interface/stage_facade.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "puppet/holder.h"
#include "puppet/implement.h"
#include "scenario/sound/scene_sound.h"
#include "script/variables.h"
#include "settings/sound_fades.h"
#include "store/state/tables.h"
#include "ui/widget/image_text.h"
#include "ui/widget/solid_box.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

/// Mira's proving-ground uses, each a blow on the cell ahead whose motion carries the parts named.
constexpr gameid::SKILL_ID fade_and_swell = 0x10000580, flights_and_flash = 0x10000581, leap = 0x10000582,
                           tossed = 0x10000583;
/// Mira's hush: the floor goes silent for two turns.
constexpr gameid::SKILL_ID hush = 0x10000584;
/// Mira's temper: she takes the angered condition for two turns, whose passive shows the angry aura on her.
constexpr gameid::SKILL_ID temper = 0x10000585;
constexpr gameid::CONDITION_ID angered = 0x24000058;
constexpr std::int32_t angry_aura = 8;
/// Mira's call for help: Tib, the lighthouse cat (race 202), appears beside her for a moment and fades away.
constexpr gameid::SKILL_ID call_for_help = 0x10000586;
constexpr gameid::RACE_ID tib = 202;
/// Mira's gathering breath: the floor's music fades out and she holds her charging pose; her quelling blow stops the
/// music.
constexpr gameid::SKILL_ID gathering_breath = 0x10000587, quelling_blow = 0x10000588;
/// Mira's stamping blow: the view shakes at strength 1.5, dying away over a second.
constexpr gameid::SKILL_ID stamping_blow = 0x10000780;
constexpr float stamp_strength = 1.5f;
/// The ember ball, whose body is not a figure but a ball of sparks of the effect engine.
constexpr gameid::RACE_ID ember_ball = 200;
constexpr gameid::RACE_ID cellar_rat = 101;
/// Mira's time stop; the moon rat, whose look takes the stage's screen states, such as the stopped time's.
constexpr gameid::SKILL_ID stop_time = 0x10000310;
constexpr gameid::RACE_ID moon_rat = 201;
/// Mira's frost breath freezes what stands on the cell ahead for two of its turns; a frozen cellar rat is the ice
/// block, whose presentation is the crab's (102) where the rat's own is 101.
constexpr gameid::SKILL_ID frost_breath = 0x10000482;
constexpr gameid::CONDITION_ID frozen = 0x24000011;
constexpr std::int32_t rat_look = 101, ice_block_look = 102;
/// The masked rat, whose model's folder holds the picture of its plain face (0) and none of its wink (1) or grin (2).
constexpr gameid::RACE_ID masked_rat = 240;

/// The mean brightness of the screen, 0 to 255.
double brightness(const gfx::image_t& image) {
    double sum = 0;
    for (const gfx::color_t pixel : image.pixels()) {
        sum += static_cast<double>((pixel & 0xffu) + (pixel >> 8 & 0xffu) + (pixel >> 16 & 0xffu)) / 3.0;
    }
    return image.empty() ? 0 : sum / static_cast<double>(image.pixels().size());
}

/// How much bluer than red the screen's left edge is, on the mean, -255 to 255.
double edge_blueness(const gfx::image_t& image) {
    double sum = 0;
    int count = 0;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        for (int x = 0; x < 20; ++x) {
            sum += static_cast<double>(gfx::blue_of(image.at(x, y))) - gfx::red_of(image.at(x, y));
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

/// The strongly red pixels of the screen within the rectangle.
int red_pixels(const gfx::image_t& image, math::rect_t area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const gfx::color_t pixel = image.at(x, y);
            count += gfx::red_of(pixel) > 150 && gfx::green_of(pixel) < 90 && gfx::blue_of(pixel) < 90 ? 1 : 0;
        }
    }
    return count;
}

/// The mean brightness of the screen in the square of the side around the point, 0 to 255.
double brightness_around(const gfx::image_t& image, math::vec2_t centre, int side) {
    double sum = 0;
    int count = 0;
    const int left = static_cast<int>(centre.x) - side / 2, top = static_cast<int>(centre.y) - side / 2;
    for (int y = std::max(top, 0); y < std::min(top + side, image.height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + side, image.width()); ++x) {
            const gfx::color_t pixel = image.at(x, y);
            sum += (gfx::red_of(pixel) + gfx::green_of(pixel) + gfx::blue_of(pixel)) / 3.0;
            ++count;
        }
    }
    return count == 0 ? 0 : sum / count;
}

/// The balls of sparks in the effect table.
std::size_t energy_balls() {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        count += dynamic_cast<const efEffect::CEnergyBall*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return count;
}

float horizontal_distance(const math::vec3_t& a, const math::vec3_t& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

/// The glowing billboards (the sparks and cores of the balls of sparks among them) within the distance of the point.
std::size_t glows_near(const math::vec3_t& point, float distance) {
    constexpr std::int32_t glow_group = 5;
    const CVertexMgr* batcher = CVertexMgr::Find(glow_group);
    if (batcher == nullptr) {
        return 0;
    }
    return static_cast<std::size_t>(std::ranges::count_if(batcher->Billboards(), [&](const CBillboard* billboard) {
        if (billboard == nullptr) {
            return false;
        }
        const math::vec3_t at = billboard->current.pos;
        return std::hypot(at.x - point.x, at.y - point.y, at.z - point.z) < distance;
    }));
}

class StagePresentation : public cellars_fixture_t {
protected:
    // Many of these look at the screen while a use plays.
    StagePresentation() : cellars_fixture_t("stage_presentation", ground_t::proving) { draw_frames(); }

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(go_straight_down());
        ASSERT_TRUE(rat_ahead(1));
        ASSERT_TRUE(mira_body());
    }

    static puppet::implement_t* mira_body() {
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
        return actor && actor->body() ? &actor->body_implementation() : nullptr;
    }

    /// Mira performs the skill as a handed-over use; `each_frame` runs after every frame until her next turn.
    void perform(gameid::SKILL_ID skill, const std::function<void()>& each_frame) {
        const info::skillinf_t* record = info::skillinf_lookup(skill);
        ASSERT_TRUE(record != nullptr && record->id == skill) << std::hex << skill;
        scene().push_handover({.skill = record, .key = 0});
        bool began = false;
        for (int frame = 0; frame < 600 && (!began || !turn_ready()); ++frame) {
            game->frames();
            began = began || !turn_ready();
            each_frame();
        }
        ASSERT_TRUE(began) << "Mira performs the use";
        ASSERT_TRUE(turn_ready()) << log_text();
        game->frames(10);
    }

    /// The unit that stands on the cell, or null.
    static std::shared_ptr<battle::unit::unit_t> unit_at(math::point_t cell) {
        for (const auto& [id, object] : scene().units()) {
            if (object->area().contains(cell)) {
                return std::dynamic_pointer_cast<battle::unit::unit_t>(object);
            }
        }
        return nullptr;
    }

    /// How far the view's look-at point of the last frame lies from the camera's own target, along the furthest
    /// axis.
    static float view_jitter() {
        const SFieldExtend& view = scene().scene().active;
        const math::vec3_t off = D3D_App().kept.look_at - (view.camera.position + view.camera_offset);
        return std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)});
    }

    /// The stage's nodes of the type alive now: its flights and fades.
    template <class Flight>
    static std::vector<std::shared_ptr<Flight>> flights() {
        std::vector<std::shared_ptr<Flight>> found;
        scene().advancers().for_each([&](const std::shared_ptr<advancer::node_t>& node) {
            if (auto flight = std::dynamic_pointer_cast<Flight>(node)) {
                found.push_back(std::move(flight));
            }
        });
        return found;
    }
};

// Mira fades to 0.4 and back, swells to one and a half times her size and back, steps out 0.8 of a cell and back, and
// the floor darkens for a second, all while the use plays; afterwards she is as she was.
TEST_F(StagePresentation, AUsesPartsFadeSwellAndMoveMiraAndDarkenTheFloor) {
    puppet::implement_t& body = *mira_body();
    const double opacity_before = body.opacity();
    const float scale_before = body.scale_y();
    const math::vec3_t home = body.position;
    const double light = brightness(game->screen());

    double faintest = opacity_before;
    float largest = scale_before;
    float furthest = 0;
    double darkest = light;
    int frame = 0;
    ASSERT_NO_FATAL_FAILURE(perform(fade_and_swell, [&] {
        faintest = std::min(faintest, body.opacity());
        largest = std::max(largest, body.scale_y());
        furthest = std::max(furthest, horizontal_distance(body.position, home));
        if (++frame % 6 == 0) {
            darkest = std::min(darkest, brightness(game->screen()));
        }
        if (frame == 30) {
            shot("faded_and_swollen");
        }
    }));

    EXPECT_NEAR(faintest, 0.4 * opacity_before, 0.02);
    EXPECT_NEAR(largest, 1.5f, 0.02f);
    EXPECT_GT(furthest, 0.5f) << "she stepped out";
    EXPECT_LT(darkest, light * 0.8) << "the floor darkened";
    EXPECT_DOUBLE_EQ(body.opacity(), opacity_before);
    EXPECT_FLOAT_EQ(body.scale_y(), scale_before);
    EXPECT_LT(horizontal_distance(body.position, home), 0.01f) << "she came back";
    // The darkness fades out over a second and a half.
    game->frames(100);
    EXPECT_NEAR(brightness(game->screen()), light, light * 0.1);
}

// The item figure arcs from Mira to the rat, rising above both on the way; the thrown weapon flies out to the rat and
// comes back to Mira; then the screen flashes white and fades back. None of them outlasts the use.
TEST_F(StagePresentation, AUseFliesAnItemAndAWeaponAndFlashesTheScreen) {
    const math::vec3_t mira_at = mira_body()->position;
    const double light = brightness(game->screen());

    bool item_flew = false;
    float item_peak = -std::numeric_limits<float>::infinity();
    float weapon_out = 0;
    float weapon_back = std::numeric_limits<float>::infinity();
    double brightest = light;
    bool weapon_seen = false;
    int frame = 0;
    ASSERT_NO_FATAL_FAILURE(perform(flights_and_flash, [&] {
        ++frame;
        for (const auto& flight : flights<Interface::fly_appearance_t>()) {
            item_flew = true;
            item_peak = std::max(item_peak, flight->position_at(0.5f).y);
            if (flight->position_at(0.5f).y <= flight->position_at(0.0f).y) {
                ADD_FAILURE() << "the item's arc rises";
            }
        }
        for (const auto& flight : flights<Interface::fly_temari_t>()) {
            const float from_mira = horizontal_distance(flight->position_now(), mira_at);
            weapon_out = std::max(weapon_out, from_mira);
            if (weapon_out > 1.0f) {
                weapon_back = std::min(weapon_back, from_mira);
            }
            if (!weapon_seen) {
                weapon_seen = true;
                shot("flights");
            }
        }
        if (frame % 3 == 0) {
            const double now = brightness(game->screen());
            if (now > brightest) {
                brightest = now;
                if (now > 200) {
                    shot("white_flash");
                }
            }
        }
    }));

    EXPECT_TRUE(item_flew);
    EXPECT_GT(item_peak, mira_at.y + 1.0f) << "the arc goes above the heads";
    EXPECT_TRUE(weapon_seen);
    EXPECT_GT(weapon_out, 1.0f) << "the weapon reached out toward the rat";
    EXPECT_LT(weapon_back, 0.5f) << "and came back to Mira";
    EXPECT_GT(brightest, 235) << "the screen went white";
    EXPECT_THAT(flights<Interface::fly_appearance_t>(), testing::IsEmpty());
    EXPECT_THAT(flights<Interface::fly_temari_t>(), testing::IsEmpty());
    EXPECT_NEAR(brightness(game->screen()), light, light * 0.1);
}

// Mira leaps high, comes down on the rat's cell and hops back home; tossed, she goes up and comes down where she was.
TEST_F(StagePresentation, AUseLiftsMiraAndSetsHerDownAgain) {
    struct case_t {
        gameid::SKILL_ID skill;
        float least_rise;
        bool lands_away;
    };
    for (const case_t& c : {case_t{leap, 10.0f, true}, case_t{tossed, 1.0f, false}}) {
        SCOPED_TRACE(std::to_string(c.skill & 0xfff));
        const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
        const math::vec3_t home = *actor->position();
        float highest = home.y;
        float furthest = 0;
        ASSERT_NO_FATAL_FAILURE(perform(c.skill, [&] {
            const math::vec3_t at = *actor->position();
            highest = std::max(highest, at.y);
            if (at.y <= home.y + 0.01f) {
                furthest = std::max(furthest, horizontal_distance(at, home));
            }
        }));
        EXPECT_GT(highest, home.y + c.least_rise);
        if (c.lands_away) {
            EXPECT_GT(furthest, 1.0f) << "she came down on the rat's cell";
        }
        EXPECT_LT(horizontal_distance(*actor->position(), home), 0.01f);
        EXPECT_NEAR(actor->position()->y, home.y, 0.01f);
    }
    shot("set_down");
}

// Mira's hush silences the floor: the HUD's blue haze shows at the screen's edges, the sound effects go silent and the
// music fades out within a second. Two turns on the silence lifts, the log says so, and the sounds and the music come
// back.
TEST_F(StagePresentation, AHushedFloorMutesTheSoundsAndTheMusicUntilItLifts) {
    constexpr std::int32_t full = 10000;
    const std::int32_t music = FadedMusicVolume();
    ASSERT_GT(music, 0);
    ASSERT_EQ(FadedSoundVolume(full), full);
    const double edge = edge_blueness(game->screen());
    ASSERT_NO_FATAL_FAILURE(perform(hush, [] {}));
    game->frames(70);
    EXPECT_TRUE(stage().cockpit().live_anacoustic());
    EXPECT_GT(edge_blueness(game->screen()), edge + 40);
    EXPECT_EQ(FadedMusicVolume(), 0);
    EXPECT_EQ(FadedSoundVolume(full), 0);
    EXPECT_THAT(log_text(), testing::HasSubstr("hushes the cellars: not a sound carries!"));
    shot("hushed");

    for (int turn = 0; turn < 4 && log_text().find("Sounds carry in the cellars again.") == std::string::npos; ++turn) {
        command("Return");
    }
    EXPECT_THAT(log_text(), testing::HasSubstr("Sounds carry in the cellars again."));
    game->frames(70);
    EXPECT_EQ(FadedMusicVolume(), music);
    EXPECT_EQ(FadedSoundVolume(full), full);
    EXPECT_LT(edge_blueness(game->screen()), edge + 10);
}

// Angered, Mira shows the angry aura: its red marks flap over her head while the condition lasts, and go with it.
TEST_F(StagePresentation, AnAngeredMiraShowsTheAngryAuraWhileTheConditionLasts) {
    // Mira stands in the middle of the screen; her head is above it.
    const math::rect_t head{560, 200, 720, 340};
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(mira()->id());
    ASSERT_FALSE(actor->aura(angry_aura));
    ASSERT_EQ(red_pixels(game->screen(), head), 0);
    ASSERT_NO_FATAL_FAILURE(perform(temper, [] {}));
    ASSERT_TRUE(mira()->has_condition(angered));
    EXPECT_TRUE(actor->aura(angry_aura));
    for (int flap = 0; flap < 2; ++flap) {
        EXPECT_GT(red_pixels(game->screen(), head), 20) << "flap " << flap;
        shot("angered_" + std::to_string(flap));
        game->frames(30);
    }

    for (int turn = 0; turn < 4 && mira()->has_condition(angered); ++turn) {
        command("Return");
    }
    EXPECT_FALSE(mira()->has_condition(angered));
    game->frames(30);
    EXPECT_FALSE(actor->aura(angry_aura));
    EXPECT_EQ(red_pixels(game->screen(), head), 0);
}

// Called for help, Tib appears beside Mira, fades in, strikes with her and fades away again.
TEST_F(StagePresentation, TibAppearsBesideMiraForAMomentAndFadesAway) {
    const auto tib_shown = [] { return std::ranges::count(stage().shown_satellites(), tib) != 0; };
    ASSERT_FALSE(tib_shown());
    bool appeared = false;
    double clearest = 0;
    bool pictured = false;
    ASSERT_NO_FATAL_FAILURE(perform(call_for_help, [&] {
        appeared = appeared || tib_shown();
        for (const auto& fade : flights<Interface::fader_t>()) {
            clearest = std::max(clearest, fade->factor());
            if (!pictured && fade->factor() == 1.0) {
                pictured = true;
                shot("tib_beside_mira");
            }
        }
    }));
    EXPECT_TRUE(appeared);
    EXPECT_DOUBLE_EQ(clearest, 1.0) << "she fades in fully";
    game->frames(60);
    EXPECT_FALSE(tib_shown()) << "she has faded away";
    EXPECT_THAT(flights<Interface::fader_t>(), testing::IsEmpty());
}

// While a piece plays on the floor, Mira gathers her breath: she holds her charging pose and the music fades out, the
// piece kept in mind for later; her quelling blow then stops the music.
TEST_F(StagePresentation, AUseFadesOrStopsTheFloorsMusicAndHoldsAPose) {
    constexpr std::int32_t cellar_piece = 2;
    game->lua("_playmusic(2, 1, 100)");
    game->frames(2);
    const std::int32_t playing = get_named_int(scenario::music_variable);
    ASSERT_EQ(playing, cellar_piece) << "the floor plays its music";
    data::edit_dungeon_data().music_number = 0;
    bool charging = false;
    ASSERT_NO_FATAL_FAILURE(perform(gathering_breath, [&] {
        const puppet::player_t* player = mira_body()->current_player();
        charging = charging || (player != nullptr && player->name == "CHARGE");
    }));
    EXPECT_TRUE(charging);
    EXPECT_EQ(data::dungeon_data().music_number, playing) << "the piece is kept in mind";
    EXPECT_EQ(get_named_int(scenario::music_variable), playing) << "fading, not stopped";

    ASSERT_NO_FATAL_FAILURE(perform(quelling_blow, [] {}));
    EXPECT_EQ(get_named_int(scenario::music_variable), 0);
}

// Mira's stamping blow shakes the view: the look-at point jitters about the camera's target, never further than the
// shake's strength, which starts at 1.5 and dies away; a second on the view is steady again.
TEST_F(StagePresentation, AStampingBlowShakesTheView) {
    constexpr float steady = 0.01f;
    ASSERT_LT(view_jitter(), steady);
    float strongest = 0;
    float widest = 0;
    float beyond = 0;
    bool pictured = false;
    ASSERT_NO_FATAL_FAILURE(perform(stamping_blow, [&] {
        const float strength = scene().scene().shake_strength;
        const float jitter = view_jitter();
        strongest = std::max(strongest, strength);
        widest = std::max(widest, jitter);
        beyond = std::max(beyond, jitter - strength);
        if (!pictured && jitter > stamp_strength / 2) {
            pictured = true;
            shot("shaken");
        }
    }));
    // The first frame of the shake already takes a sixtieth of its strength away.
    EXPECT_NEAR(strongest, stamp_strength, stamp_strength / 30);
    EXPECT_GT(widest, stamp_strength / 3) << "the view shook";
    EXPECT_LT(beyond, steady) << "within the strength of the moment";
    game->frames(60);
    EXPECT_EQ(scene().scene().shake_strength, 0.0f);
    EXPECT_LT(view_jitter(), steady);
}

// Turned away from the rat, Mira lets it strike her while she has little left: the HUD's panel, which last showed her
// whole, rolls down to what the blow leaves her. Frame by frame its figures follow what it shows of her hit points:
// the number, the bar's length and the bar's colour, green down to a fifth of her maximum (btConfig 26) and the low
// yellow below it. (She is in a pinch already, so the blow brings no answer.) The panel ends on what she has.
TEST_F(StagePresentation, MirasGaugeFollowsTheRatsBlowsAndTurnsYellowWhenSheIsLow) {
    constexpr gfx::color_t green = 0xff36c100, yellow = 0xfff2be17;
    constexpr float low_share = 0.2f;
    constexpr double little = 3;
    const Interface::pc_drawer_t& panel = *stage().cockpit().pc_drawer();
    const double most = mira()->max_hp();
    ASSERT_GE(most * low_share, little + 1) << "her whole gauge is green";
    ASSERT_EQ(panel.hp().shown(), static_cast<std::int32_t>(most));
    ASSERT_EQ(panel.bar().color(), green);
    const std::int32_t away_from_rat = (mira()->dir + 4) % 8;
    static_cast<void>(mira()->set_hp(little, true));
    ASSERT_EQ(mira()->hp(), little);

    bool went_low = false;
    int mismatches = 0;
    for (int turn = 0; turn < 4 && mira()->hp() == little; ++turn) {
        carry_mira_to(*game, mira()->position(), away_from_rat);
        game->key("Return");
        for (int frame = 0; frame < 600 && (frame < 10 || !turn_ready()); ++frame) {
            game->frames();
            const std::int32_t shown = panel.hp().shown();
            const bool low = static_cast<float>(shown) / static_cast<float>(panel.max_hp()) < low_share;
            if (low && !went_low) {
                went_low = true;
                shot("low_gauge");
            }
            const bool follows = panel.current_text().number() == static_cast<std::uint32_t>(shown) &&
                                 panel.bar().value() == shown && panel.bar().color() == (low ? yellow : green);
            mismatches += follows ? 0 : 1;
        }
        ASSERT_GT(mira()->hp(), 0) << "the rat's blows leave her standing";
    }
    EXPECT_TRUE(went_low) << log_text();
    EXPECT_EQ(mismatches, 0);
    game->frames(120);
    const auto left = static_cast<std::int32_t>(mira()->hp());
    EXPECT_FALSE(panel.hp().moving());
    EXPECT_EQ(panel.hp().shown(), left);
    EXPECT_EQ(panel.current_text().number(), static_cast<std::uint32_t>(left));
    EXPECT_EQ(panel.maximum_text().number(), static_cast<std::uint32_t>(most));
    EXPECT_EQ(panel.bar().color(), static_cast<float>(left) / static_cast<float>(most) < low_share ? yellow : green);
    shot("gauge_after");
}

// An ember ball that comes onto the floor is a ball of sparks where it stands: its body is the effect engine's ball,
// which glows on the screen at the unit's place. Under it stands its name, where the rat has a gauge of its hit
// points. When the ball falls to Mira's blows, the sparks go with it.
TEST_F(StagePresentation, AnEmberBallIsABallOfSparksUntilItFalls) {
    constexpr int around = 40;
    ASSERT_EQ(energy_balls(), 0u);
    const std::optional<math::point_t> cell = free_cell_beside(mira()->position());
    ASSERT_TRUE(cell);
    const double floor_before = brightness(game->screen());
    const std::shared_ptr<battle::unit::unit_t> ball = add_unit_at(ember_ball, *cell);
    ASSERT_TRUE(ball);
    game->frames(30);
    std::weak_ptr<Interface::actor_t> seen = stage().stage().find_actor(ball->id());
    math::vec2_t at;
    {
        const std::shared_ptr<Interface::actor_t> actor = seen.lock();
        ASSERT_TRUE(actor && actor->body());
        EXPECT_NE(dynamic_cast<const puppet::effect_holder_t*>(actor->body_implementation().holder()), nullptr);
        ASSERT_TRUE(stage().project(actor->body_implementation().position, at));
        ASSERT_TRUE(actor->footer());
        const Interface::footer_t::text_t* name = actor->footer()->text_drawer();
        EXPECT_TRUE(name != nullptr && name->text.view() == u"Ember Ball");
        EXPECT_EQ(actor->footer()->hp_drawer(), nullptr);
    }
    {
        const std::shared_ptr<Interface::actor_t> rat = stage().stage().find_actor(find_race(cellar_rat)->id());
        ASSERT_TRUE(rat && rat->footer());
        EXPECT_NE(rat->footer()->hp_drawer(), nullptr);
    }
    EXPECT_EQ(energy_balls(), 1u);
    const double glow = brightness_around(game->screen(), at, around);
    EXPECT_GT(glow, floor_before + 40) << "the sparks glow where the ball stands, at " << at.x << ", " << at.y;
    shot("ember_ball");

    foe_fight_t fight(ball);
    while (fight.goes_on() && fight.strike(*game)) {
    }
    ASSERT_FALSE(fight.stands()) << log_text();
    game->frames(60);
    EXPECT_TRUE(seen.expired()) << "the ball's actor has left the stage";
    EXPECT_EQ(energy_balls(), 0u);
    EXPECT_LT(brightness_around(game->screen(), at, around), glow - 40) << "the sparks have gone";
}

// While the time that Mira stops stands still, the moon rat, whose look takes the stage's screen states, shows its
// colours inverted, and so does one that comes onto the floor meanwhile, and both keep them when Mira stops time again
// while it stands still; the cellar rat keeps its own colours. When time flows again, so do the moon rats' colours.
TEST_F(StagePresentation, StoppedTimeInvertsTheColoursOfTheUnitsThatTakeTheStagesStates) {
    const auto actor_of = [](const std::shared_ptr<battle::unit::unit_t>& unit) {
        return unit ? stage().stage().find_actor(unit->id()) : nullptr;
    };
    const std::shared_ptr<Interface::actor_t> rat = actor_of(find_race(cellar_rat));
    const std::optional<math::point_t> first = free_cell_beside(mira()->position());
    ASSERT_TRUE(rat && first);
    const std::shared_ptr<Interface::actor_t> moon = actor_of(add_unit_at(moon_rat, *first));
    ASSERT_TRUE(moon);
    game->frames(10);
    ASSERT_FALSE(moon->is_inverted());

    ASSERT_NO_FATAL_FAILURE(perform(stop_time, [] {}));
    ASSERT_GT(scene().global_state().stop_watch.value_or(0), 0) << "time stands still";
    EXPECT_TRUE(moon->is_inverted());
    EXPECT_TRUE(moon->body_implementation().looks().inverted());
    EXPECT_FALSE(rat->is_inverted());
    EXPECT_FALSE(rat->body_implementation().looks().inverted());
    shot("time_stopped");

    const std::optional<math::point_t> second = free_cell_beside(mira()->position());
    ASSERT_TRUE(second);
    const std::shared_ptr<Interface::actor_t> late = actor_of(add_unit_at(moon_rat, *second));
    ASSERT_TRUE(late);
    game->frames(10);
    EXPECT_TRUE(late->is_inverted()) << "it comes into the stopped time";

    // Stopped again while it stands still, time stands still the longer, and both moon rats keep their look.
    ASSERT_NO_FATAL_FAILURE(perform(stop_time, [] {}));
    EXPECT_THAT(log_text(), testing::HasSubstr("holds time still a while longer."));
    EXPECT_TRUE(moon->is_inverted());
    EXPECT_TRUE(late->is_inverted());
    EXPECT_TRUE(late->body_implementation().looks().inverted());
    EXPECT_FALSE(rat->is_inverted());

    for (int turn = 0; turn < 12 && log_text().find("Time flows again.") == std::string::npos; ++turn) {
        command("Return");
    }
    ASSERT_THAT(log_text(), testing::HasSubstr("Time flows again."));
    game->frames(30);
    EXPECT_FALSE(moon->is_inverted()) << "its colours come back as time flows again";
    EXPECT_FALSE(late->is_inverted());
    EXPECT_FALSE(moon->body_implementation().looks().inverted());
    shot("time_flows");
}

// Frozen, the rat ahead of Mira changes its shape on the stage: its actor takes the ice block's presentation and a
// body of that record, the crab's model, which takes over where the rat's body stood, facing as it faced. When the
// frost ends the actor takes the rat's presentation and a rat's body again.
TEST_F(StagePresentation, AFrozenRatTakesTheIceBlocksShapeUntilItThaws) {
    const std::shared_ptr<battle::unit::unit_t> rat = unit_at(south_of_mira());
    ASSERT_TRUE(rat && rat->record() && rat->record()->id == cellar_rat);
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(rat->id());
    ASSERT_TRUE(actor && actor->record());
    ASSERT_EQ(actor->record()->id, rat_look);
    EXPECT_EQ(actor->body_implementation().name(), u"ENEMY\\RAT");

    // The frame in which the body changed: where and how the last rat body stood, and the first block body.
    const puppet::implement_t* shown = &actor->body_implementation();
    math::vec3_t last_at = shown->position;
    float last_yaw = shown->yaw;
    std::optional<std::pair<math::vec3_t, float>> before, after;
    ASSERT_NO_FATAL_FAILURE(perform(frost_breath, [&] {
        const puppet::implement_t* now = &actor->body_implementation();
        if (now != shown && !after) {
            before = {last_at, last_yaw};
            after = {now->position, now->yaw};
        }
        shown = now;
        last_at = now->position;
        last_yaw = now->yaw;
    }));
    ASSERT_TRUE(rat->has_condition(frozen)) << log_text();
    ASSERT_TRUE(actor->record());
    EXPECT_EQ(actor->record()->id, ice_block_look);
    const puppet::implement_t& block = actor->body_implementation();
    EXPECT_EQ(block.name(), u"ENEMY\\CRAB");
    EXPECT_EQ(block.kind(), 'M');
    EXPECT_GT(block.opacity(), 0.0);
    ASSERT_TRUE(before && after) << "the actor took a new body";
    EXPECT_LT(horizontal_distance(after->first, before->first), 0.01f);
    EXPECT_FLOAT_EQ(after->second, before->second);
    shot("ice_block");

    for (int turn = 0; turn < 4 && rat->has_condition(frozen); ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        rat->set_hp(rat->max_hp(), false);
        command("Return");
    }
    ASSERT_FALSE(rat->has_condition(frozen)) << log_text();
    ASSERT_TRUE(actor->record());
    EXPECT_EQ(actor->record()->id, rat_look);
    EXPECT_EQ(actor->body_implementation().name(), u"ENEMY\\RAT");
    shot("thawed_rat");
}

// A moon rat frozen while time stands still keeps the stopped time's look through its change of shape: the ice block's
// body that its actor takes shows the inverted colours too, until time flows again.
TEST_F(StagePresentation, AMoonRatFrozenInStoppedTimeKeepsItsInvertedColoursAsTheIceBlock) {
    const math::point_t ahead = south_of_mira();
    clear_cell(ahead);
    const std::shared_ptr<battle::unit::unit_t> moon = add_unit_at(moon_rat, ahead);
    ASSERT_TRUE(moon);
    game->frames(10);
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(moon->id());
    ASSERT_TRUE(actor);
    ASSERT_NO_FATAL_FAILURE(perform(stop_time, [] {}));
    ASSERT_TRUE(actor->body_implementation().looks().inverted());

    ASSERT_NO_FATAL_FAILURE(perform(frost_breath, [] {}));
    ASSERT_TRUE(moon->has_condition(frozen)) << log_text();
    ASSERT_TRUE(actor->record());
    EXPECT_EQ(actor->record()->id, ice_block_look);
    EXPECT_TRUE(actor->is_inverted());
    EXPECT_TRUE(actor->body_implementation().looks().inverted()) << "the new body takes the inverted colours";
    shot("frozen_in_stopped_time");

    for (int turn = 0; turn < 8 && log_text().find("Time flows again.") == std::string::npos; ++turn) {
        mira()->set_hp(mira()->max_hp(), true);
        command("Return");
    }
    ASSERT_THAT(log_text(), testing::HasSubstr("Time flows again."));
    game->frames(30);
    EXPECT_FALSE(actor->body_implementation().looks().inverted());
}

// A masked rat that comes onto the floor has the face parts of its model: its plain face is the picture beside the
// model, on the fur; its grin, whose picture is not there, falls back to the plain face's; its wink, which has no
// picture and nothing to fall back to, is not among them. The cellar rat, whose record asks for no face parts, has
// none.
TEST_F(StagePresentation, AMaskedRatHasTheFacePartsThatItsModelsFolderHolds) {
    const std::optional<math::point_t> cell = free_cell_beside(mira()->position());
    ASSERT_TRUE(cell);
    const std::shared_ptr<battle::unit::unit_t> masked = add_unit_at(masked_rat, *cell);
    ASSERT_TRUE(masked);
    game->frames(10);
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(masked->id());
    ASSERT_TRUE(actor && actor->body());
    const puppet::implement_t& body = actor->body_implementation();
    EXPECT_EQ(body.name(), u"ENEMY\\MASKED_RAT");
    ASSERT_TRUE(body.face_parts());
    std::vector<std::tuple<std::int32_t, std::string, std::u16string>> parts;
    for (const auto& [face, part] : body.face_parts()->parts) {
        parts.emplace_back(face, part.material, part.texture);
    }
    EXPECT_THAT(parts, testing::ElementsAre(std::tuple{0, std::string("fur"), std::u16string(u"ENEMY\\rat.png")},
                                            std::tuple{2, std::string("fur"), std::u16string(u"ENEMY\\rat.png")}));
    shot("masked_rat");

    const std::shared_ptr<Interface::actor_t> rat = stage().stage().find_actor(unit_at(south_of_mira())->id());
    ASSERT_TRUE(rat && rat->body());
    EXPECT_FALSE(rat->body_implementation().face_parts());
}

/// A generated cellar floor of the proving ground on which, unlike its first floor, the foes beyond Mira's sight are
/// hidden from her, and no foe is placed.
class StageOutOfSight : public StagePresentation {
protected:
    static constexpr std::int32_t hiding_floor = 9042;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(enter_floor(hiding_floor)); }
};

// An ember ball further down the passage than Mira can see is out of her sight once she steps: its body fades out,
// and the ball of sparks, still there, hides with it and throws no sparks. When she steps down the passage and sees
// it, the body shows again and the sparks fly round it once more.
TEST_F(StageOutOfSight, AnEmberBallOutOfMirasSightHidesItsSparksUntilSheSeesIt) {
    constexpr float around = 10;
    const std::int32_t range = mira()->turn_allowance().count;
    const std::optional<math::point_t> start = passage_run(range + 4);
    ASSERT_TRUE(start) << "a passage long enough";
    carry_mira_to(*game, *start, 4);
    step_south();
    wait_for_turn();
    const math::point_t at = mira()->position();
    const std::shared_ptr<battle::unit::unit_t> ball = add_unit_at(ember_ball, {at.x, at.y + range + 1});
    ASSERT_TRUE(ball);
    // A step back up the passage leaves it beyond her circle of sight.
    game->hold("Up");
    for (int frame = 0; frame < 60 && mira()->position() == at; ++frame) {
        game->frames();
    }
    game->release("Up");
    wait_for_turn();
    game->frames(60);
    ASSERT_TRUE(ball->hide_handle) << "the ball is out of Mira's sight";
    const std::shared_ptr<Interface::actor_t> actor = stage().stage().find_actor(ball->id());
    ASSERT_TRUE(actor && actor->body());
    EXPECT_EQ(actor->body_implementation().opacity(), 0.0);
    EXPECT_EQ(energy_balls(), 1u) << "the sparks are there, hidden";
    EXPECT_EQ(glows_near(actor->body_implementation().position, around), 0u);
    shot("ember_ball_out_of_sight");

    // It may have drifted off while unseen: it is put back just beyond her sight, and she steps towards it.
    const math::point_t from = mira()->position();
    const math::point_t beyond{from.x, from.y + range + 1};
    ball->rect = {beyond.x, beyond.y, beyond.x + ball->size, beyond.y + ball->size};
    Interface::interface_t& facade = scene().facade();
    facade.driver()->push(facade.move2(ball->id(), beyond, ball->dir, 0.1, false, 0));
    game->frames(20);
    step_south();
    wait_for_turn();
    game->frames(30);
    ASSERT_FALSE(ball->hide_handle) << "Mira sees the ball";
    EXPECT_GT(actor->body_implementation().opacity(), 0.0);
    EXPECT_GT(glows_near(actor->body_implementation().position, around), 0u) << "the sparks fly again";
    shot("ember_ball_in_sight");
}

} // namespace
} // namespace test
