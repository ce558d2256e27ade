#pragma once

#include "store/save/save_image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// How far the reader has come, and the silent run of the script that gets there again.
namespace scenario {

using choice_t = velmora::data::save_point_t::choice_t;

/// The pages read and the choices taken since the last save point.
class progress_t {
public:
    [[nodiscard]] const velmora::data::save_point_t& point() const { return point_; }
    [[nodiscard]] std::int32_t page() const { return point_.page; }

    /// Whether the pages count from the label that a save resumes at. They do not when the save point named another.
    [[nodiscard]] bool counts_from_label() const { return counts_from_label_; }

    /// At a save point.
    void restart(bool counts_from_label);
    void count_page();
    void set_page(std::int32_t page) { point_.page = page; }
    void record_choice(choice_t choice) { point_.choices.push_back(choice); }

    /// Goes back to page 0, with these choices to be taken again.
    void rewind(std::vector<choice_t> choices);
    /// Nothing when they are used up. The index advances all the same.
    [[nodiscard]] std::optional<choice_t> replay_choice();
    [[nodiscard]] std::size_t replay_index() const { return replay_index_; }
    /// Forgets the choices that a replay did not come to.
    void drop_unreplayed_choices();

private:
    velmora::data::save_point_t point_;
    std::size_t replay_index_ = 0;
    bool counts_from_label_ = true;
};

/// What the music commands of a fast-forward come to.
struct music_record_t {
    /// Nothing while no command has changed the piece; 0 for silence.
    std::optional<std::int32_t> number;
    std::uint32_t mode = 0;
    std::optional<std::int32_t> volume;
};

/// Running the script without showing it: up to a saved page after a load, or up to the next choice.
class fast_forward_t {
public:
    [[nodiscard]] bool on() const { return mode_ != mode_t::off; }
    /// Recorded choices are taken, and no menu shows.
    [[nodiscard]] bool replaying() const { return mode_ == mode_t::to_page; }
    [[nodiscard]] std::int32_t target_page() const { return target_page_; }

    void begin_replay(std::int32_t target_page);
    void begin_skip();
    void end() { mode_ = mode_t::off; }

    /// Ends the run after the script's current step.
    void interrupt() { stopped_ = on(); }
    /// The same, for a run to the next choice only.
    void reach_choice() { stopped_ = stopped_ || mode_ == mode_t::to_choice; }
    [[nodiscard]] bool stopped() const { return stopped_; }

    /// Time that waits and effects would have taken. It counts only during a run.
    void add_elapsed(double seconds);
    [[nodiscard]] double take_elapsed();

    /// The music commands fill this during a run, in place of playing.
    [[nodiscard]] music_record_t& music() { return music_; }

private:
    enum class mode_t { off, to_page, to_choice };

    mode_t mode_ = mode_t::off;
    bool stopped_ = false;
    std::int32_t target_page_ = 0;
    double elapsed_ = 0;
    music_record_t music_;
};

[[nodiscard]] progress_t& progress();
[[nodiscard]] fast_forward_t& fast_forward();

[[nodiscard]] inline bool fast_forwarding() {
    return fast_forward().on();
}

} // namespace scenario
