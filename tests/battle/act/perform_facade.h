/*
 * Stands in for the stage in performance tests by turning each requested command into a line of
 * text and, for some, a duration. A test queues its orders on the facade, calls run() to tick
 * until idle, then compares the lines in shown and asks all_let_go(). Tokens are followed as soon
 * as a command is built, through weak references that do not prolong their life, and tick() turns
 * their expiry into further lines. The public fields at the end supply answers that a test may set
 * before it runs its orders.
 */
#pragma once

#include "battle/support/act_facade.h"
#include "device/sound/voices.h"
#include "interface/motion_params.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

/// The act facade with the commands of the timed parts: each logs its name, its unit and its arguments when it
/// starts, motions last as long as they say, and every token that a command holds or watches is followed, so that a
/// test sees when it is let go and that nothing is left holding it.
class perform_facade_t : public act_facade_t {
public:
    using node_ptr = velmora::Interface::node_ptr;
    using watched_t = velmora::Interface::watched_t;
    using held_t = velmora::Interface::held_t;
    using UNIT_ID = velmora::gameid::UNIT_ID;

    /// Steps one frame, then notes the tokens let go in it as "let go NAME @FRAME".
    void tick() {
        // The qualified name is needed: the step command declared below hides the base's step()
        // that advances a frame.
        act_facade_t::step();
        for (auto& [name, token] : followed_) {
            // An empty name marks a token already reported, so each entry gives at most one line.
            // The entry itself stays in the list for all_let_go().
            if (!name.empty() && token.expired()) {
                // The tests cut lines at the first " @" to part the name from the frame and skip
                // those starting with "let go", so both spellings must stay as they are.
                shown.push_back("let go " + name + " @" + std::to_string(frame));
                name.clear();
            }
        }
    }
    // Ticks until nothing is left to do, and gives up after the limit so that a command waiting on
    // a token nobody releases fails the test instead of hanging it. At the 60 frames a second the
    // tests count with, 6000 frames are 100 s. A facade that is idle from the start is not stepped
    // at all.
    bool run(int limit = 6000) {
        for (int i = 0; i < limit && !idle(); ++i) {
            tick();
        }
        // Asked afresh, so finishing on the very last permitted frame still counts as success.
        return idle();
    }
    /// Every token that a command held or watched has gone.
    [[nodiscard]] bool all_let_go() const {
        // Looks at the tokens and not at the names, so the answer holds even for a token that went
        // after the last tick. With nothing followed it is true, so it does not prove that a token
        // was ever used.
        for (const auto& [name, token] : followed_) {
            if (!token.expired()) {
                return false;
            }
        }
        return true;
    }

    node_ptr turn_actor(UNIT_ID unit, std::int32_t direction, bool /*lean*/, bool /*now*/) override {
        return logged(text("turn_actor", unit, direction), unit);
    }
    node_ptr motion(UNIT_ID unit, const std::string& name, bool /*play*/, held_t /*end*/, std::int32_t /*priority*/,
                    double time) override {
        // The time goes into the line only, as in "motion 1 ATTACK0 0.7"; it is not handed to
        // logged as a duration.
        return logged(text("motion", unit) + " " + name + " " + number(time), unit);
    }
    node_ptr watched_motion(UNIT_ID unit, std::int32_t index, const watched_t& watched, held_t /*end*/,
                            bool first) override {
        // Follows the token while the command is being built. If the token goes before the motion
        // starts, its "let go" line can therefore come ahead of the motion's own line.
        follow("motion " + std::to_string(unit) + " " + std::to_string(index), watched);
        return logged(text("watched_motion", unit, index) + (first ? " first" : ""), unit);
    }
    node_ptr stop_motion(UNIT_ID unit) override { return logged(text("stop_motion", unit), unit); }
    node_ptr show_actor(UNIT_ID unit, const watched_t& anchor, const velmora::Interface::fade_key_t& /*from*/,
                        const velmora::Interface::fade_key_t& /*to*/, std::int32_t /*priority*/) override {
        // Named "fade", while fade_actor uses "hidden", so that the two anchors of one unit can be
        // told apart when they are let go.
        follow("fade " + std::to_string(unit), anchor);
        return logged(text("show_actor", unit), unit);
    }
    node_ptr hold_attachments(UNIT_ID unit, const watched_t& token, std::int32_t lists) override {
        follow("attachments " + std::to_string(unit), token);
        return logged(text("hold_attachments", unit, lists), unit);
    }
    node_ptr step(UNIT_ID unit, const velmora::Interface::step_params_t& p) override {
        // NaN stands for a return time left unset and becomes 0.1 s, which also keeps NaN out of
        // the duration below.
        const double back = std::isnan(p.back_seconds) ? 0.1 : p.back_seconds;
        std::string line = text("step", unit, p.direction) + " from " + std::to_string(p.origin_cell.x) + "," +
                           std::to_string(p.origin_cell.y) + " out " + number(p.go_seconds) + " return " +
                           number(p.hold) + " back " + number(back);
        // A step goes either to a given point or a distance ahead, and the line says which: "to
        // x,y" with a target, "reach d" without one.
        line += p.target ? " to " + number(p.target->x) + "," + number(p.target->y) : " reach " + number(p.distance);
        line += " heights " + number(p.go_height) + "," + number(p.back_height) + (p.warp ? " warp" : "");
        // The hold counts from the start of the step and not from its arrival, hence the larger of
        // the two and not their sum: out 0.2, hold 0.5 and back 0.1 last 0.6 s.
        return logged(std::move(line), unit, std::max(p.go_seconds, p.hold) + back);
    }
    node_ptr move2(UNIT_ID unit, velmora::Interface::cell_t to, std::int32_t direction, double seconds, bool /*dust*/,
                   float /*hop*/) override {
        return logged(text("move2", unit, direction) + " to " + std::to_string(to.x) + "," + std::to_string(to.y) +
                          " " + number(seconds),
                      unit, seconds);
    }
    node_ptr satellite(velmora::gameid::RACE_ID race, math::vec3_t /*at*/, float /*heading*/,
                       const std::string& animation, std::int32_t face, double t1, double /*t2*/,
                       double /*t3*/) override {
        return logged("satellite " + std::to_string(race) + " " + animation + " face " + std::to_string(face) + " " +
                      number(t1));
    }
    node_ptr launch(UNIT_ID unit, double rate) override { return logged(text("launch", unit) + " " + number(rate)); }
    node_ptr subside(UNIT_ID unit, double rate) override {
        // The rate doubles as the duration: "subside 30 1" takes one second. The helper's bound of
        // 3.4e38 lies just under the largest float, about 3.4028e38, so that value is caught after
        // widening to double without an exact comparison.
        return logged(text("subside", unit) + " " + number(rate), unit, seconds_of_rate(rate));
    }
    node_ptr set_cell(UNIT_ID unit, velmora::Interface::cell_t cell) override {
        return logged(text("set_cell", unit) + " " + std::to_string(cell.x) + "," + std::to_string(cell.y), unit);
    }
    node_ptr set_cell_height(UNIT_ID unit, velmora::Interface::cell_point_t at, float height) override {
        return logged(text("set_cell_height", unit) + " " + number(at.x) + "," + number(at.y) + " " + number(height),
                      unit);
    }
    node_ptr stepback(UNIT_ID unit, velmora::Interface::cell_point_t at, std::int32_t direction, float lift,
                      double seconds) override {
        return logged(text("stepback", unit, direction) + " " + number(at.x) + "," + number(at.y) + " " + number(lift) +
                          " " + number(seconds),
                      unit, seconds);
    }
    node_ptr toss(UNIT_ID unit, float height, double seconds, double span) override {
        // Only the seconds set the duration; the span, 1 for a whole arc and 0.5 for half of one,
        // is just shown at the end of the line.
        return logged(text("toss", unit) + " " + number(height) + " " + number(seconds) + " " + number(span), unit,
                      seconds);
    }
    node_ptr shake(float strength, double seconds) override {
        return logged("shake " + number(strength) + " " + number(seconds));
    }
    node_ptr speak(velmora::gameid::RACE_ID race, std::int32_t category) override {
        return logged("speak " + std::to_string(race) + " " + std::to_string(category));
    }
    node_ptr preload(std::vector<std::int32_t> ids) override { return logged("preload " + std::to_string(ids.size())); }
    node_ptr time_alpha(UNIT_ID unit, double, double, double, double) override {
        return logged(text("time_alpha", unit), unit);
    }
    node_ptr scale_actor(UNIT_ID unit, float scale, double seconds) override {
        return logged(text("scale_actor", unit) + " " + number(scale) + " " + number(seconds), unit);
    }
    node_ptr stage_effect(std::int32_t effect, const velmora::Interface::effect_source_t& source,
                          std::int32_t /*direction*/, const std::vector<velmora::Interface::cell_point_t>& targets,
                          const std::vector<velmora::Interface::cell_point_t>& hits,
                          const std::vector<velmora::Interface::cell_t>& /*cells*/) override {
        // Either number alone is enough to name the source. Two targets and one hit from data 101
        // with shape 1 read "2/1 by 101/1" after the effect's number.
        const bool has_unit = source.data_id != 0 || source.shape != 0;
        return logged("effect " + std::to_string(effect) + " " + std::to_string(targets.size()) + "/" +
                      std::to_string(hits.size()) +
                      (has_unit ? " by " + std::to_string(source.data_id) + "/" + std::to_string(source.shape) : ""));
    }
    node_ptr action_effect(std::int32_t effect, const velmora::Interface::effect_source_t& /*source*/,
                           std::int32_t /*direction*/, const std::vector<velmora::Interface::cell_point_t>& targets,
                           const std::vector<velmora::Interface::cell_point_t>& hits, held_t /*options*/,
                           UNIT_ID attached) override {
        // Begins like a stage_effect line, so without a source there and an attached unit here the
        // two commands cannot be told apart in the log.
        return logged("effect " + std::to_string(effect) + " " + std::to_string(targets.size()) + "/" +
                      std::to_string(hits.size()) + (attached != 0 ? " on " + std::to_string(attached) : ""));
    }
    velmora::Interface::effect_times_t stage_effect_times(std::int32_t /*effect*/,
                                                          const velmora::Interface::cell_area_t& /*source*/,
                                                          velmora::Interface::cell_point_t /*target*/) override {
        // The same answer for whatever effect and places are asked about: what the test put into
        // the field.
        return effect_times;
    }
    node_ptr wait_watches(std::vector<watched_t>&& watched) override {
        // Writes no line and follows none of the tokens; the waiting shows only in the frames at
        // which later commands start.
        auto stopper = std::make_shared<velmora::driver::stopper_t>();
        for (watched_t& each : watched) {
            stopper->watch(std::move(each));
        }
        return stopper;
    }
    node_ptr keep_with_actor(UNIT_ID unit, held_t object) override {
        // The actor keeps what it is given for as long as it stays on the stage.
        kept.push_back(object);
        // The object was stored above when the command was built, not when it starts. As kept
        // lasts as long as the facade, a followed token handed over here would make all_let_go()
        // fail.
        return logged(text("keep_with_actor", unit), unit);
    }
    node_ptr touch_radar(std::vector<std::uint32_t> cells) override {
        return logged("touch_radar " + std::to_string(cells.size()));
    }
    node_ptr set_marker_mode(std::int32_t mode) override { return logged("set_marker_mode " + std::to_string(mode)); }
    node_ptr hide_marker(held_t /*target*/) override { return logged("hide_marker"); }
    node_ptr begin_hug(UNIT_ID unit, UNIT_ID partner, bool /*now*/) override {
        return logged(text("begin_hug", unit) + " " + std::to_string(partner), unit);
    }
    node_ptr run(UNIT_ID unit, velmora::Interface::cell_t to, double seconds_per_cell) override {
        // The time for one cell is used as the whole duration, however far away the goal is.
        return logged(text("run", unit) + " to " + std::to_string(to.x) + "," + std::to_string(to.y) + " " +
                          number(seconds_per_cell),
                      unit, seconds_per_cell);
    }
    double animation_length(UNIT_ID /*unit*/, const std::string& /*name*/) override { return animation_seconds; }
    node_ptr erase_effect(UNIT_ID unit, std::int32_t effect) override {
        return logged(text("erase_effect", unit, effect), unit);
    }
    node_ptr dead(UNIT_ID unit, bool immediate) override {
        return logged(text("dead", unit) + (immediate ? " at once" : ""), unit);
    }
    node_ptr fade_actor(UNIT_ID unit, const watched_t& anchor, const velmora::Interface::fade_key_t& /*from*/,
                        const velmora::Interface::fade_key_t& /*to*/, std::int32_t /*priority*/,
                        double alpha) override {
        follow("hidden " + std::to_string(unit), anchor);
        return logged(text("fade_actor", unit) + " " + number(alpha), unit);
    }
    node_ptr push_guarded_log(std::uint64_t serial, const std::u16string& line, const watched_t& /*holder*/,
                              std::shared_ptr<const bool> skip) override {
        // The flag is read when the callback runs, so a use that sets it after queueing can still
        // suppress the line; a null flag lets the line through. The text is narrowed one code unit
        // at a time, which suits plain ASCII only. The callback captures this, so the facade must
        // outlive whatever is queued.
        return std::make_shared<velmora::Interface::callback_t>(nullptr, [this, serial, line, skip] {
            if (!skip || !*skip) {
                shown.push_back("push_log " + std::to_string(serial) + " " + std::string(line.begin(), line.end()) +
                                " @" + std::to_string(frame));
            }
        });
    }
    node_ptr pop_mark(velmora::Interface::cell_t /*cell*/, UNIT_ID unit, bool with_sound) override {
        return logged(text("pop_mark", unit) + (with_sound ? " se076" : ""), unit);
    }
    node_ptr update_player_lv(std::int32_t level) override {
        return logged("update_player_lv " + std::to_string(level));
    }
    node_ptr show_dark(float level, std::int32_t /*key*/) override { return logged("show_dark " + number(level)); }
    node_ptr music(std::int32_t mode) override { return logged("music " + std::to_string(mode)); }
    node_ptr the_world(std::function<void(std::shared_ptr<const void>&&)> callback) override {
        return std::make_shared<velmora::Interface::callback_t>(nullptr, [this, callback] {
            shown.push_back("the_world @" + std::to_string(frame));
            // The callback receives the only reference to a fresh token. Unless it stores it, the
            // token is gone as soon as the call returns.
            callback(std::make_shared<int>(0));
        });
    }

    node_ptr voice(UNIT_ID /*unit*/, std::int32_t speaker, std::int32_t line,
                   const velmora::Interface::reactions_t& /*reactions*/) override {
        // The first number is the speaker, not the unit: unit 1 with data id 101 gives "voice 101
        // 5".
        return logged(text("voice", speaker, line));
    }
    node_ptr pop_image(UNIT_ID unit, velmora::Interface::cell_t /*cell*/, std::int32_t argument) override {
        return logged(text("pop_image", unit, argument), unit);
    }
    node_ptr rs_volume_units(std::int32_t singly, const velmora::Interface::cell_area_t& /*source*/,
                             const std::vector<std::pair<UNIT_ID, velmora::Interface::cell_area_t>>& units) override {
        return logged("rs_volume_units " + std::to_string(singly) + " " + std::to_string(units.size()));
    }
    node_ptr update_mp(std::int32_t current, std::int32_t maximum) override {
        return logged("update_mp " + std::to_string(current) + "/" + std::to_string(maximum));
    }
    node_ptr update_tp(UNIT_ID unit, std::int32_t tp, std::int32_t maximum, bool /*flag*/) override {
        return logged(text("update_tp", unit) + " " + std::to_string(tp) + "/" + std::to_string(maximum), unit);
    }
    node_ptr change_dp(std::int32_t dp, bool /*immediate*/) override {
        return logged("change_dp " + std::to_string(dp));
    }
    node_ptr miss_mark(UNIT_ID unit, const velmora::Interface::cell_area_t& /*area*/, float height) override {
        return logged(text("miss_mark", unit) + " " + number(height), unit);
    }
    node_ptr voices(std::shared_ptr<const velmora::Interface::voices_t> lines,
                    const velmora::Interface::reactions_t& /*reactions*/) override {
        // A whole list makes one line, each voice as id:category, such as "voices 101:15". The
        // list is read while the command is built and must not be null.
        std::string line = "voices";
        for (const auto& voice : *lines) {
            line += " " + std::to_string(voice.id) + ":" + std::to_string(voice.category);
        }
        return logged(std::move(line));
    }
    node_ptr fly(UNIT_ID unit, velmora::Interface::cell_t to, double seconds) override {
        return logged(text("fly", unit) + " to " + std::to_string(to.x) + "," + std::to_string(to.y) + " " +
                          number(seconds),
                      unit, seconds);
    }
    node_ptr hiscale(UNIT_ID unit, const watched_t& token, float top, float scale) override {
        follow("hiscale " + std::to_string(unit), token);
        return logged(text("hiscale", unit) + " " + number(top) + " " + number(scale), unit);
    }
    node_ptr blur(UNIT_ID unit, const watched_t& token) override {
        follow("blur " + std::to_string(unit), token);
        return logged(text("blur", unit), unit);
    }
    node_ptr set_height(UNIT_ID unit, float height) override {
        return logged(text("set_height", unit) + " " + number(height), unit);
    }
    node_ptr attach_actor_object(UNIT_ID unit, held_t object) override {
        // The actor keeps the object while it flies: the flight's end lets it go.
        follow("uninverted " + std::to_string(unit), object);
        // Logged under another name than the method's. Unlike keep_with_actor, nothing here stores
        // the object, so its expiry shows when its real holders let go.
        return logged(text("keep_uninverted", unit), unit);
    }
    node_ptr dynamic(UNIT_ID unit, const velmora::Interface::dynamic_params_t& p) override {
        return logged(text("dynamic", unit) + " onto " + std::to_string(p.target) + ":" + std::to_string(p.locator) +
                          " hop " + number(p.hop_height) + " " + number(p.seconds),
                      unit, p.seconds);
    }
    node_ptr view_point(UNIT_ID /*unit*/, velmora::Interface::cell_point_t at, float height) override {
        // The coordinates can be fractions: the mean of cells (11, 1), (1, 3) and (5, 6) reads
        // "view_point 5.66667,3.33333 0".
        return logged("view_point " + number(at.x) + "," + number(at.y) + " " + number(height));
    }
    /// The turn and a unit's commands wait while the token lives.
    node_ptr progress_hold(const watched_t& token) override {
        // The label carries no unit, so several holds in one run give equal lines that differ by
        // frame alone. No start line is written, only the later "let go turn hold".
        follow("turn hold", token);
        return wait_watch(token);
    }
    node_ptr unit_wait(UNIT_ID unit, const watched_t& token) override {
        follow("unit wait " + std::to_string(unit), token);
        return wait_watch(token);
    }

    velmora::Interface::effect_times_t effect_times;
    // Returned for any unit and animation; 0 unless the test sets it.
    double animation_seconds = 0;
    std::vector<held_t> kept;

    static std::string number(double value) {
        char text[32];
        // %g keeps six significant digits and drops trailing zeros: 0.4219842 becomes 0.421984 and
        // 1.0 becomes 1. Tests build expected lines with this same function so that the rounding
        // agrees. The longest such text is well under 32 characters.
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }

private:
    static std::string text(const char* name, UNIT_ID unit) { return std::string(name) + " " + std::to_string(unit); }
    static std::string text(const char* name, UNIT_ID unit, std::int32_t value) {
        return text(name, unit) + " " + std::to_string(value);
    }
    /// A rate is taken as the seconds it lasts, and the largest float lands at once.
    static double seconds_of_rate(double rate) { return rate >= 3.4e38 ? 0 : rate; }
    void follow(std::string name, const watched_t& token) {
        // A token already gone when the command is built is left out, so it never yields a "let
        // go" line.
        if (!token.expired()) {
            followed_.emplace_back(std::move(name), token);
        }
    }

    // Label and weak token in the order they were followed, which is also the order of lines for
    // tokens that go in the same frame. Entries are never removed, and one token followed under
    // two labels is reported twice.
    std::vector<std::pair<std::string, watched_t>> followed_;
};

} // namespace test
