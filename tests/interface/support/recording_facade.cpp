/*
 * Stands in for the interface facade in tests and keeps a log of which methods were called, in
 * order, in calls. A command method goes through recorded, which logs the name and hands back a
 * new node without an action, so code under test can chain and push nodes as usual. Queries log
 * their name too and answer with a fixed neutral value, except the two timing lookups, which read
 * animation_timings. The log is written when a method is called, not when its node runs, and it
 * holds names only, so it shows order and count but not arguments.
 */
#include "interface/support/recording_facade.h"

#include "interface/command.h"

using namespace velmora;
using namespace velmora::Interface;

namespace test {

// Both containers are given the same advancers and differ only in their number. The literals are
// unsigned and too large for std::int32_t, hence the casts: 0x80000003 becomes -2147483645 and
// 0x80000002 becomes -2147483646, so the back container has the number one above the front one.
recording_facade_t::recording_facade_t()
    : back_(std::make_shared<driver::container_t>(advancers, static_cast<std::int32_t>(0x80000003u))),
      front_(std::make_shared<driver::container_t>(advancers, static_cast<std::int32_t>(0x80000002u))) {}

// Shared path of the command methods. The name is passed in as a plain string, so the compiler
// doesn't tie it to the method; when a method is renamed, its string and the tests that compare it
// have to change as well. For example, wait_adv followed by unfocus leaves "wait_adv", "unfocus"
// in calls.
recording_facade_t::node_ptr recording_facade_t::recorded(const char* name) {
    calls.emplace_back(name);
    // A new node for each call, never null and never shared, so a caller may push two results of
    // the same method without queueing one node twice. The std::function inside is empty: the node
    // carries no action.
    return std::make_shared<callback_t>(nullptr, std::function<void()>{});
}

// Hands out the container built in the constructor, the same one on each call, so nodes pushed
// through separate calls meet in one place. The access itself is logged, and a test that compares
// the whole log must expect a "driver" entry before whatever is pushed.
std::shared_ptr<driver::container_t> recording_facade_t::driver() {
    calls.emplace_back("driver");
    return back_;
}

// Same scheme as driver, but for the other container and under its own name, so the log shows
// which of the two the caller asked for.
std::shared_ptr<driver::container_t> recording_facade_t::front_driver() {
    calls.emplace_back("front_driver");
    return front_;
}

// The single, plural and back variants log four different names. A test can therefore tell which
// one the caller chose, though not for which unit.
Interface::node_ptr recording_facade_t::after_actor(gameid::UNIT_ID /*unused*/) {
    return recorded("after_actor");
}

// The list isn't read. An empty list and a list of five units both leave exactly one entry and
// return one node.
Interface::node_ptr recording_facade_t::after_actors(const std::vector<gameid::UNIT_ID>& /*unused*/) {
    return recorded("after_actors");
}

Interface::node_ptr recording_facade_t::after_actor_back(gameid::UNIT_ID /*unused*/) {
    return recorded("after_actor_back");
}

Interface::node_ptr recording_facade_t::after_actors_back(const std::vector<gameid::UNIT_ID>& /*unused*/) {
    return recorded("after_actors_back");
}

// No time is measured or spent: the duration is dropped, so waits of 0 and of 10 give the same
// entry and the same kind of node.
Interface::node_ptr recording_facade_t::wait_time(double /*unused*/) {
    return recorded("wait_time");
}

Interface::node_ptr recording_facade_t::wait_adv() {
    return recorded("wait_adv");
}

// The watched object is neither asked nor stored. The returned node holds no reference to it, so
// it may end before the node does.
Interface::node_ptr recording_facade_t::wait_watch(const Interface::watched_t& /*unused*/) {
    return recorded("wait_watch");
}

Interface::node_ptr recording_facade_t::odd(const Interface::watched_t& /*unused*/) {
    return recorded("odd");
}

// Although the parameter is an rvalue reference, nothing is moved out of it. A vector passed with
// std::move still has its elements after this call, and however many there are, one entry is
// logged.
Interface::node_ptr recording_facade_t::wait_watches(std::vector<Interface::watched_t>&& /*unused*/) {
    return recorded("wait_watches");
}

// Differs from the node methods in that it does its work at once: the callback runs inside this
// call, before the caller gets the result. The name is logged first, so whatever the callback
// records comes after it; a callback that calls unfocus gives "wait_drive", "unfocus".
std::shared_ptr<void> recording_facade_t::wait_drive(const std::function<void()>& call) {
    calls.emplace_back("wait_drive");
    // Calling an empty std::function throws std::bad_function_call, so a caller without a callback
    // is let through here and still gets its result.
    if (call) {
        call();
    }
    // The value 0 has no meaning; what counts is that the pointer isn't null and has an owner of
    // its own, so a caller can hold it, test it or watch it through a weak_ptr. It stays alive
    // just as long as the caller keeps it.
    return std::make_shared<int>(0);
}

// The node passed in isn't linked to the one returned. Running or finishing either has no effect
// on the other through this class.
Interface::node_ptr recording_facade_t::wait_node(const Interface::node_ptr& /*unused*/) {
    return recorded("wait_node");
}

Interface::node_ptr recording_facade_t::unit_wait(gameid::UNIT_ID /*unused*/, const Interface::watched_t& /*unused*/) {
    return recorded("unit_wait");
}

// Doesn't use recorded, because that would lose the action. Nothing runs here: the action is
// copied into the returned node, so its effects, and any names it logs, can only come after "call"
// and only if the node is run.
Interface::node_ptr recording_facade_t::call(const std::function<void()>& action) {
    calls.emplace_back("call");
    return std::make_shared<callback_t>(nullptr, action);
}

// The handle arrives by value and isn't kept, so this copy is gone once the call is over, not when
// the returned node runs. A test that watches the handle's lifetime sees this copy end early.
Interface::node_ptr recording_facade_t::release(Interface::held_t /*unused*/) {
    return recorded("release");
}

// The vector goes the same way as the single handle in release: its copies end with the call. One
// entry is logged for the whole list, also when it is empty.
Interface::node_ptr recording_facade_t::release_all(std::vector<Interface::held_t> /*unused*/) {
    return recorded("release_all");
}

// Neither callback is called or stored. Code that goes on only from one of them stops at this
// point, and the test sees "adv_request" as the last step unless it calls them by its own means.
Interface::node_ptr recording_facade_t::adv_request(const std::u16string& /*unused*/,
                                                    const std::function<void()>& /*unused*/,
                                                    const std::function<void()>& /*unused*/) {
    return recorded("adv_request");
}

Interface::node_ptr recording_facade_t::progress_hold(const Interface::watched_t& /*unused*/) {
    return recorded("progress_hold");
}

Interface::node_ptr recording_facade_t::sound(const std::string& /*unused*/, float /*unused*/) {
    return recorded("sound");
}

// The reactions aren't copied into the node, so nothing in them is triggered by running it.
Interface::node_ptr recording_facade_t::voice(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/,
                                              std::int32_t /*unused*/, const Interface::reactions_t& /*unused*/) {
    return recorded("voice");
}

// Has its own name next to voice, so a group request isn't mistaken for a single one. The shared
// pointer isn't dereferenced, so null is accepted, and the node doesn't extend the life of what it
// points to.
Interface::node_ptr recording_facade_t::voices(std::shared_ptr<const Interface::voices_t> /*unused*/,
                                               const Interface::reactions_t& /*unused*/) {
    return recorded("voices");
}

Interface::node_ptr recording_facade_t::music(std::int32_t /*unused*/) {
    return recorded("music");
}

Interface::node_ptr recording_facade_t::focus(gameid::UNIT_ID /*unused*/) {
    return recorded("focus");
}

Interface::node_ptr recording_facade_t::unfocus() {
    return recorded("unfocus");
}

// No followed unit is remembered. A later unfocus or focus_snap gives the same result whether or
// not follow or focus came first.
Interface::node_ptr recording_facade_t::follow(gameid::UNIT_ID /*unused*/) {
    return recorded("follow");
}

Interface::node_ptr recording_facade_t::focus_snap() {
    return recorded("focus_snap");
}

// Cell and point views are logged under separate names, so the log shows which kind of target the
// caller picked even though the target itself is dropped.
Interface::node_ptr recording_facade_t::view_cell(gameid::UNIT_ID /*unused*/, const Interface::cell_area_t& /*unused*/,
                                                  float /*unused*/) {
    return recorded("view_cell");
}

Interface::node_ptr recording_facade_t::view_point(gameid::UNIT_ID /*unused*/, Interface::cell_point_t /*unused*/,
                                                   float /*unused*/) {
    return recorded("view_point");
}

Interface::node_ptr recording_facade_t::camera_at(math::vec3_t /*unused*/, float /*unused*/) {
    return recorded("camera_at");
}

Interface::node_ptr recording_facade_t::camera_orbit(float /*unused*/, float /*unused*/, float /*unused*/,
                                                     float /*unused*/) {
    return recorded("camera_orbit");
}

Interface::node_ptr recording_facade_t::camera_lens(float /*unused*/, float /*unused*/, float /*unused*/) {
    return recorded("camera_lens");
}

// The variants ending in _each are logged apart from the plain ones. Code that switches from
// camera_at to camera_at_each changes the log even when the resulting numbers would agree.
Interface::node_ptr recording_facade_t::camera_at_each(math::vec3_t /*unused*/, math::vec3_t /*unused*/) {
    return recorded("camera_at_each");
}

// This overload and the next, which takes a cell_t, log the same name. A test can check that a
// cell was aimed at, but not whether the caller passed a point or a whole cell.
Interface::node_ptr recording_facade_t::camera_at_cell(Interface::cell_point_t /*unused*/, float /*unused*/,
                                                       float /*unused*/) {
    return recorded("camera_at_cell");
}

Interface::node_ptr recording_facade_t::camera_at_cell(Interface::cell_t /*unused*/, float /*unused*/,
                                                       float /*unused*/) {
    return recorded("camera_at_cell");
}

Interface::node_ptr recording_facade_t::camera_eye(float /*unused*/, float /*unused*/, float /*unused*/,
                                                   float /*unused*/) {
    return recorded("camera_eye");
}

Interface::node_ptr recording_facade_t::camera_orbit_each(float /*unused*/, float /*unused*/, float /*unused*/,
                                                          math::vec3_t /*unused*/) {
    return recorded("camera_orbit_each");
}

Interface::node_ptr recording_facade_t::camera_lens_first(float /*unused*/, float /*unused*/) {
    return recorded("camera_lens_first");
}

Interface::node_ptr recording_facade_t::shake(float /*unused*/, double /*unused*/) {
    return recorded("shake");
}

// The token comes by reference and isn't copied, so its use count is the same after the call. A
// test can drop its own pointer and see the token end while the node still exists.
Interface::node_ptr recording_facade_t::light(const std::shared_ptr<void>& /*unused*/, const gfx::light_t& /*unused*/,
                                              double /*unused*/, double /*unused*/) {
    return recorded("light");
}

// Creates nothing. After add_actor for a unit, informer still returns null and actor_extent still
// returns zeros, so code that adds an actor and then asks about it gets the answers for a unit
// that isn't there.
Interface::node_ptr recording_facade_t::add_actor(std::shared_ptr<const Interface::unit_actor_init_t> /*unused*/) {
    return recorded("add_actor");
}

// There is no list of actors to check against, so erasing a unit that was never added, or erasing
// it twice, logs and returns just like the first time.
Interface::node_ptr recording_facade_t::erase_actor(gameid::UNIT_ID /*unused*/) {
    return recorded("erase_actor");
}

Interface::node_ptr recording_facade_t::erase_effect(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/) {
    return recorded("erase_effect");
}

Interface::node_ptr recording_facade_t::dead(gameid::UNIT_ID /*unused*/, bool /*unused*/) {
    return recorded("dead");
}

Interface::node_ptr recording_facade_t::show_actor(gameid::UNIT_ID /*unused*/, const Interface::watched_t& /*unused*/,
                                                   const Interface::fade_key_t& /*unused*/,
                                                   const Interface::fade_key_t& /*unused*/, std::int32_t /*unused*/) {
    return recorded("show_actor");
}

// Starts no fade: is_actor_fading answers false before and after this call. Code that fades an
// actor and then polls for the end goes on at its first poll.
Interface::node_ptr recording_facade_t::fade_actor(gameid::UNIT_ID /*unused*/, const Interface::watched_t& /*unused*/,
                                                   const Interface::fade_key_t& /*unused*/,
                                                   const Interface::fade_key_t& /*unused*/, std::int32_t /*unused*/,
                                                   double /*unused*/) {
    return recorded("fade_actor");
}

Interface::node_ptr recording_facade_t::time_alpha(gameid::UNIT_ID /*unused*/, double /*unused*/, double /*unused*/,
                                                   double /*unused*/, double /*unused*/) {
    return recorded("time_alpha");
}

// The cell isn't remembered, and the later placing and turning methods don't depend on it. They
// can be called in any order.
Interface::node_ptr recording_facade_t::set_cell(gameid::UNIT_ID /*unused*/, Interface::cell_t /*unused*/) {
    return recorded("set_cell");
}

Interface::node_ptr recording_facade_t::place_actor(gameid::UNIT_ID /*unused*/, bool /*unused*/,
                                                    Interface::cell_point_t /*unused*/) {
    return recorded("place_actor");
}

Interface::node_ptr recording_facade_t::set_cell_height(gameid::UNIT_ID /*unused*/, Interface::cell_point_t /*unused*/,
                                                        float /*unused*/) {
    return recorded("set_cell_height");
}

Interface::node_ptr recording_facade_t::set_height(gameid::UNIT_ID /*unused*/, float /*unused*/) {
    return recorded("set_height");
}

Interface::node_ptr recording_facade_t::turn_actor(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/, bool /*unused*/,
                                                   bool /*unused*/) {
    return recorded("turn_actor");
}

Interface::node_ptr recording_facade_t::face_angle(gameid::UNIT_ID /*unused*/, bool /*unused*/, bool /*unused*/,
                                                   float /*unused*/) {
    return recorded("face_angle");
}

Interface::node_ptr recording_facade_t::raise_dust(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/) {
    return recorded("raise_dust");
}

Interface::node_ptr recording_facade_t::scale_actor(gameid::UNIT_ID /*unused*/, float /*unused*/, double /*unused*/) {
    return recorded("scale_actor");
}

Interface::node_ptr recording_facade_t::modify_actor(gameid::UNIT_ID /*unused*/,
                                                     const Interface::actor_shape_t& /*unused*/) {
    return recorded("modify_actor");
}

Interface::node_ptr recording_facade_t::ignite_actor(gameid::UNIT_ID /*unused*/, bool /*unused*/, bool /*unused*/) {
    return recorded("ignite_actor");
}

// Despite the name the handle isn't kept with an actor here. It ends with the call, as in release,
// so its lifetime can't be used to check that an actor holds it.
Interface::node_ptr recording_facade_t::keep_with_actor(gameid::UNIT_ID /*unused*/, Interface::held_t /*unused*/) {
    return recorded("keep_with_actor");
}

Interface::node_ptr recording_facade_t::watch_with_actor(gameid::UNIT_ID /*unused*/,
                                                         const Interface::watched_t& /*unused*/) {
    return recorded("watch_with_actor");
}

Interface::node_ptr recording_facade_t::attach_actor_object(gameid::UNIT_ID /*unused*/, Interface::held_t /*unused*/) {
    return recorded("attach_actor_object");
}

// Begin and end aren't paired up. A missing or second end_hug raises no error and has to be found
// by the test in the order of the log.
Interface::node_ptr recording_facade_t::begin_hug(gameid::UNIT_ID /*unused*/, gameid::UNIT_ID /*unused*/,
                                                  bool /*unused*/) {
    return recorded("begin_hug");
}

Interface::node_ptr recording_facade_t::end_hug(gameid::UNIT_ID /*unused*/) {
    return recorded("end_hug");
}

Interface::node_ptr recording_facade_t::set_player_actor(std::int32_t /*unused*/) {
    return recorded("set_player_actor");
}

// One entry for the whole list, so the log shows that a preload was asked for and when, but not
// how many records it named.
Interface::node_ptr recording_facade_t::preload(std::vector<std::int32_t> /*unused*/) {
    return recorded("preload");
}

Interface::node_ptr recording_facade_t::warp(gameid::UNIT_ID /*unused*/, std::shared_ptr<Interface::warp_t> /*unused*/,
                                             Interface::held_t /*unused*/) {
    return recorded("warp");
}

// Adds nothing to the answer of shown_satellites, which stays empty after this call. Code that
// looks there before it moves or turns a satellite finds none.
Interface::node_ptr recording_facade_t::satellite(gameid::RACE_ID /*unused*/, math::vec3_t /*unused*/, float /*unused*/,
                                                  const std::string& /*unused*/, std::int32_t /*unused*/,
                                                  double /*unused*/, double /*unused*/, double /*unused*/) {
    return recorded("satellite");
}

// Plain and watched motions have separate names. A test can tell from the log whether the caller
// tied the motion to a watched object.
Interface::node_ptr recording_facade_t::motion(gameid::UNIT_ID /*unused*/, const std::string& /*unused*/,
                                               bool /*unused*/, Interface::held_t /*unused*/, std::int32_t /*unused*/,
                                               double /*unused*/) {
    return recorded("motion");
}

Interface::node_ptr recording_facade_t::watched_motion(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/,
                                                       const Interface::watched_t& /*unused*/,
                                                       Interface::held_t /*unused*/, bool /*unused*/) {
    return recorded("watched_motion");
}

Interface::node_ptr recording_facade_t::stop_motion(gameid::UNIT_ID /*unused*/) {
    return recorded("stop_motion");
}

// Logs by hand because it returns a number rather than a node. The 0 comes back for any unit and
// motion, so delays computed from it collapse to their fixed part: a wait of length + 0.5 becomes
// 0.5. The query also shows up in the log between commands, as in "motion_length", "motion".
double recording_facade_t::motion_length(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/) {
    calls.emplace_back("motion_length");
    return 0;
}

// Moves nothing and needs no map: the target cell isn't checked, so cells outside the floor are
// accepted too.
Interface::node_ptr recording_facade_t::run(gameid::UNIT_ID /*unused*/, Interface::cell_t /*unused*/,
                                            double /*unused*/) {
    return recorded("run");
}

Interface::node_ptr recording_facade_t::fly(gameid::UNIT_ID /*unused*/, Interface::cell_t /*unused*/,
                                            double /*unused*/) {
    return recorded("fly");
}

Interface::node_ptr recording_facade_t::toss(gameid::UNIT_ID /*unused*/, float /*unused*/, double /*unused*/,
                                             double /*unused*/) {
    return recorded("toss");
}

Interface::node_ptr recording_facade_t::launch(gameid::UNIT_ID /*unused*/, double /*unused*/) {
    return recorded("launch");
}

Interface::node_ptr recording_facade_t::subside(gameid::UNIT_ID /*unused*/, double /*unused*/) {
    return recorded("subside");
}

Interface::node_ptr recording_facade_t::drop(gameid::UNIT_ID /*unused*/, double /*unused*/) {
    return recorded("drop");
}

Interface::node_ptr recording_facade_t::stepback(gameid::UNIT_ID /*unused*/, Interface::cell_point_t /*unused*/,
                                                 std::int32_t /*unused*/, float /*unused*/, double /*unused*/) {
    return recorded("stepback");
}

// The parameters are only borrowed for the call. A caller may pass a temporary or reuse one object
// for several steps without affecting nodes it already has.
Interface::node_ptr recording_facade_t::step(gameid::UNIT_ID /*unused*/, const Interface::step_params_t& /*unused*/) {
    return recorded("step");
}

Interface::node_ptr recording_facade_t::move2(gameid::UNIT_ID /*unused*/, Interface::cell_t /*unused*/,
                                              std::int32_t /*unused*/, double /*unused*/, bool /*unused*/,
                                              float /*unused*/) {
    return recorded("move2");
}

Interface::node_ptr recording_facade_t::recipro(gameid::UNIT_ID /*unused*/, Interface::cell_t /*unused*/,
                                                Interface::cell_point_t /*unused*/, double /*unused*/,
                                                double /*unused*/, double /*unused*/) {
    return recorded("recipro");
}

// As with step, the parameter object isn't copied, so a test can't read back from the node what
// was asked for.
Interface::node_ptr recording_facade_t::dynamic(gameid::UNIT_ID /*unused*/,
                                                const Interface::dynamic_params_t& /*unused*/) {
    return recorded("dynamic");
}

Interface::node_ptr recording_facade_t::blur(gameid::UNIT_ID /*unused*/, const Interface::watched_t& /*unused*/) {
    return recorded("blur");
}

Interface::node_ptr recording_facade_t::hiscale(gameid::UNIT_ID /*unused*/, const Interface::watched_t& /*unused*/,
                                                float /*unused*/, float /*unused*/) {
    return recorded("hiscale");
}

Interface::node_ptr recording_facade_t::swap(gameid::UNIT_ID /*unused*/, bool /*unused*/,
                                             Interface::cell_point_t /*unused*/, const Interface::watched_t& /*unused*/,
                                             double /*unused*/) {
    return recorded("swap");
}

// Separate from swap in the log: the two-unit form can be told from the one-unit form by name
// alone.
Interface::node_ptr recording_facade_t::swap_block(gameid::UNIT_ID /*unused*/, gameid::UNIT_ID /*unused*/,
                                                   Interface::cell_point_t /*unused*/,
                                                   const Interface::watched_t& /*unused*/, double /*unused*/) {
    return recorded("swap_block");
}

Interface::node_ptr recording_facade_t::footer_hp(gameid::UNIT_ID /*unused*/, double /*unused*/, double /*unused*/,
                                                  std::int32_t /*unused*/) {
    return recorded("footer_hp");
}

Interface::node_ptr recording_facade_t::footer_text(gameid::UNIT_ID /*unused*/, const std::u16string& /*unused*/) {
    return recorded("footer_text");
}

Interface::node_ptr recording_facade_t::footer_text_hp(gameid::UNIT_ID /*unused*/, const std::u16string& /*unused*/,
                                                       std::int32_t /*unused*/, double /*unused*/, double /*unused*/) {
    return recorded("footer_text_hp");
}

// Both lists may be empty; the entry is the same. An update that clears the conditions therefore
// looks like one that sets them.
Interface::node_ptr recording_facade_t::actor_condition(gameid::UNIT_ID /*unused*/,
                                                        const std::vector<std::int32_t>& /*unused*/,
                                                        const std::vector<Interface::aura_t>& /*unused*/) {
    return recorded("actor_condition");
}

Interface::node_ptr recording_facade_t::set_passive(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/,
                                                    bool /*unused*/, bool /*unused*/) {
    return recorded("set_passive");
}

Interface::node_ptr recording_facade_t::change_aura(gameid::UNIT_ID /*unused*/, const Interface::aura_t& /*unused*/,
                                                    bool /*unused*/) {
    return recorded("change_aura");
}

// The set is neither read nor kept, so null is accepted here, while reset_marker takes a reference
// and needs an existing set.
Interface::node_ptr recording_facade_t::marker(std::shared_ptr<const Interface::unit_set_t> /*unused*/) {
    return recorded("marker");
}

Interface::node_ptr recording_facade_t::reset_marker(const Interface::unit_set_t& /*unused*/) {
    return recorded("reset_marker");
}

Interface::node_ptr recording_facade_t::blind_markers(bool /*unused*/) {
    return recorded("blind_markers");
}

Interface::node_ptr recording_facade_t::reveal_floor(bool /*unused*/) {
    return recorded("reveal_floor");
}

// A constant answer, so a loop that waits for a fade to end leaves at once instead of hanging.
// Each poll still adds an entry, so the number of polls can be read from the log.
bool recording_facade_t::is_actor_fading(gameid::UNIT_ID /*unused*/) {
    calls.emplace_back("is_actor_fading");
    return false;
}

// Like is_actor_fading, false for any unit, so callers take the branch for an actor that isn't
// flagged.
bool recording_facade_t::is_actor_flagged(gameid::UNIT_ID /*unused*/) {
    calls.emplace_back("is_actor_flagged");
    return false;
}

// Null for any unit, also for one just passed to add_actor. The caller has to test the result
// before using it.
const Interface::action_informer_t* recording_facade_t::informer(gameid::UNIT_ID /*unused*/) {
    calls.emplace_back("informer");
    return nullptr;
}

// Returns false and leaves the output vector untouched, so it keeps whatever the caller had in it.
// Only a caller that checks the result, or sets a default first, gets a defined position.
bool recording_facade_t::project(math::vec3_t /*unused*/, math::vec2_t& /*unused*/) {
    calls.emplace_back("project");
    return false;
}

Interface::effect_times_t recording_facade_t::stage_effect_times(std::int32_t /*unused*/,
                                                                 const Interface::cell_area_t& /*unused*/,
                                                                 Interface::cell_point_t /*unused*/) {
    calls.emplace_back("stage_effect_times");
    // Value-initialised, and the same for any effect, area or point. Sequences built on these
    // times don't vary with the effect chosen.
    return {};
}

// One call gives one entry, however many points or cells the lists hold. A caller that starts one
// effect per target shows up as several entries instead, so the two ways can be told apart.
Interface::node_ptr recording_facade_t::stage_effect(std::int32_t /*unused*/,
                                                     const Interface::effect_source_t& /*unused*/,
                                                     std::int32_t /*unused*/,
                                                     const std::vector<Interface::cell_point_t>& /*unused*/,
                                                     const std::vector<Interface::cell_point_t>& /*unused*/,
                                                     const std::vector<Interface::cell_t>& /*unused*/) {
    return recorded("stage_effect");
}

// The area pointer isn't followed, so null is accepted, and the area need not outlive the call.
Interface::node_ptr recording_facade_t::rs_volume(std::int32_t /*unused*/, const Interface::singly_source_t& /*unused*/,
                                                  gameid::UNIT_ID /*unused*/,
                                                  const Interface::cell_area_t* /*unused*/) {
    return recorded("rs_volume");
}

Interface::node_ptr recording_facade_t::pop_number(Interface::cell_point_t /*unused*/, gameid::UNIT_ID /*unused*/,
                                                   double /*unused*/, bool /*unused*/) {
    return recorded("pop_number");
}

Interface::node_ptr recording_facade_t::pop_mark(Interface::cell_t /*unused*/, gameid::UNIT_ID /*unused*/,
                                                 bool /*unused*/) {
    return recorded("pop_mark");
}

Interface::node_ptr recording_facade_t::pop_item(std::int32_t /*unused*/, Interface::cell_t /*unused*/,
                                                 std::int32_t /*unused*/) {
    return recorded("pop_item");
}

Interface::node_ptr recording_facade_t::pop_exclamation(Interface::cell_t /*unused*/) {
    return recorded("pop_exclamation");
}

// The per-unit areas share one entry. With three units the log gets a single "rs_volume_units",
// not three "rs_volume" entries.
Interface::node_ptr recording_facade_t::rs_volume_units(std::int32_t /*unused*/, const cell_area_t& /*unused*/,
                                                        const std::vector<std::pair<gameid::UNIT_ID, cell_area_t>>&
                                                        /*unused*/) {
    return recorded("rs_volume_units");
}

Interface::node_ptr recording_facade_t::pop_image(gameid::UNIT_ID /*unused*/, cell_t /*unused*/,
                                                  std::int32_t /*unused*/) {
    return recorded("pop_image");
}

Interface::node_ptr recording_facade_t::miss_mark(gameid::UNIT_ID /*unused*/, const cell_area_t& /*unused*/,
                                                  float /*unused*/) {
    return recorded("miss_mark");
}

Interface::node_ptr recording_facade_t::pop_plain_mark(Interface::cell_t /*unused*/) {
    return recorded("pop_plain_mark");
}

Interface::node_ptr recording_facade_t::pop_kind_mark(std::int32_t /*unused*/, Interface::cell_t /*unused*/) {
    return recorded("pop_kind_mark");
}

Interface::node_ptr recording_facade_t::push_log(std::uint64_t /*unused*/, const std::u16string& /*unused*/) {
    return recorded("push_log");
}

// The guard isn't looked at, so the entry appears for a null pointer and for false as much as for
// true. It records that a guarded line was requested, not that one was shown.
Interface::node_ptr recording_facade_t::push_guarded_log(std::uint64_t /*unused*/, const std::u16string& /*unused*/,
                                                         const Interface::watched_t& /*unused*/,
                                                         std::shared_ptr<const bool> /*unused*/) {
    return recorded("push_guarded_log");
}

Interface::node_ptr recording_facade_t::update_player_hp(double /*unused*/, double /*unused*/, bool /*unused*/) {
    return recorded("update_player_hp");
}

Interface::node_ptr recording_facade_t::update_player_lv(std::int32_t /*unused*/) {
    return recorded("update_player_lv");
}

Interface::node_ptr recording_facade_t::change_dp(std::int32_t /*unused*/, bool /*unused*/) {
    return recorded("change_dp");
}

Interface::node_ptr recording_facade_t::update_mp(std::int32_t /*unused*/, std::int32_t /*unused*/) {
    return recorded("update_mp");
}

Interface::node_ptr recording_facade_t::update_tp(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/,
                                                  std::int32_t /*unused*/, bool /*unused*/) {
    return recorded("update_tp");
}

// Addressed by unit, while update_valet_hp_by_actor takes a plain number; the separate names show
// which form the caller used.
Interface::node_ptr recording_facade_t::update_valet_hp(gameid::UNIT_ID /*unused*/, double /*unused*/,
                                                        double /*unused*/) {
    return recorded("update_valet_hp");
}

Interface::node_ptr recording_facade_t::update_valet_lv(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/) {
    return recorded("update_valet_lv");
}

// Remembers no valet, so the update methods for valets work the same with or without an earlier
// add_valet.
Interface::node_ptr recording_facade_t::add_valet(gameid::UNIT_ID /*unused*/, std::int32_t /*unused*/,
                                                  std::int32_t /*unused*/, double /*unused*/, double /*unused*/,
                                                  std::int32_t /*unused*/, bool /*unused*/) {
    return recorded("add_valet");
}

Interface::node_ptr recording_facade_t::settle_valets(bool /*unused*/, bool /*unused*/) {
    return recorded("settle_valets");
}

// The handle isn't held by the node. If the caller passes its only copy, the handle is gone after
// the call, even if the caption node has yet to run.
Interface::node_ptr recording_facade_t::show_caption(const std::u16string& /*unused*/, Interface::held_t /*unused*/,
                                                     bool /*unused*/) {
    return recorded("show_caption");
}

Interface::node_ptr recording_facade_t::show_scope(std::int32_t /*unused*/, const Interface::watched_t& /*unused*/,
                                                   bool /*unused*/) {
    return recorded("show_scope");
}

Interface::node_ptr recording_facade_t::show_loss(bool /*unused*/, bool /*unused*/) {
    return recorded("show_loss");
}

Interface::node_ptr recording_facade_t::show_dark(float /*unused*/, std::int32_t /*unused*/) {
    return recorded("show_dark");
}

Interface::node_ptr recording_facade_t::show_alert(bool /*unused*/) {
    return recorded("show_alert");
}

Interface::node_ptr recording_facade_t::show_anacoustic(bool /*unused*/) {
    return recorded("show_anacoustic");
}

// Logged once per call whatever the list holds, an empty list included. Splitting one touch into
// two calls therefore changes the log.
Interface::node_ptr recording_facade_t::touch_radar(std::vector<std::uint32_t> /*unused*/) {
    return recorded("touch_radar");
}

Interface::node_ptr recording_facade_t::reset_radar_count(std::int32_t /*unused*/) {
    return recorded("reset_radar_count");
}

// Has the same leading arguments as stage_effect but its own name, so a test can tell which path
// the caller took. The handle among the arguments isn't kept.
Interface::node_ptr recording_facade_t::action_effect(std::int32_t /*unused*/,
                                                      const Interface::effect_source_t& /*unused*/,
                                                      std::int32_t /*unused*/,
                                                      const std::vector<Interface::cell_point_t>& /*unused*/,
                                                      const std::vector<Interface::cell_point_t>& /*unused*/,
                                                      Interface::held_t /*unused*/, gameid::UNIT_ID /*unused*/) {
    return recorded("action_effect");
}

Interface::node_ptr recording_facade_t::hold_attachments(gameid::UNIT_ID /*unused*/,
                                                         const Interface::watched_t& /*unused*/,
                                                         std::int32_t /*unused*/) {
    return recorded("hold_attachments");
}

Interface::node_ptr recording_facade_t::face_satellite(gameid::RACE_ID /*unused*/, float /*unused*/) {
    return recorded("face_satellite");
}

Interface::node_ptr recording_facade_t::satellite_motion(gameid::RACE_ID /*unused*/, const std::string& /*unused*/,
                                                         std::int32_t /*unused*/,
                                                         const Interface::watched_t& /*unused*/) {
    return recorded("satellite_motion");
}

// Empty at all times, also after satellite. A caller that loops over the result does nothing and
// adds no further entries.
std::vector<gameid::RACE_ID> recording_facade_t::shown_satellites() {
    calls.emplace_back("shown_satellites");
    return {};
}

Interface::node_ptr recording_facade_t::speak(gameid::RACE_ID /*unused*/, std::int32_t /*unused*/) {
    return recorded("speak");
}

Interface::node_ptr recording_facade_t::greeting_cry(gameid::RACE_ID /*unused*/) {
    return recorded("greeting_cry");
}

Interface::node_ptr recording_facade_t::hide_marker(Interface::held_t /*unused*/) {
    return recorded("hide_marker");
}

Interface::node_ptr recording_facade_t::set_marker_mode(std::int32_t /*unused*/) {
    return recorded("set_marker_mode");
}

Interface::node_ptr recording_facade_t::track(const Interface::watched_t& /*unused*/) {
    return recorded("track");
}

// One of the two queries a test can steer: put a timing into animation_timings under the unit and
// animation name before the code under test asks. With an entry for unit 5 and "walk", asking for
// that pair returns it, while unit 5 with "run" gets a default timing.
puppet::timing_t recording_facade_t::animation_timing(gameid::UNIT_ID unit, const std::string& name) {
    calls.emplace_back("animation_timing");
    // Uses find rather than operator[], so asking for an unknown animation doesn't add an entry to
    // the map.
    const auto found = animation_timings.find({unit, name});
    return found != animation_timings.end() ? found->second : puppet::timing_t{};
}

// Searches the same map as animation_timing, with the record id in place of the unit. A unit and a
// record whose ids make the same key share one timing, so a test that needs them to differ must
// choose different ids. The log name tells which lookup was made.
puppet::timing_t recording_facade_t::record_animation_timing(std::int32_t record_id, const std::string& name) {
    calls.emplace_back("record_animation_timing");
    const auto found = animation_timings.find({record_id, name});
    return found != animation_timings.end() ? found->second : puppet::timing_t{};
}

// Both parts of the extent are 0 for any actor and scale. Code that adds the extent to a position
// gets the bare position, and code that divides by it must allow for zero.
std::pair<float, float> recording_facade_t::actor_extent(gameid::UNIT_ID /*unused*/, float /*unused*/) {
    calls.emplace_back("actor_extent");
    return {0, 0};
}

// Doesn't look into animation_timings: it returns 0 even for an animation that has a timing there.
// A test that sets a timing changes the two timing queries only.
double recording_facade_t::animation_length(gameid::UNIT_ID /*unused*/, const std::string& /*unused*/) {
    calls.emplace_back("animation_length");
    return 0;
}

// The callback is dropped, so it never receives its pointer. Code that stores that pointer for
// later goes on without one.
Interface::node_ptr recording_facade_t::the_world(std::function<void(std::shared_ptr<const void>&&)> /*unused*/) {
    return recorded("the_world");
}

// Only logs the request. Nodes already pushed into the two containers aren't touched or advanced.
Interface::node_ptr recording_facade_t::fast_forward() {
    return recorded("fast_forward");
}

Interface::node_ptr recording_facade_t::mp_flash(std::int32_t /*unused*/) {
    return recorded("mp_flash");
}

Interface::node_ptr recording_facade_t::singly_at_actor(std::int32_t /*unused*/, gameid::UNIT_ID /*unused*/) {
    return recorded("singly_at_actor");
}

Interface::node_ptr recording_facade_t::update_valet_hp_by_actor(std::int32_t /*unused*/, double /*unused*/,
                                                                 double /*unused*/) {
    return recorded("update_valet_hp_by_actor");
}

Interface::node_ptr recording_facade_t::update_valet_lv_by_actor(std::int32_t /*unused*/, std::int32_t /*unused*/) {
    return recorded("update_valet_lv_by_actor");
}

// The two-text form has its own entry, distinct from show_caption by the final s. An exact
// comparison is needed to tell them apart, as a search for the shorter name as a substring finds
// both.
Interface::node_ptr recording_facade_t::show_captions(const std::u16string& /*unused*/,
                                                      const std::u16string& /*unused*/, Interface::held_t /*unused*/) {
    return recorded("show_captions");
}

Interface::node_ptr recording_facade_t::show_miasma(std::int32_t /*unused*/, bool /*unused*/) {
    return recorded("show_miasma");
}

Interface::node_ptr recording_facade_t::pop_actor(std::int32_t /*unused*/, Interface::cell_t /*unused*/) {
    return recorded("pop_actor");
}

// Returns nothing, so it logs directly and creates no node. Like adv_request it drops both
// callbacks, so neither outcome is ever reported to the caller.
void recording_facade_t::script_request(const std::u16string& /*unused*/, std::function<void()> /*unused*/,
                                        std::function<void()> /*unused*/) {
    calls.emplace_back("script_request");
}

// The pointer isn't read, so its text need not stay valid and even null is accepted. The separate
// name keeps this form apart from sound, which takes a std::string.
Interface::node_ptr recording_facade_t::sound_name(const char* /*unused*/, float /*unused*/) {
    return recorded("sound_name");
}

Interface::node_ptr recording_facade_t::camera_eye_each(float /*unused*/, float /*unused*/, float /*unused*/,
                                                        math::vec3_t /*unused*/) {
    return recorded("camera_eye_each");
}

Interface::node_ptr recording_facade_t::displace_actor(gameid::UNIT_ID /*unused*/, bool /*unused*/,
                                                       Interface::cell_point_t /*unused*/) {
    return recorded("displace_actor");
}

// Logged once in spite of its name, for the whole list of units.
Interface::node_ptr recording_facade_t::displace_twice(std::vector<gameid::UNIT_ID> /*unused*/,
                                                       Interface::cell_point_t /*unused*/) {
    return recorded("displace_twice");
}

// Keeps no link between the units. Later calls for one of them have no effect on the others.
Interface::node_ptr recording_facade_t::link_actors(std::vector<gameid::UNIT_ID> /*unused*/) {
    return recorded("link_actors");
}

Interface::node_ptr recording_facade_t::actor_marks(gameid::UNIT_ID /*unused*/, std::vector<std::int32_t> /*unused*/) {
    return recorded("actor_marks");
}

// The inner node is neither run nor pushed, so actions inside it don't happen, and names they
// would log don't appear. The record isn't written to either: a caller that reads it afterwards
// finds what it put there itself.
Interface::node_ptr recording_facade_t::actor_chain(gameid::UNIT_ID /*unused*/, Interface::node_ptr /*unused*/,
                                                    std::shared_ptr<Interface::actor_chain_record_t> /*unused*/) {
    return recorded("actor_chain");
}

} // namespace test
