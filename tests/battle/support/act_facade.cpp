/*
 * Builds the commands of a battle stage as nodes that a test can run frame by frame and read back
 * as text. Most commands go through logged, whose timed node writes its text and start frame to
 * shown and then lasts a set number of frames. Commands that must let go of an object or run hooks
 * use a callback node instead. Time moves only in step, which raises the shared frame counter
 * before it advances the containers. Nodes carry a unit id, which the after_actor joins use to
 * pick what they wait for.
 */
#include "battle/support/act_facade.h"

#include "core/node/state.h"
#include "interface/command.h"
#include "interface/motion_params.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace velmora;
using namespace velmora::Interface;

namespace test {
namespace {

/// Whole frames, at least none; a wait longer than any test is as good as endless.
int frames_of(double seconds) {
    // The cap keeps the cast to int in range, so an infinite wait becomes 1e9 frames.
    constexpr double endless = 1e9;
    // Rounds up, so 0.02 s is 1.2 frames and lasts 2. The small subtraction keeps a whole count
    // that floating point left a hair too high, such as 30.000000001, from becoming 31.
    const double frames = std::ceil(seconds / act_facade_t::frame_seconds - 1e-6);
    // NaN has to be replaced before the clamp, which would pass it through to a cast with no
    // defined result.
    return static_cast<int>(std::clamp(std::isnan(frames) ? 0.0 : frames, 0.0, endless));
}

/// Lasts a number of frames of the facade's clock from its start, and logs its start.
class timed_t final : public driver::node_t, public driver::has_on_drive_t, public has_actor_t {
public:
    // Keeps a plain pointer to the facade, so the facade must outlive the node. The unit goes to
    // has_actor_t, where joins look for it.
    timed_t(act_facade_t& facade, std::string text, gameid::UNIT_ID unit, double seconds)
        : has_actor_t(unit), facade_(&facade), text_(std::move(text)), frames_(frames_of(seconds)) {}

    bool on_drive() override {
        // A node of 2 frames that starts on frame 10 stays through frame 11 and finishes on frame
        // 12.
        if (facade_->frame - start_ >= frames_) {
            finish(followers_t::drive);
            return true;
        }
        return false;
    }

private:
    void on_start() override {
        start_ = facade_->frame;
        // An empty text leaves no line in shown; wait_time relies on this.
        if (!text_.empty()) {
            facade_->shown.push_back(text_ + " @" + std::to_string(start_));
        }
        // Lets a node of zero frames finish on the frame it starts instead of holding its chain
        // for one more. start_ must be set by now, because on_drive measures from it.
        on_drive();
    }

    act_facade_t* facade_;
    std::string text_;
    int frames_;
    int start_ = 0;
};

std::string with_unit(const char* name, gameid::UNIT_ID unit) {
    return std::string(name) + " " + std::to_string(unit);
}

} // namespace

void act_facade_t::step() {
    // The counter moves first, so nodes driven in this step already see the new frame and log it
    // when they start.
    ++frame;
    advancers.advance(inputter::state_t{});
}

bool act_facade_t::idle() {
    return recording_facade_t::driver()->empty() && recording_facade_t::front_driver()->empty();
}

bool act_facade_t::drain(int limit) {
    for (int i = 0; i < limit; ++i) {
        if (idle()) {
            return true;
        }
        step();
    }
    // Looks once more after the last step, so a chain that empties exactly on the limit still
    // counts as drained. With a limit of 0 this only reports the present state.
    return idle();
}

act_facade_t::node_ptr act_facade_t::logged(std::string text, gameid::UNIT_ID unit, double seconds) {
    return std::make_shared<timed_t>(*this, std::move(text), unit, seconds);
}

// A call for unit 5 with the name "walk" and 0.5 s logs "walk 5 @" and the frame, then holds unit
// 5 for 30 frames.
act_facade_t::node_ptr act_facade_t::busy(gameid::UNIT_ID unit, const std::string& name, double seconds) {
    return logged(with_unit(name.c_str(), unit), unit, seconds);
}

act_facade_t::node_ptr act_facade_t::after_actor(gameid::UNIT_ID unit) {
    return recording_facade_t::front_driver()->barrier_if(is_actor_t(unit));
}

act_facade_t::node_ptr act_facade_t::after_actors(const std::vector<gameid::UNIT_ID>& units) {
    return recording_facade_t::front_driver()->barrier_if(is_actors_t(units));
}

// Joins on the container from driver(), whereas after_actor joins on the one from front_driver();
// a command queued in the other container is not waited for.
act_facade_t::node_ptr act_facade_t::after_actor_back(gameid::UNIT_ID unit) {
    return recording_facade_t::driver()->barrier_if(is_actor_t(unit));
}

act_facade_t::node_ptr act_facade_t::after_actors_back(const std::vector<gameid::UNIT_ID>& units) {
    return recording_facade_t::driver()->barrier_if(is_actors_t(units));
}

act_facade_t::node_ptr act_facade_t::wait_time(double seconds) {
    // Recorded when the command is built, not when it starts, so the order in calls can differ
    // from the order in shown.
    calls.emplace_back("wait_time");
    return logged({}, 0, seconds);
}

act_facade_t::node_ptr act_facade_t::wait_watch(const watched_t& watched) {
    calls.emplace_back("wait_watch");
    return driver::make_driver_stopper(watched);
}

act_facade_t::node_ptr act_facade_t::wait_node(const node_ptr& node) {
    calls.emplace_back("wait_node");
    return driver::make_driver_stopper(node);
}

act_facade_t::node_ptr act_facade_t::release(held_t object) {
    calls.emplace_back("release");
    // The lambda owns the object and gives it up when the callback runs, even if the node itself
    // lives on. It is mutable because reset changes the capture.
    return std::make_shared<callback_t>(nullptr, [object = std::move(object)]() mutable { object.reset(); });
}

act_facade_t::node_ptr act_facade_t::release_all(std::vector<held_t> objects) {
    calls.emplace_back("release_all");
    return std::make_shared<callback_t>(nullptr, [objects = std::move(objects)]() mutable { objects.clear(); });
}

act_facade_t::node_ptr act_facade_t::sound(const std::string& name, float /*volume*/) {
    return logged("sound " + name);
}

act_facade_t::node_ptr act_facade_t::unfocus() {
    return logged("unfocus");
}

act_facade_t::node_ptr act_facade_t::focus(gameid::UNIT_ID unit) {
    return logged(with_unit("focus", unit));
}

// The unit appears in the text only; the node itself is tagged with unit 0, as with focus.
act_facade_t::node_ptr act_facade_t::view_cell(gameid::UNIT_ID unit, const cell_area_t& area, float /*height*/) {
    return logged(with_unit("view_cell", unit) + " " + std::to_string(area.left) + "," + std::to_string(area.top));
}

act_facade_t::node_ptr act_facade_t::warp(gameid::UNIT_ID unit, std::shared_ptr<warp_t> /*warp*/, held_t watched) {
    calls.emplace_back("warp");
    // The counted move lasts while its token lives.
    return std::make_shared<callback_t>(nullptr, [this, unit, watched = std::move(watched)]() mutable {
        shown.push_back(with_unit("warp", unit) + " @" + std::to_string(frame));
        watched.reset();
    });
}

act_facade_t::node_ptr act_facade_t::footer_hp(gameid::UNIT_ID unit, double current, double maximum,
                                               std::int32_t mode) {
    return logged(with_unit("footer_hp", unit) + " " + std::to_string(math::to_int(current)) + "/" +
                      std::to_string(math::to_int(maximum)) + " " + std::to_string(mode),
                  unit);
}

act_facade_t::node_ptr act_facade_t::footer_text(gameid::UNIT_ID unit, const std::u16string& text) {
    // Narrows each UTF-16 unit to one char, so ASCII text reads back unchanged in the log.
    return logged(with_unit("footer_text", unit) + " " + std::string(text.begin(), text.end()), unit);
}

// A value of 12 on unit 5 logs "pop_number 5 12", with " loss" added when the flag is set.
act_facade_t::node_ptr act_facade_t::pop_number(cell_point_t /*cell*/, gameid::UNIT_ID unit, double value, bool flag) {
    return logged(with_unit("pop_number", unit) + " " + std::to_string(math::to_int(value)) + (flag ? " loss" : ""),
                  unit);
}

act_facade_t::node_ptr act_facade_t::update_player_hp(double hp, double max_hp, bool /*immediate*/) {
    return logged("update_player_hp " + std::to_string(math::to_int(hp)) + "/" + std::to_string(math::to_int(max_hp)));
}

act_facade_t::node_ptr act_facade_t::set_player_actor(std::int32_t actor_id) {
    // The base call is made for what it does at once; its node is dropped and the logged one takes
    // its place in the chain.
    static_cast<void>(recording_facade_t::set_player_actor(actor_id));
    return logged("set_player_actor " + std::to_string(actor_id));
}

act_facade_t::node_ptr act_facade_t::update_valet_hp(gameid::UNIT_ID unit, double hp, double max_hp) {
    return logged(with_unit("update_valet_hp", unit) + " " + std::to_string(math::to_int(hp)) + "/" +
                      std::to_string(math::to_int(max_hp)),
                  unit);
}

act_facade_t::node_ptr act_facade_t::push_log(std::uint64_t serial, const std::u16string& text) {
    return logged("push_log " + std::to_string(serial) + " " + std::string(text.begin(), text.end()));
}

act_facade_t::node_ptr act_facade_t::watched_motion(gameid::UNIT_ID unit, std::int32_t index,
                                                    const watched_t& /*watched*/, held_t /*end_object*/,
                                                    bool /*allow_duplicates*/) {
    return logged(with_unit("watched_motion", unit) + " " + std::to_string(index), unit);
}

act_facade_t::node_ptr act_facade_t::keep_with_actor(gameid::UNIT_ID unit, held_t object) {
    // The actor keeps the object until the stage's chain of it has drained.
    return std::make_shared<callback_t>(nullptr, [this, unit, object = std::move(object)]() mutable {
        shown.push_back(with_unit("keep_with_actor", unit) + " @" + std::to_string(frame));
        object.reset();
    });
}

act_facade_t::node_ptr act_facade_t::erase_actor(gameid::UNIT_ID unit) {
    return logged(with_unit("erase_actor", unit), unit);
}

act_facade_t::node_ptr act_facade_t::adv_request(const std::u16string& label, const std::function<void()>& before,
                                                 const std::function<void()>& after) {
    // Captures copies, since the caller's label and hooks may be gone by the time the node runs.
    return std::make_shared<callback_t>(nullptr, [this, label, before, after] {
        labels.push_back(label);
        shown.push_back("adv_request " + std::string(label.begin(), label.end()) + " @" + std::to_string(frame));
        // Both hooks run within one callback, before first and after second, on the same frame. An
        // empty std::function would throw if called, hence the checks.
        if (before) {
            before();
        }
        if (after) {
            after();
        }
    });
}

act_facade_t::node_ptr act_facade_t::wait_adv() {
    return logged("wait_adv");
}

act_facade_t::node_ptr act_facade_t::rs_volume(std::int32_t singly, const singly_source_t& /*source*/,
                                               gameid::UNIT_ID unit, const cell_area_t* /*area*/) {
    return logged(with_unit("rs_volume", unit) + " " + std::to_string(singly), unit);
}

act_facade_t::node_ptr act_facade_t::step(gameid::UNIT_ID unit, const step_params_t& params) {
    // Runs for both kinds of step, so the base facade sees the call either way. Its node is
    // returned only when there is no target body; otherwise the logged node replaces it.
    node_ptr recorded = recording_facade_t::step(unit, params);
    if (!params.target_body) {
        return recorded;
    }
    return logged(with_unit("step", unit) + " at " + std::to_string(params.target_body->unit) + " " +
                      params.target_body->locator,
                  unit);
}

act_facade_t::node_ptr act_facade_t::singly_at_actor(std::int32_t singly, gameid::UNIT_ID unit) {
    return logged(with_unit("singly_at_actor", unit) + " " + std::to_string(singly), unit);
}

// Answers the same length for any unit and index, so a test sets motion_seconds before the code
// under test asks.
double act_facade_t::motion_length(gameid::UNIT_ID /*unit*/, std::int32_t /*index*/) {
    return motion_seconds;
}

bool act_facade_t::is_actor_fading(gameid::UNIT_ID unit) {
    return fading.contains(unit);
}

} // namespace test
