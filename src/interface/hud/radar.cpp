/*
 * Draws the floor map with blips and expanding ping rings on top. advance only moves the clocks
 * and ages the pings; the geometry is made anew in draw, which has the map drawn first, takes its
 * placement, refreshes the subject list if the host's change count differs, fills the vertex and
 * index lists in build and sends them in submit. set_mode fixes the cell size that draw hands to
 * the map. Subjects are held weakly, so an actor may vanish between draws.
 */
#include "interface/hud/radar.h"

#include "data/config.h"
#include "device/d3d/app.h"
#include "device/d3d/file_texture.h"
#include "device/d3d/guards.h"
#include "foundation/files/file_kinds.h"
#include "foundation/util/numeric.h"
#include "platform/math/convert.h"

#include <algorithm>
#include <cmath>

namespace velmora::Interface {
namespace {

constexpr std::int32_t corner_cell_config = 73;
constexpr std::int32_t full_fill_config = 74;
constexpr std::int32_t full_cell_config = 75;
constexpr float default_corner_cell = 5;
// The share of the 1280 by 720 logical screen that the enlarged map may fill in either direction.
constexpr float default_full_fill = 0.75F;
constexpr float default_full_cell = 8;

constexpr double pulse_period = 1;
constexpr double blink_rate = 3;
constexpr double ping_life = 1;
constexpr float blip_half_size = 0.725F;
constexpr float world_units_per_cell = 5;

// The lowest bit picks the column of the atlas and the next bit the row; append_quad relies on
// this numbering.
constexpr std::uint32_t top_left = 0, top_right = 1, bottom_left = 2, bottom_right = 3;

using style_t = radar_t::style_t;
// Indexed by kind, so the order matters. Kind 1, for example, is a green blip 1.25 cells in size
// that pings four times, and kind 13 is the one that blinks.
constexpr std::array<std::optional<style_t>, radar_t::kind_count> styles{{
    std::nullopt,
    style_t{0xFF00FF00, 1.25F, 4, top_right, false},
    style_t{0xFFFFC000, 0.75F, 0, bottom_left, false},
    style_t{0xFF00FF00, 0.75F, 0, bottom_left, false},
    style_t{0xFF00FF00, 0.75F, 0, bottom_right, false},
    std::nullopt,
    std::nullopt,
    std::nullopt,
    style_t{0xFFFF0000, 0.75F, radar_t::unlimited_pings, top_right, false},
    std::nullopt,
    style_t{0xFFFF0000, 2.0F, 0, top_right, false},
    style_t{0xFFFF0000, 3.0F, 0, top_right, false},
    std::nullopt,
    style_t{0xFFFFFFFF, 1.25F, 4, top_right, true},
}};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
float round_even(float value) {
    return round_half_even(value);
}

} // namespace

// On a floor of 40 by 40 cells the world origin gives column 20 and row 19, and z = 5 gives row
// 18. Whole numbers name a cell, so build adds 0.5 to reach its centre.
math::vec2_t world_to_floor_cell(math::vec3_t world, math::extent_t cells) {
    const float column = world.x / world_units_per_cell + static_cast<float>(cells.width) * 0.5F;
    const float row = static_cast<float>(cells.height - 1) -
                      (world.z / world_units_per_cell + static_cast<float>(cells.height) * 0.5F);
    return {column, row};
}

// The pointer leads into a static table and stays valid, which lets a ping keep it.
const style_t* radar_t::style_of(std::int32_t kind) {
    if (kind < 0 || kind >= kind_count || !styles[static_cast<std::size_t>(kind)]) {
        return nullptr;
    }
    return &*styles[static_cast<std::size_t>(kind)];
}

// The host is kept by address and has to outlive the radar. The config cells are read once, here.
radar_t::radar_t(radar_host_t& host)
    : draw::node_t(draw_priority, 1), host_(&host),
      corner_cell_size_(config_float_or(corner_cell_config, default_corner_cell)),
      largest_cell_size_(config_float_or(full_cell_config, default_full_cell)),
      fill_(config_float_or(full_fill_config, default_full_fill)),
      texture_(std::make_shared<graphic::file_texture_t>(CreateFileName(FILE_KIND::image, u"battle\\radar"))) {}

radar_t::~radar_t() = default;

void radar_t::set_mode(std::int32_t mode) {
    if (mode == 0) {
        mode = corner;
    }
    const std::int32_t previous = std::exchange(mode_, mode);
    floor_map_i* map = host_->floor_map();
    // Only leaving the hidden mode repaints the map; switching between corner and full map does
    // not.
    if (previous == hidden && mode != hidden && map) {
        map->redraw();
    }
    if (mode == hidden) {
        cell_size_ = 0;
    } else if (mode == full_map) {
        // The tighter direction wins, up to the largest cell size. With the defaults, a floor of
        // 100 by 80 cells allows 9.6 across and 6.75 down, which rounds to 7. The lower bound of 1
        // prevents a division by zero, and without a map the size is 0. The size is worked out
        // only here, so a floor of another size needs another call.
        const float across = map ? 1280.0F / static_cast<float>(std::max(map->width(), 1)) * fill_ : 0;
        const float down = map ? 720.0F / static_cast<float>(std::max(map->height(), 1)) * fill_ : 0;
        cell_size_ = round_even(std::min({across, down, largest_cell_size_}));
    } else {
        cell_size_ = corner_cell_size_;
    }
}

void radar_t::reset_ping_count(std::int32_t kind) {
    if (kind >= 0 && kind < kind_count) {
        ping_counts_[static_cast<std::size_t>(kind)] = 0;
    }
}

std::int32_t radar_t::ping_count(std::int32_t kind) const {
    return kind >= 0 && kind < kind_count ? ping_counts_[static_cast<std::size_t>(kind)] : 0;
}

// A pause freezes the clocks and the pings' ages together, so they resume where they stopped.
// Hiding the radar does not stop them.
void radar_t::advance(const inputter::state_t& state) {
    if (paused_ || !state.runs) {
        return;
    }
    pulse_clock_ += state.step;
    blink_clock_ += state.step;
    for (ping_t& ping : pings_) {
        ping.age += state.step;
    }
}

// Sorting by kind sets the drawing order: higher kinds come later and cover lower ones, and the
// stable sort keeps the host's order within a kind. Subjects that are gone sort first, and build
// skips them.
void radar_t::rebuild_subject_list() {
    subjects_ = host_->radar_subjects();
    const auto kind_of = [](const std::weak_ptr<const radar_subject_t>& subject) {
        const auto alive = subject.lock();
        return alive ? alive->radar_kind() : std::numeric_limits<std::int32_t>::min();
    };
    std::ranges::stable_sort(subjects_, [&](const auto& a, const auto& b) { return kind_of(a) < kind_of(b); });
}

void radar_t::append_quad(math::rectf_t corners, std::int32_t quarter, gfx::color_t color) {
    // Integer division gives the row: quarter 2 starts at u 0, v 0.5.
    const float u0 = (quarter % 2) * 0.5F, v0 = (quarter / 2) * 0.5F;
    // Indices have 16 bits, which limits one draw to 65536 vertices or 16384 quads.
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    vertices_.push_back({corners.left, corners.top, 0, 1, color, u0, v0});
    vertices_.push_back({corners.right, corners.top, 0, 1, color, u0 + 0.5F, v0});
    vertices_.push_back({corners.left, corners.bottom, 0, 1, color, u0, v0 + 0.5F});
    vertices_.push_back({corners.right, corners.bottom, 0, 1, color, u0 + 0.5F, v0 + 0.5F});
    // Two triangles share the diagonal from top left to bottom right. They wind in opposite
    // directions, so submit has to switch culling off.
    for (const std::uint16_t index : {0, 1, 3, 0, 2, 3}) {
        indices_.push_back(static_cast<std::uint16_t>(first + index));
    }
}

void radar_t::build(const floor_map_placement_t& placement, math::extent_t cells) {
    const float c = placement.cell;
    const auto centre_of = [&](math::vec3_t world) {
        const math::vec2_t cell = world_to_floor_cell(world, cells);
        return math::vec2_t{(cell.x + 0.5F) * c + placement.origin.x, (cell.y + 0.5F) * c + placement.origin.y};
    };

    // One clock serves all subjects, so their pings start together. It starts at 10, which makes
    // the first build pulse at once, and it restarts from 0 without carrying the excess over.
    const bool pulses = pulse_clock_ >= pulse_period;
    if (pulses) {
        pulse_clock_ = 0;
    }
    vertices_.clear();
    indices_.clear();
    for (const auto& weak : subjects_) {
        const auto subject = weak.lock();
        if (!subject || !subject->on_radar()) {
            continue;
        }
        const std::optional<math::vec3_t> position = subject->current_position();
        const std::int32_t kind = subject->radar_kind();
        const style_t* style = style_of(kind);
        if (!position || !style) {
            continue;
        }
        gfx::color_t color = style->color;
        if (style->blinks) {
            // The absolute cosine runs from full to nothing and back in about 1.05 s and is dark
            // at about 0.52 s.
            const double faded = gfx::alpha_of(color) * std::abs(std::cos(blink_rate * blink_clock_));
            color = gfx::with_alpha(color, static_cast<std::uint32_t>(std::clamp(math::to_int(faded), 0, 255)));
        }
        // Half the side in whole pixels: size 1.25 at 8 pixels a cell gives 7.25, rounded to 7.
        const float h = round_even(style->size * blip_half_size * c);
        const math::vec2_t centre = centre_of(*position);
        append_quad({centre.x - h, centre.y - h, centre.x + h, centre.y + h}, style->quarter, color);

        // The count belongs to the kind, not to the subject: two subjects of kind 1 use up its
        // four pings in two pulses. Unlimited kinds leave it at 0.
        std::int32_t& count = ping_counts_[static_cast<std::size_t>(kind)];
        if (pulses && style->ping_limit != 0 && count < style->ping_limit) {
            if (style->ping_limit != unlimited_pings) {
                ++count;
            }
            pings_.push_back({weak, 0, *position, style});
        }
    }

    const bool full = mode_ == full_map;
    // Runs before the drawing loop, so the formulas below see only ages under 1.
    std::erase_if(pings_, [](const ping_t& ping) { return ping.age >= ping_life; });
    for (ping_t& ping : pings_) {
        // A ping follows its subject while that has a position and otherwise stays at the last one
        // stored.
        if (const auto subject = ping.subject.lock()) {
            if (const std::optional<math::vec3_t> position = subject->current_position()) {
                ping.position = *position;
            }
        }
        const double t = ping.age;
        // Fades slowly at first: 192 at age 0, 152 at 0.5 and close to 32 at the end.
        const std::int32_t alpha = std::clamp(math::to_int(192 - 160 * t * t), 0, 255);
        const gfx::color_t color = gfx::with_alpha(ping.style->color, static_cast<std::uint32_t>(alpha));
        // Grows from 1.1 to 4.5 times the style's size; at age 0.5 a size of 1.25 gives 3.5 cells.
        const double size = (t * static_cast<double>(3.4F) + static_cast<double>(1.1F)) * ping.style->size;
        const auto half = static_cast<float>(size * 0.5 * c);
        const math::vec2_t centre = centre_of(ping.position);
        const auto far_edge = [full](float edge) { return full ? std::ceil(edge) : std::floor(edge); };
        // Direct3D 9 puts pixel centres on whole coordinates, so the shift by half a pixel lines
        // the quad's edges up with pixel borders.
        append_quad({std::floor(centre.x - half) - 0.5F, std::floor(centre.y - half) - 0.5F,
                     far_edge(centre.x + half) - 0.5F, far_edge(centre.y + half) - 0.5F},
                    top_left, color);
    }
}

void radar_t::submit() {
    if (indices_.empty()) {
        return;
    }
    const graphic::sampler_filter_guard_t filter(D3DTEXF_LINEAR);
    graphic::saved_states_t states;
    states.render(D3DRS_ALPHATESTENABLE, 0).render(D3DRS_ALPHABLENDENABLE, 1).render(D3DRS_CULLMODE, D3DCULL_NONE);
    states.sampler(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // Clamping keeps the linear filter from blending in the opposite edge of the atlas.
    states.sampler(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP).sampler(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    states.fvf(gfx::textured_screen_vertex_t::fvf);
    const graphic::texture_guard_t texture(texture_.get());
    D3D_Device().draw_indexed(D3DPT_TRIANGLELIST, vertices_, indices_);
}

void radar_t::draw(const draw::draw_param_t& /*param*/) {
    floor_map_i* map = host_->floor_map();
    if (paused_ || mode_ == hidden || !map) {
        return;
    }
    // Has to come before build, which needs the placement, and it puts the map beneath the blips.
    const floor_map_placement_t placement = map->draw(cell_size_, mode_ == full_map);
    if (placement.cell <= 0) {
        return;
    }
    // seen_change_count_ starts empty, so the first draw builds the list whatever the count is.
    if (const std::uint32_t count = host_->actor_change_count(); seen_change_count_ != count) {
        seen_change_count_ = count;
        rebuild_subject_list();
    }
    build(placement, {map->width(), map->height()});
    submit();
}

} // namespace velmora::Interface
