/*
 * Turns a short text program into a list of timed frames and plays such lists by name.
 * parse_anime() reads the text in one pass and gives either the whole list or nothing. In the
 * player, start() copies a stored list and fixes its times, and advance() adds those times up to
 * find which frame has been reached. A jump frame makes advance() call start() again, so a program
 * that ends in a jump keeps running without the caller's help.
 */
#include "scenario/entries/anime.h"

#include "data/random/draws.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace scenario {
namespace {

using kind_t = anime_frame_t::kind_t;

constexpr std::int32_t default_frame_ms = 100;
constexpr std::size_t most_frames = 10'000;

class anime_reader_t {
public:
    explicit anime_reader_t(std::string_view text) : rest_(text) {}

    // Characters that are no command, blanks included, are skipped one at a time. Once refused_ is
    // set it stays set, and the frames read so far are dropped with it.
    std::optional<anime_t> read() {
        while (!rest_.empty() && !refused_) {
            const char letter = rest_.front();
            rest_.remove_prefix(1);
            read_command(letter);
        }
        return refused_ ? std::nullopt : std::optional(std::move(frames_));
    }

private:
    struct range_t {
        std::int32_t first;
        std::int32_t last;
    };

    void read_command(char letter) {
        switch (letter) {
        case 'a':
        case 'A': read_jumps(); break;
        case 'p':
        case 'P': read_pages(); break;
        case 's':
        case 'S': frame_ms_ = number().value_or(frame_ms_); break;
        case 'w':
        case 'W': read_wait(); break;
        default: break;
        }
    }

    // Several bracketed lists may follow one letter, each giving its own jump. Empty names are
    // left out and a list without names adds no frame, because any_of() needs at least one name to
    // choose from.
    void read_jumps() {
        while (take('[')) {
            anime_frame_t jump{.kind = kind_t::jump};
            do {
                if (const std::string_view found = name(); !found.empty()) {
                    jump.names.emplace_back(found);
                }
            } while (take(','));
            take(']');
            if (!jump.names.empty()) {
                add(std::move(jump));
            }
        }
    }

    // Both ends of a range count, in either direction: "p1-3,2,1" gives the pages 1, 2, 3, 2, 1,
    // and "p3-1" gives 3, 2, 1.
    void read_pages() {
        do {
            if (const auto pages = range()) {
                const std::int32_t direction = pages->last < pages->first ? -1 : 1;
                // Testing refused_ here ends a huge range at the first frame past the limit,
                // before it can fill the memory.
                for (std::int32_t i = 0; i <= std::abs(pages->last - pages->first) && !refused_; ++i) {
                    add({.page = pages->first + i * direction, .min_ms = frame_ms_, .max_ms = frame_ms_});
                }
            }
        } while (take(','));
    }

    void read_wait() {
        if (const auto time = range()) {
            // The ends may come in either order, but the draw in start() needs the smaller one
            // first.
            const auto [shortest, longest] = std::minmax(time->first, time->last);
            add({.kind = kind_t::wait, .min_ms = shortest, .max_ms = longest});
        }
    }

    void add(anime_frame_t frame) {
        frames_.push_back(std::move(frame));
        refused_ = refused_ || frames_.size() > most_frames;
    }

    void skip_blanks() { rest_.remove_prefix(std::min(rest_.find_first_not_of(' '), rest_.size())); }

    bool take(char sign) {
        skip_blanks();
        const bool found = rest_.starts_with(sign);
        rest_.remove_prefix(found ? 1 : 0);
        return found;
    }

    std::string_view name() {
        skip_blanks();
        const std::string_view found = rest_.substr(0, rest_.find_first_of(",]"));
        rest_.remove_prefix(found.size());
        return found.substr(0, found.find_last_not_of(' ') + 1);
    }

    std::optional<std::int32_t> number() {
        skip_blanks();
        const std::string_view digits = rest_.substr(0, rest_.find_first_not_of("0123456789"));
        if (digits.empty()) {
            return std::nullopt;
        }
        rest_.remove_prefix(digits.size());
        std::int32_t value = 0;
        // Too many digits for 32 bits refuse the whole program; the 0 returned then is never
        // shown.
        refused_ = refused_ || std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc();
        return value;
    }

    std::optional<range_t> range() {
        const auto first = number();
        if (!first) {
            return std::nullopt;
        }
        // A dash without a number after it repeats the first end, so "5-" is 5 to 5.
        return range_t{*first, take('-') ? number().value_or(*first) : *first};
    }

    std::string_view rest_;
    anime_t frames_;
    std::int32_t frame_ms_ = default_frame_ms;
    bool refused_ = false;
};

const std::string& any_of(const std::vector<std::string>& names) {
    return names[velmora::random_below(velmora::global_xorshift128(), static_cast<std::uint32_t>(names.size()))];
}

} // namespace

std::optional<anime_t> parse_anime(std::string_view program) {
    return anime_reader_t(program).read();
}

void anime_player_t::define(std::string_view name, anime_t anime) {
    animes_.insert_or_assign(std::string(name), std::move(anime));
}

void anime_player_t::start(std::string_view name) {
    // The name may belong to a jump frame in running_, so it must be looked up before running_ is
    // replaced.
    const auto found = animes_.find(name);
    running_ = found == animes_.end() ? anime_t() : found->second;
    for (anime_frame_t& frame : running_) {
        frame.min_ms = frame.max_ms = velmora::random_between(frame.min_ms, frame.max_ms);
    }
    time_ = 0;
    page_.reset();
}

std::optional<std::int32_t> anime_player_t::advance(double seconds) {
    time_ += seconds;
    // A slow frame may pass over a page. The last one passed is shown, or eyes would stay half shut for a whole wait.
    std::optional<std::int32_t> due;
    const anime_frame_t* jump = nullptr;
    double start_ms = 0;
    // With "s50 p1-3" the frames start at 0, 50 and 100 ms, so after 60 ms page 2 is due. The loop
    // ends at the first jump reached.
    for (auto frame = running_.begin(); frame != running_.end() && start_ms <= time_ * 1000 && !jump; ++frame) {
        due = frame->kind == kind_t::page ? frame->page : due;
        jump = frame->kind == kind_t::jump ? &*frame : nullptr;
        start_ms += frame->min_ms;
    }
    // This has to come before start(), which empties page_ and destroys the frame that jump points
    // to.
    const bool changed = std::exchange(page_, due) != due;
    if (jump) {
        start(any_of(jump->names));
    }
    return changed ? due : std::nullopt;
}

} // namespace scenario
