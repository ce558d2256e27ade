#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct anime_frame_t {
    enum class kind_t { page, wait, jump };

    kind_t kind = kind_t::page;
    std::int32_t page = 0;
    /// Each run draws the frame's time from this range.
    std::int32_t min_ms = 0;
    std::int32_t max_ms = 0;
    /// A jump starts one of these, by lot.
    std::vector<std::string> names;

    friend bool operator==(const anime_frame_t&, const anime_frame_t&) = default;
};

using anime_t = std::vector<anime_frame_t>;

/// Reads a text such as "s50 p1-3,2,1 w2000-5000 a[blink,rest]": the milliseconds of the pages that follow (100 at
/// first), pages, a wait and a jump. Nothing when a number or the count of frames is beyond reason.
[[nodiscard]] std::optional<anime_t> parse_anime(std::string_view program);

/// The named animations of one layer, and the one that runs.
class anime_player_t {
public:
    void define(std::string_view name, anime_t anime);
    /// A name that is not defined stops the animation.
    void start(std::string_view name);
    /// The page to show, when that has changed.
    [[nodiscard]] std::optional<std::int32_t> advance(double seconds);

private:
    std::map<std::string, anime_t, std::less<>> animes_;
    /// With the times drawn for this run.
    anime_t running_;
    double time_ = 0;
    std::optional<std::int32_t> page_;
};

} // namespace scenario
