// The performance of an action order: the attack motion on the puppets' timing, the camera, the holds and the ends
// that the next actions wait for, played through the stage's driver.

#include "battle/act/action.h"
#include "battle/act/action_camera.h"
#include "battle/act/context.h"
#include "battle/act/motion.h"
#include "battle/act/perform_facade.h"
#include "battle/act/performance_builder.h"
#include "content/kdl_json.h"
#include "data/support/data_folder.h"
#include "klib/kdl_reader.h"
#include "puppet/catalogue.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>

namespace velmora::battle::act {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr std::uint32_t party_player = 0x01;
constexpr std::uint32_t party_companion = 0x02;
constexpr std::uint32_t foe = 0x100;
constexpr std::uint32_t framed_foe = 0x300;

/// The sample game's bodies, read from its source catalogue.
const puppet::catalogue_t& sample_bodies() {
    static const puppet::catalogue_t catalogue = [] {
        const os::bytes_t source =
            test::read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / "data/btPuppet.kdl.json");
        const os::bytes_t bytes =
            content::kdl_from_json(std::string_view(reinterpret_cast<const char*>(source.data()), source.size()));
        return puppet::catalogue_t::read(kdl_deserialize(bytes));
    }();
    return catalogue;
}

class PerformanceBuild : public testing::Test {
protected:
    PerformanceBuild() {
        data.put_document(u"btMotion", "{}");
        reset_motion_table();
        warp_serial_counter() = 0;
        performance_serial_counter() = 0;
    }
    ~PerformanceBuild() override {
        reset_motion_table();
        battle_fast_forward() = nullptr;
    }

    /// The unit's actor is of the body: its attack is timed as that body's puppet times it.
    void give_body(gameid::UNIT_ID unit, std::u16string_view body) {
        const puppet::body_entry_t* entry = sample_bodies().find(body);
        ASSERT_NE(entry, nullptr);
        facade.animation_timings[{unit, "ATTACK0"}] = entry->animations.at("ATTACK0").timing;
    }

    std::shared_ptr<action_t> attack(gameid::UNIT_ID user, std::uint32_t side, gameid::UNIT_ID target,
                                     std::uint32_t target_side, const info::skillinf_t& skill = {}) {
        auto action = std::make_shared<action_t>(user_t(), 0, false, nullptr, 0, skill, 0);
        action->motion = plain_attack_skill;
        action->user.id = user;
        action->user.data_id = 100 + user;
        action->user.shape = side;
        action->user.direction = 2;
        action->user.area = action->user.shown_area = {user, 1, user + 1, 2};
        action->user_area = action->user.area;
        subject_t& struck = action->subjects.emplace_back();
        struck.id = target;
        struck.shape = target_side;
        struck.hit_grade = 2;
        struck.area = struck.shown_area = {target, 3, target + 1, 4};
        return action;
    }

    /// The names of what was shown, without the frames.
    [[nodiscard]] std::vector<std::string> shown_names() const {
        std::vector<std::string> names;
        for (const std::string& line : facade.shown) {
            if (line.starts_with("let go")) {
                continue;
            }
            names.push_back(line.substr(0, line.find(" @")));
        }
        return names;
    }
    [[nodiscard]] int frame_of(const std::string& name) const {
        for (const std::string& line : facade.shown) {
            if (line.substr(0, line.find(" @")) == name) {
                return std::stoi(line.substr(line.find(" @") + 2));
            }
        }
        return -1;
    }

    test::data_folder_t data;
    test::perform_facade_t facade;
};

TEST_F(PerformanceBuild, AWholeTurnOfAFixedFloorPlaysInOrderAndLeavesNothingBehind) {
    // The player (1) strikes the rat (11); the rat strikes the player; the crab (12) strikes the companion (2), and
    // the companion strikes back. The rat asks for the camera with its skill.
    give_body(1, u"PARTY\\MIRA");
    give_body(2, u"UNIT\\CH101");
    give_body(11, u"ENEMY\\RAT");
    give_body(12, u"ENEMY\\CRAB");
    info::skillinf_t framing;
    framing.flags.set(info::skill_flag_t::frames_action);
    auto player = attack(1, party_player, 11, foe);
    auto rat = attack(11, framed_foe, 1, party_player, framing);
    auto crab = attack(12, foe, 2, party_companion);
    auto companion = attack(2, party_companion, 12, foe);
    std::vector<std::weak_ptr<action_t>> watched{player, rat, crab, companion};
    order_list_t orders{player, rat, crab, companion, std::make_shared<turnend_t>()};
    player.reset();
    rat.reset();
    crab.reset();
    companion.reset();
    run_orders(facade, orders);
    orders.clear();
    for (const auto& action : watched) {
        EXPECT_TRUE(action.expired());
    }
    ASSERT_TRUE(facade.run());
    EXPECT_TRUE(facade.all_let_go());
    // The user's motion starts on the actor track's base; the stage track opens on the drive after that base has
    // finished, so the turn, the line 5 at the throw (0 s) and the camera follow it. The player is framed on itself.
    // The rat aims at itself, moves both tracks on by 0.3 s and leaves the lead on the player it hit, at the
    // player's area after; the crab, unframed, plays that lead on its stage base and moves on by 0.3 s. The
    // companion is not framed. Each motion lasts until the end the puppet gives its attack.
    EXPECT_THAT(shown_names(),
                ElementsAre("motion 1 ATTACK0 0.7", "unfocus", "view_cell 1 1,1", "turn_actor 1 2",
                            "voice 101 5", //
                            "unfocus", "view_cell 11 11,1", "motion 11 ATTACK0 0.55", "turn_actor 11 2",
                            "voice 111 5",                                                                           //
                            "unfocus", "view_cell 1 1,3", "motion 12 ATTACK0 0.8", "turn_actor 12 2", "voice 112 5", //
                            "motion 2 ATTACK0 0.5", "turn_actor 2 2", "voice 102 5"));
    // The next action starts when the previous one's user and targets have settled: each motion comes at least as
    // long after the previous as that one lasts.
    EXPECT_GE(frame_of("motion 11 ATTACK0 0.55") - frame_of("motion 1 ATTACK0 0.7"), 42);
    EXPECT_GE(frame_of("motion 12 ATTACK0 0.8") - frame_of("motion 11 ATTACK0 0.55"), 33);
    EXPECT_GE(frame_of("motion 2 ATTACK0 0.5") - frame_of("motion 12 ATTACK0 0.8"), 48);
}

} // namespace
} // namespace velmora::battle::act
