#pragma once

#include "klib/fld.h"

#include <cstdint>
#include <optional>
#include <utility>

/// How races are captured, and the numbers under which they are recorded.
namespace velmora::info {

struct captureinf_t {
    std::int32_t id = 0;              ///< Of the enemy's race.
    std::int32_t companion_id = 0;    ///< The race that it has as a companion.
    std::int32_t certain_attempt = 0; ///< The attempt that cannot fail.
    float first_chance = 0;
    float last_chance = 0; ///< Also the chance for a race that is owned already.
    float full_hp_factor = 0;
    float pinch_factor = 0;
    float automatic_chance = 0;

    [[nodiscard]] std::int32_t fld_key() const { return id; }
    static constexpr std::size_t fld_size = 32;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.id);
        field(0x04, self.companion_id);
        field(0x08, self.certain_attempt);
        field(0x0c, self.first_chance);
        field(0x10, self.last_chance);
        field(0x14, self.full_hp_factor);
        field(0x18, self.pinch_factor);
        field(0x1c, self.automatic_chance);
    }
};

inline constinit fld_t<captureinf_t> capture_table{u"btCapture"};

[[nodiscard]] inline const captureinf_t* find_captureinf(std::int32_t id) {
    return capture_table.find(id);
}

/// The capture record of a race. The spoofer whose id ends in 3 becomes that same member of its companion's family.
[[nodiscard]] std::optional<captureinf_t> related_unitinf(std::int32_t unit_id);

struct racenoinf_t {
    std::int32_t category = 0; ///< See race_category().
    std::uint32_t unit_id = 0;
    std::int32_t race_number = 0; ///< The unit id that stands for the race in the roster.

    /// A bit for each title of the series that the record is for.
    [[nodiscard]] constexpr std::uint16_t series() const { return static_cast<std::uint16_t>(category); }

    [[nodiscard]] std::pair<std::uint32_t, std::int32_t> fld_key() const { return {unit_id, category}; }
    static constexpr std::size_t fld_size = 12;
    static void fld_fields(auto& self, auto&& field) {
        field(0x00, self.category);
        field(0x04, self.unit_id);
        field(0x08, self.race_number);
    }
};

[[nodiscard]] constexpr std::int32_t race_category(std::uint16_t series, std::uint16_t number) {
    return number << 16 | series;
}

/// The category of this game's own companions.
inline constexpr std::int32_t companion_race_category = race_category(2, 3);

inline constinit fld_t<racenoinf_t> race_number_table{u"btRaceNo"};

/// A unit's race number in a category, or 0.
[[nodiscard]] std::int32_t find_raceno(std::int32_t category, std::int32_t unit_id);

} // namespace velmora::info
