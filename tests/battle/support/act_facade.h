#pragma once

#include "interface/support/recording_facade.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace test {

/// A recording facade whose waits take their time on a frame clock of 1/60 s, whose joins wait for the commands
/// about a unit in each container, and whose unit commands log the frame at which they start. Commands hold only
/// what a stage's would, so that a test can see every chain drain.
class act_facade_t : public recording_facade_t {
public:
    static constexpr double frame_seconds = 1.0 / 60.0;

    /// Drives both containers one frame.
    void step();
    /// Steps until both containers are empty; false when that took more than the frames given.
    bool drain(int limit = 6000);
    [[nodiscard]] bool idle();

    /// A unit's motion that lasts for the seconds, for gates and joins to wait for.
    node_ptr busy(velmora::gameid::UNIT_ID unit, const std::string& name, double seconds);

    node_ptr after_actor(velmora::gameid::UNIT_ID unit) override;
    node_ptr after_actors(const std::vector<velmora::gameid::UNIT_ID>& units) override;
    node_ptr after_actor_back(velmora::gameid::UNIT_ID unit) override;
    node_ptr after_actors_back(const std::vector<velmora::gameid::UNIT_ID>& units) override;
    node_ptr wait_time(double seconds) override;
    node_ptr wait_watch(const velmora::Interface::watched_t& watched) override;
    node_ptr wait_node(const node_ptr& node) override;
    node_ptr release(velmora::Interface::held_t object) override;
    node_ptr release_all(std::vector<velmora::Interface::held_t> objects) override;
    node_ptr sound(const std::string& name, float volume) override;
    node_ptr unfocus() override;
    node_ptr focus(velmora::gameid::UNIT_ID unit) override;
    node_ptr view_cell(velmora::gameid::UNIT_ID unit, const velmora::Interface::cell_area_t& area,
                       float height) override;
    node_ptr warp(velmora::gameid::UNIT_ID unit, std::shared_ptr<velmora::Interface::warp_t> warp,
                  velmora::Interface::held_t watched) override;
    node_ptr footer_hp(velmora::gameid::UNIT_ID unit, double current, double maximum, std::int32_t mode) override;
    node_ptr footer_text(velmora::gameid::UNIT_ID unit, const std::u16string& text) override;
    node_ptr pop_number(velmora::Interface::cell_point_t cell, velmora::gameid::UNIT_ID unit, double value,
                        bool flag) override;
    node_ptr update_player_hp(double hp, double max_hp, bool immediate) override;
    node_ptr set_player_actor(std::int32_t actor_id) override;
    node_ptr update_valet_hp(velmora::gameid::UNIT_ID unit, double hp, double max_hp) override;
    node_ptr push_log(std::uint64_t serial, const std::u16string& text) override;
    node_ptr watched_motion(velmora::gameid::UNIT_ID unit, std::int32_t index,
                            const velmora::Interface::watched_t& watched, velmora::Interface::held_t end_object,
                            bool allow_duplicates) override;
    node_ptr keep_with_actor(velmora::gameid::UNIT_ID unit, velmora::Interface::held_t object) override;
    node_ptr erase_actor(velmora::gameid::UNIT_ID unit) override;
    node_ptr adv_request(const std::u16string& label, const std::function<void()>& before,
                         const std::function<void()>& after) override;
    node_ptr wait_adv() override;
    node_ptr rs_volume(std::int32_t singly, const velmora::Interface::singly_source_t& source,
                       velmora::gameid::UNIT_ID unit, const velmora::Interface::cell_area_t* area) override;
    node_ptr singly_at_actor(std::int32_t singly, velmora::gameid::UNIT_ID unit) override;
    /// A lunge aimed at a point of a body also logs "step unit at target locator" as it starts.
    node_ptr step(velmora::gameid::UNIT_ID unit, const velmora::Interface::step_params_t& params) override;
    double motion_length(velmora::gameid::UNIT_ID unit, std::int32_t index) override;
    bool is_actor_fading(velmora::gameid::UNIT_ID unit) override;

    /// A unit command that starts logs "name unit @frame", others "name @frame".
    std::vector<std::string> shown;
    int frame = 0;
    /// The length that motion_length answers.
    double motion_seconds = 0;
    /// The units whose actors fade.
    std::set<velmora::gameid::UNIT_ID> fading;
    /// Labels that adv_request ran, with the script values that its first call set.
    std::vector<std::u16string> labels;

    /// Logs that the command started.
    node_ptr logged(std::string text, velmora::gameid::UNIT_ID unit = 0, double seconds = 0);
};

} // namespace test
