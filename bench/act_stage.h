/*
 * Lets act orders run and be timed with nothing drawn: order code asks the interface for a
 * command, gets back a node and pushes it into one of two containers. Apart from joins, stoppers
 * and callbacks, those nodes come from timed(), which counts the command and turns its seconds
 * into frames. Each step() moves the frame number that these nodes read and then advances both
 * containers; run() repeats that until both are empty. A few commands keep their duration, while
 * the others end in the frame they start. Questions about actors get fixed answers, and the stage
 * must outlive its nodes.
 */
#pragma once

#include "core/driver/container.h"
#include "core/driver/node.h"
#include "core/node/advancer.h"
#include "core/node/state.h"
#include "interface/command.h"
#include "interface/interface.h"
#include "interface/motion_params.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace bench {

/// A stage without drawing for the act orders: every command is a node of the real driver that lasts as long as the
/// command says, on a frame clock of 1/60 s, and a command about a unit is found by the joins of that unit.
class act_stage_t final : public velmora::Interface::interface_t {
public:
    // The bench multiplies a frame count by this to get seconds and timed() divides by it again,
    // so both have to use this one constant for the counts to come back the same. At this rate
    // 0.25 s is 15 frames.
    static constexpr double frame_seconds = 1.0 / 60.0;

    // Both containers are built on the same advancers_, which is what lets a single advance in
    // step() drive them together. The casts are needed because both literals lie above the largest
    // signed 32-bit value, and make_shared would otherwise pass them on as unsigned.
    act_stage_t()
        : back_(std::make_shared<velmora::driver::container_t>(advancers_, static_cast<std::int32_t>(0x80000003u))),
          front_(std::make_shared<velmora::driver::container_t>(advancers_, static_cast<std::int32_t>(0x80000002u))) {}

    /// Drives both containers one frame.
    void step() {
        // The frame number goes up before the containers advance, so a node driven in this step
        // already sees the new frame. A one-frame node started at frame 0 sees 1 here and ends in
        // the first step; with these two lines swapped it would need a second step.
        ++frame_;
        // The input state is made anew for each frame, so no input carries over from one step to
        // the next.
        advancers_.advance(velmora::inputter::state_t{});
    }
    /// How many commands the stage has made.
    int commands = 0;

    // Both containers count: a single long command in the front one keeps run() going after the
    // back one has emptied.
    [[nodiscard]] bool idle() const { return back_->empty() && front_->empty(); }
    /// Steps until nothing is left; the frames it took.
    int run() {
        // Counts the steps of this call alone, while frame_ goes on across calls. A stage that is
        // already idle returns 0, and a second run() returns only its own steps.
        int frames = 0;
        // The cap ends the loop when some node does not finish, such as a stopper whose condition
        // is not met. 100000 frames are about 1667 s of stage time. After a result of 100000 nodes
        // may still be left, which idle() tells.
        while (!idle() && frames < 100000) {
            step();
            ++frames;
        }
        return frames;
    }

    /// A node that lasts the seconds from its start, about the unit unless it is 0.
    [[nodiscard]] velmora::Interface::node_ptr timed(velmora::gameid::UNIT_ID unit, double seconds) {
        // Counted when the node is made, not when it is pushed or started, so a node that is
        // dropped unused counts as well. The count is not reset between runs, which is why the
        // bench reads it from a new stage for each turn.
        ++commands;
        // Part frames round up: 0.02 s is 1.2 frames and becomes 2. The small subtraction absorbs
        // rounding noise, so a length meant as exactly 6 frames does not become 7 when the
        // division gives a hair more than 6. If a turn had 10 frames and 4 commands, the bare
        // bench's lengths would be 2.5, 5, 7.5 and 10 frames, giving nodes of 3, 5, 8 and 10.
        const double frames = std::ceil(seconds / frame_seconds - 1e-6);
        // NaN is tested first because every comparison with it is false, so clamp would hand it
        // back, and converting NaN to int is undefined. NaN, zero and negative lengths all become
        // 0 frames. An infinite or huge length stops at 1e9, which still fits a 32-bit int but
        // lies far beyond the cap in run().
        return std::make_shared<timed_t>(*this, unit,
                                         static_cast<int>(std::clamp(std::isnan(frames) ? 0.0 : frames, 0.0, 1e9)));
    }

    std::shared_ptr<velmora::driver::container_t> driver() override { return back_; }
    std::shared_ptr<velmora::driver::container_t> front_driver() override { return front_; }
    // The barrier is asked of the container that front_driver() hands out; after_actor_back() puts
    // the same question to the one from driver(). Timed nodes carry their unit through
    // has_actor_t, so the unit a command gives to timed() decides which joins wait for it.
    velmora::Interface::node_ptr after_actor(velmora::gameid::UNIT_ID unit) override {
        return front_->barrier_if(velmora::Interface::is_actor_t(unit));
    }
    // One barrier covers the whole list, so the caller gets a single node however many units it
    // names.
    velmora::Interface::node_ptr after_actors(const std::vector<velmora::gameid::UNIT_ID>& units) override {
        return front_->barrier_if(velmora::Interface::is_actors_t(units));
    }
    velmora::Interface::node_ptr after_actor_back(velmora::gameid::UNIT_ID unit) override {
        return back_->barrier_if(velmora::Interface::is_actor_t(unit));
    }
    velmora::Interface::node_ptr after_actors_back(const std::vector<velmora::gameid::UNIT_ID>& units) override {
        return back_->barrier_if(velmora::Interface::is_actors_t(units));
    }
    // Made with unit 0, so the wait belongs to nobody: 0.1 s holds its place for 6 frames without
    // making any unit busy.
    velmora::Interface::node_ptr wait_time(double seconds) override { return timed(0, seconds); }
    // Takes no frames, yet still adds one to the command count.
    velmora::Interface::node_ptr wait_adv() override { return timed(0, 0); }
    // The stopper ends by what it watches and not by the frame clock, so it has no length of its
    // own and is not counted. An order that waits on something therefore waits here too, unlike
    // with progress_hold() or track(), which ignore their tokens.
    velmora::Interface::node_ptr wait_watch(const velmora::Interface::watched_t& watched) override {
        return velmora::driver::make_driver_stopper(watched);
    }
    // Gives the same stopper as wait_watch(), so on this stage the two are interchangeable.
    velmora::Interface::node_ptr odd(const velmora::Interface::watched_t& watched) override {
        return velmora::driver::make_driver_stopper(watched);
    }
    // Gathers the whole list into one stopper, so the caller pushes one node and not one for each
    // entry.
    velmora::Interface::node_ptr wait_watches(std::vector<velmora::Interface::watched_t>&& watched) override {
        auto stopper = std::make_shared<velmora::driver::stopper_t>();
        for (velmora::Interface::watched_t& each : watched) {
            // The entries are moved out one by one. The caller's vector keeps its size, but its
            // entries are moved-from and should not be read afterwards.
            stopper->watch(std::move(each));
        }
        return stopper;
    }
    // Runs the function during this very call and not as a node, so its effects come before those
    // of any node the caller pushes afterwards. The test is needed because calling an empty
    // std::function throws std::bad_function_call.
    std::shared_ptr<void> wait_drive(const std::function<void()>& call) override {
        if (call) {
            call();
        }
        // The token is non-null even when there was nothing to call, so a caller that tests it
        // sees a live object. The stage keeps no copy, so it lives only as long as the caller
        // holds it.
        return std::make_shared<int>(0);
    }
    // Only the stopper is returned. The node waited on is not pushed here, so putting it into a
    // container is left to the caller.
    velmora::Interface::node_ptr wait_node(const velmora::Interface::node_ptr& node) override {
        return velmora::driver::make_driver_stopper(node);
    }
    // The unit is not passed on to the stopper, so the stage gives joins on that unit nothing to
    // know this wait by.
    velmora::Interface::node_ptr unit_wait(velmora::gameid::UNIT_ID /*unit*/,
                                           const velmora::Interface::watched_t& watched) override {
        return velmora::driver::make_driver_stopper(watched);
    }
    // Unlike wait_drive(), this does not run the function now but hands it to the node, so its
    // effect falls where the node stands among the others.
    velmora::Interface::node_ptr call(const std::function<void()>& call) override {
        return std::make_shared<velmora::Interface::callback_t>(nullptr, call);
    }
    // Moving the object into the lambda keeps it held from the making of the node until the
    // callback runs, so whatever hangs on its life is not ended early. The lambda has to be
    // mutable because reset() changes the captured object.
    velmora::Interface::node_ptr release(velmora::Interface::held_t object) override {
        return std::make_shared<velmora::Interface::callback_t>(
            nullptr, [object = std::move(object)]() mutable { object.reset(); });
    }
    // All the objects are let go within one callback, so no frame can pass between the first and
    // the last. An empty list gives a callback that does nothing.
    velmora::Interface::node_ptr release_all(std::vector<velmora::Interface::held_t> objects) override {
        return std::make_shared<velmora::Interface::callback_t>(
            nullptr, [objects = std::move(objects)]() mutable { objects.clear(); });
    }
    // Neither function is called and the label is not read. Orders that count on what before or
    // after would do will not see those effects on this stage.
    velmora::Interface::node_ptr adv_request(const std::u16string& /*label*/, const std::function<void()>& /*before*/,
                                             const std::function<void()>& /*after*/) override {
        return timed(0, 0);
    }
    // The token is neither kept nor watched, so the node ends at its start even while the token is
    // still alive.
    velmora::Interface::node_ptr progress_hold(const velmora::Interface::watched_t& /*token*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr sound(const std::string& /*name*/, float /*volume*/) override { return timed(0, 0); }
    // The speaker's unit goes into the node, so joins on that unit cover the voice; voices() takes
    // a set of lines and is tied to no unit. The reactions are not read in either.
    velmora::Interface::node_ptr voice(velmora::gameid::UNIT_ID unit, std::int32_t /*voice_id*/, std::int32_t /*kind*/,
                                       const velmora::Interface::reactions_t& /*reactions*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr voices(std::shared_ptr<const velmora::Interface::voices_t> /*lines*/,
                                        const velmora::Interface::reactions_t& /*reactions*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr music(std::int32_t /*mode*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr focus(velmora::gameid::UNIT_ID unit) override { return timed(unit, 0); }
    velmora::Interface::node_ptr unfocus() override { return timed(0, 0); }
    velmora::Interface::node_ptr follow(velmora::gameid::UNIT_ID unit) override { return timed(unit, 0); }
    velmora::Interface::node_ptr focus_snap() override { return timed(0, 0); }
    velmora::Interface::node_ptr view_cell(velmora::gameid::UNIT_ID unit,
                                           const velmora::Interface::cell_area_t& /*area*/, float /*height*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr view_point(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_point_t /*point*/,
                                            float /*height*/) override {
        return timed(unit, 0);
    }
    // The seconds are left out here and in the other camera commands below, so a camera move adds
    // a node to the turn but no frames.
    velmora::Interface::node_ptr camera_at(math::vec3_t /*point*/, float /*seconds*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr camera_orbit(float /*yaw*/, float /*pitch*/, float /*distance*/,
                                              float /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_lens(float /*a*/, float /*b*/, float /*seconds*/) override {
        return timed(0, 0);
    }
    // The duration is dropped, so a long shake costs as much stage time as a short one: none.
    velmora::Interface::node_ptr shake(float /*strength*/, double /*seconds*/) override { return timed(0, 0); }
    // The owner is not copied, so the light does not lengthen its life, and neither fade adds any
    // frames.
    velmora::Interface::node_ptr light(const std::shared_ptr<void>& /*owner*/, const gfx::light_t& /*light*/,
                                       double /*fade_in*/, double /*fade_out*/) override {
        return timed(0, 0);
    }
    // The request is not opened to read its unit, so the node carries unit 0 and a join on the new
    // actor does not match it.
    velmora::Interface::node_ptr
    add_actor(std::shared_ptr<const velmora::Interface::unit_actor_init_t> /*request*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr erase_actor(velmora::gameid::UNIT_ID unit) override { return timed(unit, 0); }
    velmora::Interface::node_ptr erase_effect(velmora::gameid::UNIT_ID unit, std::int32_t /*effect*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr dead(velmora::gameid::UNIT_ID unit, bool /*immediate*/) override {
        return timed(unit, 0);
    }
    // The anchor is not watched and the fade keys are not read. The fade is over in the frame it
    // starts, which agrees with is_actor_fading() answering false.
    velmora::Interface::node_ptr show_actor(velmora::gameid::UNIT_ID unit,
                                            const velmora::Interface::watched_t& /*anchor*/,
                                            const velmora::Interface::fade_key_t& /*from*/,
                                            const velmora::Interface::fade_key_t& /*to*/,
                                            std::int32_t /*priority*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr fade_actor(velmora::gameid::UNIT_ID unit,
                                            const velmora::Interface::watched_t& /*anchor*/,
                                            const velmora::Interface::fade_key_t& /*from*/,
                                            const velmora::Interface::fade_key_t& /*to*/, std::int32_t /*priority*/,
                                            double /*alpha*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr time_alpha(velmora::gameid::UNIT_ID unit, double /*a*/, double /*b*/, double /*c*/,
                                            double /*d*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr set_cell(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*cell*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr place_actor(velmora::gameid::UNIT_ID unit, bool /*beside*/,
                                             velmora::Interface::cell_point_t /*cell*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr set_cell_height(velmora::gameid::UNIT_ID unit,
                                                 velmora::Interface::cell_point_t /*point*/,
                                                 float /*height*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr set_height(velmora::gameid::UNIT_ID unit, float /*height*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr turn_actor(velmora::gameid::UNIT_ID unit, std::int32_t /*direction*/, bool /*lean*/,
                                            bool /*now*/) override {
        return timed(unit, 0);
    }
    // The duration is kept here: 0.5 s keeps the unit busy for 30 frames, and joins on the unit
    // wait that long.
    velmora::Interface::node_ptr scale_actor(velmora::gameid::UNIT_ID unit, float /*scale*/, double seconds) override {
        return timed(unit, seconds);
    }
    velmora::Interface::node_ptr modify_actor(velmora::gameid::UNIT_ID unit,
                                              const velmora::Interface::actor_shape_t& /*shape*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr ignite_actor(velmora::gameid::UNIT_ID unit, bool /*on*/,
                                              bool /*reset_marker*/) override {
        return timed(unit, 0);
    }
    // There is no actor to hang the object on. It comes by value and is let go with the parameter,
    // so if the caller moved in its last reference, the object ends with this call. The same holds
    // for attach_actor_object().
    velmora::Interface::node_ptr keep_with_actor(velmora::gameid::UNIT_ID unit,
                                                 velmora::Interface::held_t /*object*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr watch_with_actor(velmora::gameid::UNIT_ID unit,
                                                  const velmora::Interface::watched_t& /*watched*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr attach_actor_object(velmora::gameid::UNIT_ID unit,
                                                     velmora::Interface::held_t /*object*/) override {
        return timed(unit, 0);
    }
    // Only the first unit is put into the node, so a join on the partner alone does not match it.
    velmora::Interface::node_ptr begin_hug(velmora::gameid::UNIT_ID unit, velmora::gameid::UNIT_ID /*partner*/,
                                           bool /*now*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr end_hug(velmora::gameid::UNIT_ID unit) override { return timed(unit, 0); }
    velmora::Interface::node_ptr set_player_actor(std::int32_t /*actor_id*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr preload(std::vector<std::int32_t> /*puppet_ids*/) override { return timed(0, 0); }
    /// The bench loads no files, so it leaves none behind.
    [[nodiscard]] std::vector<std::shared_ptr<const void>> resources() const override { return {}; }
    velmora::Interface::node_ptr warp(velmora::gameid::UNIT_ID unit,
                                      std::shared_ptr<velmora::Interface::warp_t> /*warp*/,
                                      velmora::Interface::held_t /*watched*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr satellite(velmora::gameid::RACE_ID /*race*/, math::vec3_t /*position*/,
                                           float /*heading*/, const std::string& /*animation*/, std::int32_t /*face*/,
                                           double /*t1*/, double /*t2*/, double /*t3*/) override {
        return timed(0, 0);
    }
    // The end object is not stored, so the stage does not keep it alive for the length of the
    // motion; it goes with the parameter.
    velmora::Interface::node_ptr motion(velmora::gameid::UNIT_ID unit, const std::string& /*name*/, bool /*play*/,
                                        velmora::Interface::held_t /*end_object*/, std::int32_t /*priority*/,
                                        double /*time*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr watched_motion(velmora::gameid::UNIT_ID unit, std::int32_t /*index*/,
                                                const velmora::Interface::watched_t& /*watched*/,
                                                velmora::Interface::held_t /*end_object*/,
                                                bool /*allow_duplicates*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr stop_motion(velmora::gameid::UNIT_ID unit) override { return timed(unit, 0); }
    // Zero agrees with motion nodes that end as they start: an order that adds this length to a
    // delay adds nothing.
    double motion_length(velmora::gameid::UNIT_ID /*unit*/, std::int32_t /*index*/) override { return 0; }
    // The time for one cell is taken as the whole length, as the stage keeps no positions from
    // which to count cells. At 0.2 s per cell the node lasts 12 frames whatever the destination;
    // fly() and move2() likewise use the seconds they get unchanged.
    velmora::Interface::node_ptr run(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*destination*/,
                                     double seconds_per_cell) override {
        return timed(unit, seconds_per_cell);
    }
    velmora::Interface::node_ptr fly(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*destination*/,
                                     double seconds) override {
        return timed(unit, seconds);
    }
    // Only seconds sets the length; span is not added to it.
    velmora::Interface::node_ptr toss(velmora::gameid::UNIT_ID unit, float /*height*/, double seconds,
                                      double /*span*/) override {
        return timed(unit, seconds);
    }
    velmora::Interface::node_ptr launch(velmora::gameid::UNIT_ID unit, double /*rate*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr subside(velmora::gameid::UNIT_ID unit, double /*rate*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr drop(velmora::gameid::UNIT_ID unit, double /*rate*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr stepback(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_point_t /*point*/,
                                          std::int32_t /*direction*/, float /*lift*/, double seconds) override {
        return timed(unit, seconds);
    }
    // Shares its name with the step() that drives the clock, and run() has such a namesake too.
    // The arguments tell them apart: with a unit it is a command that returns a node, without one
    // it moves the stage on a frame.
    velmora::Interface::node_ptr step(velmora::gameid::UNIT_ID unit,
                                      const velmora::Interface::step_params_t& params) override {
        // The way out and the hold overlap, so the longer of the two counts, and the way back is
        // added after it. NaN stands for a way back of 0.1 s: with go 0.25, hold 0.5 and back NaN
        // the node lasts 0.6 s, or 36 frames. A NaN hold leaves go in place, while a NaN go makes
        // the whole sum NaN, which timed() turns into 0 frames.
        return timed(unit, std::max(params.go_seconds, params.hold) +
                               (std::isnan(params.back_seconds) ? 0.1 : params.back_seconds));
    }
    velmora::Interface::node_ptr move2(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*destination*/,
                                       std::int32_t /*final_direction*/, double seconds, bool /*dust*/,
                                       float /*hop_height*/) override {
        return timed(unit, seconds);
    }
    // The three durations are not summed as in step(); the node has no length, so a unit sent out
    // and back is free again at once.
    velmora::Interface::node_ptr recipro(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*home*/,
                                         velmora::Interface::cell_point_t /*point*/, double /*out_seconds*/,
                                         double /*hold_seconds*/, double /*back_seconds*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr dynamic(velmora::gameid::UNIT_ID unit,
                                         const velmora::Interface::dynamic_params_t& /*params*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr blur(velmora::gameid::UNIT_ID unit,
                                      const velmora::Interface::watched_t& /*watched*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr hiscale(velmora::gameid::UNIT_ID unit,
                                         const velmora::Interface::watched_t& /*watched*/, float /*top_height*/,
                                         float /*top_scale*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr swap(velmora::gameid::UNIT_ID unit, bool /*side*/,
                                      velmora::Interface::cell_point_t /*destination*/,
                                      const velmora::Interface::watched_t& /*watched*/, double /*seconds*/) override {
        return timed(unit, 0);
    }
    // Two units take part but a node can carry only one, so a join on the second alone does not
    // match this command.
    velmora::Interface::node_ptr swap_block(velmora::gameid::UNIT_ID first, velmora::gameid::UNIT_ID /*second*/,
                                            velmora::Interface::cell_point_t /*destination*/,
                                            const velmora::Interface::watched_t& /*watched*/,
                                            double /*seconds*/) override {
        return timed(first, 0);
    }
    // The values are not stored. The stage keeps only its containers, the frame number and the
    // command count, so nothing sent to it for display can be read back.
    velmora::Interface::node_ptr footer_hp(velmora::gameid::UNIT_ID unit, double /*current*/, double /*maximum*/,
                                           std::int32_t /*mode*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr footer_text(velmora::gameid::UNIT_ID unit, const std::u16string& /*text*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr footer_text_hp(velmora::gameid::UNIT_ID unit, const std::u16string& /*text*/,
                                                std::int32_t /*mode*/, double /*current*/,
                                                double /*maximum*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr actor_condition(velmora::gameid::UNIT_ID unit,
                                                 const std::vector<std::int32_t>& /*icons*/,
                                                 const std::vector<velmora::Interface::aura_t>& /*auras*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr set_passive(velmora::gameid::UNIT_ID unit, std::int32_t /*passive*/, bool /*on*/,
                                             bool /*restart*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr change_aura(velmora::gameid::UNIT_ID unit, const velmora::Interface::aura_t& /*aura*/,
                                             bool /*on*/) override {
        return timed(unit, 0);
    }
    // The set may name several units, so the node is tied to none of them; reset_marker() does the
    // same.
    velmora::Interface::node_ptr marker(std::shared_ptr<const velmora::Interface::unit_set_t> /*marked*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr reset_marker(const velmora::Interface::unit_set_t& /*units*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr blind_markers(bool /*blind*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr reveal_floor(bool /*force*/) override { return timed(0, 0); }
    // This and the other questions are answered alike for every unit and at every frame, so the
    // stage brings no variation of its own into the path an order takes from one iteration to the
    // next.
    bool is_actor_fading(velmora::gameid::UNIT_ID /*unit*/) override { return false; }
    bool is_actor_flagged(velmora::gameid::UNIT_ID /*unit*/) override { return false; }
    // Null for every unit, so order code run on this stage has to test the pointer before reading
    // through it.
    const velmora::Interface::action_informer_t* informer(velmora::gameid::UNIT_ID /*unit*/) override {
        return nullptr;
    }
    // The false result comes with screen left as the caller set it, so the point may be read only
    // after a true result.
    bool project(math::vec3_t /*world*/, math::vec2_t& /*screen*/) override { return false; }
    // The same default-made times come back whatever the effect, source or target.
    velmora::Interface::effect_times_t stage_effect_times(std::int32_t /*effect*/,
                                                          const velmora::Interface::cell_area_t& /*source*/,
                                                          velmora::Interface::cell_point_t /*target*/) override {
        return {};
    }
    // The attached unit is left out of the node, so a join on it does not cover the effect, while
    // rs_volume() does pass its unit on.
    velmora::Interface::node_ptr
    action_effect(std::int32_t /*effect*/, const velmora::Interface::effect_source_t& /*source*/,
                  std::int32_t /*direction*/, const std::vector<velmora::Interface::cell_point_t>& /*targets*/,
                  const std::vector<velmora::Interface::cell_point_t>& /*hits*/, velmora::Interface::held_t /*options*/,
                  velmora::gameid::UNIT_ID /*attached*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr stage_effect(std::int32_t /*effect*/,
                                              const velmora::Interface::effect_source_t& /*source*/,
                                              std::int32_t /*direction*/,
                                              const std::vector<velmora::Interface::cell_point_t>& /*targets*/,
                                              const std::vector<velmora::Interface::cell_point_t>& /*seconds*/,
                                              const std::vector<velmora::Interface::cell_t>& /*cells*/) override {
        return timed(0, 0);
    }
    // The area is a pointer that is not read here, so null is accepted.
    velmora::Interface::node_ptr rs_volume(std::int32_t /*singly*/,
                                           const velmora::Interface::singly_source_t& /*source*/,
                                           velmora::gameid::UNIT_ID unit,
                                           const velmora::Interface::cell_area_t* /*area*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr pop_number(velmora::Interface::cell_point_t /*cell*/, velmora::gameid::UNIT_ID unit,
                                            double /*value*/, bool /*flag*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr pop_mark(velmora::Interface::cell_t /*cell*/, velmora::gameid::UNIT_ID unit,
                                          bool /*with_sound*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr pop_item(std::int32_t /*item*/, velmora::Interface::cell_t /*cell*/,
                                          std::int32_t /*motion_kind*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr pop_exclamation(velmora::Interface::cell_t /*cell*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr pop_plain_mark(velmora::Interface::cell_t /*cell*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr pop_kind_mark(std::int32_t /*code*/, velmora::Interface::cell_t /*cell*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr push_log(std::uint64_t /*serial*/, const std::u16string& /*text*/) override {
        return timed(0, 0);
    }
    // Neither the skip flag nor the holder is looked at, so the entry counts as one command
    // whether or not skip is set.
    velmora::Interface::node_ptr push_guarded_log(std::uint64_t /*serial*/, const std::u16string& /*text*/,
                                                  const velmora::Interface::watched_t& /*holder*/,
                                                  std::shared_ptr<const bool> /*skip*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr update_player_hp(double /*hp*/, double /*max_hp*/, bool /*immediate*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr update_player_lv(std::int32_t /*level*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr change_dp(std::int32_t /*dp*/, bool /*immediate*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr update_mp(std::int32_t /*current*/, std::int32_t /*maximum*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr update_tp(velmora::gameid::UNIT_ID unit, std::int32_t /*tp*/, std::int32_t /*maximum*/,
                                           bool /*flag*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr update_valet_hp(velmora::gameid::UNIT_ID unit, double /*hp*/,
                                                 double /*max_hp*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr update_valet_lv(velmora::gameid::UNIT_ID unit, std::int32_t /*level*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr add_valet(velmora::gameid::UNIT_ID unit, std::int32_t /*actor_id*/,
                                           std::int32_t /*level*/, double /*hp*/, double /*max_hp*/,
                                           std::int32_t /*order*/, bool /*ordered*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr settle_valets(bool /*start*/, bool /*immediate*/) override { return timed(0, 0); }
    // The holder is not stored, so the caption does not keep it alive beyond the call.
    velmora::Interface::node_ptr show_caption(const std::u16string& /*text*/, velmora::Interface::held_t /*holder*/,
                                              bool /*wide*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr show_scope(std::int32_t /*kind*/, const velmora::Interface::watched_t& /*holder*/,
                                            bool /*immediate*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr show_loss(bool /*on*/, bool /*immediate*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr show_dark(float /*level*/, std::int32_t /*key*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr show_alert(bool /*on*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr show_anacoustic(bool /*on*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr touch_radar(std::vector<std::uint32_t> /*cells*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr reset_radar_count(std::int32_t /*kind*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr the_world(std::function<void(std::shared_ptr<const void>&&)> callback) override {
        // The callback is copied into the lambda because the parameter is gone by the time the
        // node runs. It receives a new non-null token as an rvalue and may take it over; if it
        // does not, the token ends when the callback returns.
        return std::make_shared<velmora::Interface::callback_t>(nullptr,
                                                                [callback] { callback(std::make_shared<int>(0)); });
    }
    velmora::Interface::node_ptr fast_forward() override { return timed(0, 0); }
    velmora::Interface::node_ptr hold_attachments(velmora::gameid::UNIT_ID unit,
                                                  const velmora::Interface::watched_t& /*token*/,
                                                  std::int32_t /*lists*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr face_satellite(velmora::gameid::RACE_ID /*race*/, float /*heading*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr satellite_motion(velmora::gameid::RACE_ID /*race*/, const std::string& /*name*/,
                                                  std::int32_t /*priority*/,
                                                  const velmora::Interface::watched_t& /*token*/) override {
        return timed(0, 0);
    }
    // An empty list means that an order looping over the satellites shown makes no commands for
    // them.
    std::vector<velmora::gameid::RACE_ID> shown_satellites() override { return {}; }
    velmora::Interface::node_ptr speak(velmora::gameid::RACE_ID /*race*/, std::int32_t /*category*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr greeting_cry(velmora::gameid::RACE_ID /*race*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr hide_marker(velmora::Interface::held_t /*target*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr set_marker_mode(std::int32_t /*mode*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr track(const velmora::Interface::watched_t& /*token*/) override { return timed(0, 0); }
    // Both values are zero and extra is not added, so offsets computed from the extent vanish.
    std::pair<float, float> actor_extent(velmora::gameid::UNIT_ID /*unit*/, float /*extra*/) override {
        return {0.0F, 0.0F};
    }
    // Zero for every name and independent of animation_timing(), which does give non-zero values.
    // A wait for this whole length takes no frames.
    double animation_length(velmora::gameid::UNIT_ID /*unit*/, const std::string& /*name*/) override { return 0; }
    velmora::Interface::node_ptr camera_at_each(math::vec3_t /*point*/, math::vec3_t /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_at_cell(velmora::Interface::cell_point_t /*cell*/, float /*height*/,
                                                float /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_at_cell(velmora::Interface::cell_t /*cell*/, float /*height*/,
                                                float /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_eye(float /*yaw*/, float /*pitch*/, float /*distance*/,
                                            float /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_orbit_each(float /*yaw*/, float /*pitch*/, float /*distance*/,
                                                   math::vec3_t /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr camera_lens_first(float /*a*/, float /*seconds*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr camera_eye_each(float /*yaw*/, float /*pitch*/, float /*distance*/,
                                                 math::vec3_t /*seconds*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr sound_name(const char* /*name*/, float /*volume*/) override { return timed(0, 0); }
    velmora::Interface::node_ptr link_actors(std::vector<velmora::gameid::UNIT_ID> units) override {
        // The first unit stands for the whole list: for units 8 and 9 the node is tied to 8, and a
        // join on 9 alone does not match. The test for an empty list is needed because front() on
        // an empty vector is undefined; such a list gives unit 0.
        return timed(units.empty() ? 0 : units.front(), 0);
    }
    velmora::Interface::node_ptr displace_actor(velmora::gameid::UNIT_ID unit, bool /*on*/,
                                                velmora::Interface::cell_point_t /*cell*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr displace_twice(std::vector<velmora::gameid::UNIT_ID> units,
                                                velmora::Interface::cell_point_t /*cell*/) override {
        // Picks the unit as link_actors() does, with the same guard for an empty list, and makes
        // one node however many units are given.
        return timed(units.empty() ? 0 : units.front(), 0);
    }
    velmora::Interface::node_ptr actor_marks(velmora::gameid::UNIT_ID unit,
                                             std::vector<std::int32_t> /*icons*/) override {
        return timed(unit, 0);
    }
    // The node handed in is neither pushed nor kept, and the record is not written. The timed node
    // returned takes its place, so the stage itself does not run the chained node.
    velmora::Interface::node_ptr
    actor_chain(velmora::gameid::UNIT_ID unit, velmora::Interface::node_ptr /*node*/,
                std::shared_ptr<velmora::Interface::actor_chain_record_t> /*record*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr face_angle(velmora::gameid::UNIT_ID unit, bool /*lean*/, bool /*now*/,
                                            float /*angle*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr raise_dust(velmora::gameid::UNIT_ID unit, std::int32_t /*size*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr singly_at_actor(std::int32_t /*singly*/, velmora::gameid::UNIT_ID unit) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr mp_flash(std::int32_t /*pip*/) override { return timed(0, 0); }
    // An actor id is not a unit id and the stage has no table between them, so the node carries
    // unit 0. update_valet_hp() is the form that joins can match.
    velmora::Interface::node_ptr update_valet_hp_by_actor(std::int32_t /*actor_id*/, double /*hp*/,
                                                          double /*max_hp*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr update_valet_lv_by_actor(std::int32_t /*actor_id*/, std::int32_t /*level*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr show_captions(const std::u16string& /*first*/, const std::u16string& /*second*/,
                                               velmora::Interface::held_t /*holder*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr show_miasma(std::int32_t /*level*/, bool /*immediate*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr pop_actor(std::int32_t /*actor_id*/, velmora::Interface::cell_t /*cell*/) override {
        return timed(0, 0);
    }
    /// Every body attacks as the sample's player does.
    velmora::puppet::timing_t animation_timing(velmora::gameid::UNIT_ID /*unit*/,
                                               const std::string& /*name*/) override {
        return {0.2, 0.35, 0.4, 0.7, 0.9};
    }
    velmora::puppet::timing_t record_animation_timing(std::int32_t /*record*/, const std::string& /*name*/) override {
        // The same five values as in animation_timing(), so an order gets the same timing whether
        // it looks an animation up by unit or by record. Changing one list alone would break that.
        return {0.2, 0.35, 0.4, 0.7, 0.9};
    }
    // One node covers all the pairs, so the command count rises by one however many units are hit,
    // and no single unit is tied to it.
    velmora::Interface::node_ptr rs_volume_units(
        std::int32_t /*singly*/, const velmora::Interface::cell_area_t& /*source*/,
        const std::vector<std::pair<velmora::gameid::UNIT_ID, velmora::Interface::cell_area_t>>& /*units*/) override {
        return timed(0, 0);
    }
    velmora::Interface::node_ptr pop_image(velmora::gameid::UNIT_ID unit, velmora::Interface::cell_t /*cell*/,
                                           std::int32_t /*argument*/) override {
        return timed(unit, 0);
    }
    velmora::Interface::node_ptr miss_mark(velmora::gameid::UNIT_ID unit,
                                           const velmora::Interface::cell_area_t& /*area*/, float /*height*/) override {
        return timed(unit, 0);
    }
    // Returns no node, so it adds nothing to the count or to the containers, and both functions
    // are dropped without being called.
    void script_request(const std::u16string& /*label*/, std::function<void()> /*before*/,
                        std::function<void()> /*after*/) override {}

private:
    // The node behind timed(): has_on_drive_t brings the on_drive() calls and has_actor_t the unit
    // that joins match. Being nested, it may read the stage's private frame_. It can stand below
    // timed() because the bodies of member functions see the whole class.
    class timed_t final : public velmora::driver::node_t,
                          public velmora::driver::has_on_drive_t,
                          public velmora::Interface::has_actor_t {
    public:
        timed_t(act_stage_t& stage, velmora::gameid::UNIT_ID unit, int frames)
            : has_actor_t(unit), stage_(&stage), frames_(frames) {}
        bool on_drive() override {
            // Time is the difference of two frame numbers and not a count of calls, so a second
            // call within one frame does not shorten the node. With 3 frames and a start at frame
            // 7, the differences at 8 and 9 are 1 and 2, and the node ends at frame 10.
            if (stage_->frame_ - start_ >= frames_) {
                finish(followers_t::drive);
                return true;
            }
            return false;
        }

    private:
        void on_start() override {
            // The start has to be set before on_drive() reads it. Were it still 0, a three-frame
            // node started at frame 7 would count 7 frames as passed and end at once.
            start_ = stage_->frame_;
            // Checking at once lets a zero-length node end in the frame it starts. Without this
            // call each such command would stay until it was next driven, and a row of them could
            // stretch the turn. The result can be ignored because finish() has already been called
            // inside.
            on_drive();
        }
        // A plain pointer that does not keep the stage alive, while the containers are shared and
        // can be held by callers. Nodes must not be started or driven once the stage is gone.
        act_stage_t* stage_;
        int frames_;
        int start_ = 0;
    };

    // Has to stay above the two containers: members are built in the order they are declared, and
    // the constructor passes this one to both. They are destroyed in reverse, so the stage gives
    // up its containers before this goes.
    velmora::advancer::container_t advancers_;
    std::shared_ptr<velmora::driver::container_t> back_;
    std::shared_ptr<velmora::driver::container_t> front_;
    // Not reset by run(). Nodes use only differences from their own start, so a later batch on the
    // same stage is measured correctly from whatever frame it begins at.
    int frame_ = 0;
};

} // namespace bench
