/*
 * Maps motion kinds to animation rows and hands that lookup to the actors through a hook, beside
 * helpers for shared matrices, the model loader and actor positions. Rows, identity matrix and the
 * "nowhere" position are function statics, so references and pointers to them stay valid after the
 * call. An empty row name means no motion, which the hook reports as nullopt.
 */
#include "interface/actor/motion_table.h"

#include "interface/implement.h"
#include "puppet/load_accelerator.h"

#include <array>
#include <limits>

namespace velmora::Interface {
namespace {

constexpr std::uint32_t first_hit_kind = 11;
constexpr std::uint32_t last_hit_kind = 110;

const std::array<motion_entry_t, 12>& motion_rows() {
    // A row's index is its motion kind, so the order must match the motion_kind constants. The
    // last row, 11, also serves kinds up to 110.
    static const std::array<motion_entry_t, 12> rows{{
        {"", -1, false},
        {"STAND", 6, false},
        {"HUNGRY", 7, false},
        {"HUNGRY", 6, false},
        {"FREEZE", 1, false},
        {"HUG", 5, false},
        {"DAMAGE", 0, true},
        {"DEAD", 2, true},
        {"READY", 3, true},
        {"CHARGE", 3, true},
        {"CAST", 3, true},
        {"DAMAGE", 0, true},
    }};
    return rows;
}

} // namespace

const motion_entry_t& motion_of(std::uint32_t kind) {
    static const motion_entry_t run_row{"RUN", 5, false};
    const auto& rows = motion_rows();
    if (kind < first_hit_kind) {
        return rows[kind];
    }
    if (kind <= last_hit_kind) {
        return rows[first_hit_kind];
    }
    return kind == motion_kind::run ? run_row : rows[motion_kind::none];
}

const std::shared_ptr<const math::matrix_t>& shared_identity_matrix() {
    static const std::shared_ptr<const math::matrix_t> identity = std::make_shared<const math::matrix_t>();
    return identity;
}

std::shared_ptr<const math::matrix_t> make_scale_matrix(float sx, float sy) {
    // The comparison is exact: a scale of 1.0001 gets a matrix of its own.
    if (sx == 1.0f && sy == 1.0f) {
        return shared_identity_matrix();
    }
    return std::make_shared<const math::matrix_t>(math::matrix_t::scaling({sx, sy, 1.0f}));
}

void keep_load_accelerator(std::vector<std::shared_ptr<const void>>& kept) {
    kept.push_back(puppet::keep_load_accelerator());
}

const math::vec3_t* actor_position(implement_t& stage, gameid::UNIT_ID unit) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static const math::vec3_t nowhere{nan, nan, nan};
    const std::shared_ptr<actor_t> actor = stage.find_actor(unit);
    return actor ? actor->draw_position() : &nowhere;
}

void connect_motion_table() {
    actor_hooks().motion_of = [](std::int32_t kind) -> std::optional<motion_entry_t> {
        // A negative kind becomes a huge unsigned one and lands on the empty row, so it gives
        // nullopt like kind 0.
        const motion_entry_t& row = motion_of(static_cast<std::uint32_t>(kind));
        if (row.name.empty()) {
            return std::nullopt;
        }
        return row;
    };
}

} // namespace velmora::Interface
