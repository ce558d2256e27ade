/*
 * Keeps the title's pictures and buttons in one list, with an index that marks the button under
 * the cursor. Items come in through add, and end_adding throws out the older ones and picks the
 * cursor's place anew. Lookups hand out pointers into the list, which may dangle once it changes.
 * Searches walk the list backwards and drawing walks it forwards, so where buttons overlap the
 * pointer hits the one drawn last.
 */
#include "frontend/title/title_object.h"

#include "device/d3d/app.h"
#include "settings/screen.h"
#include "ui/menu2/look/scopes.h"
#include "ui/menu2/text/menu_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <utility>

namespace frontend {
namespace {

constexpr gfx::color_t plate_color = 0xc8161b2a;
constexpr gfx::color_t lit_plate_color = 0xe8344270;
constexpr gfx::color_t light_color = 0x30ffffff;
constexpr gfx::color_t dimmed_color = 0xff707070;

// An item without a size of its own takes its picture's: an empty area at (40, 60) with a 200 by
// 50 picture covers 200 by 50 from (40, 60).
math::rectf_t area_of(const title_item_t& item, const texture_ptr& picture) {
    const bool sized = !item.area.empty() || !picture;
    return math::rectf_t::from(sized ? item.area : math::rect_t::at(item.area.origin(), picture->source_size()));
}

/// How far a button lies that way, where lying off to the side counts for more. Those behind come after all others.
float remoteness(math::vec2_t offset, math::vec2_t direction) {
    constexpr float side_weight = 3;
    constexpr float way_round = 1e5F;
    const float ahead = offset.x * direction.x + offset.y * direction.y;
    const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Rules out the button the cursor is on, whose offset is zero, and those level with it:
    // infinity is never below the least distance in move_cursor.
    if (std::abs(ahead) < 1) {
        return std::numeric_limits<float>::infinity();
    }
    // Going down, an offset of (20, 100) costs 100 + 3 * 20 = 160. Behind the cursor, 300 up costs
    // 99700 and 100 up costs 99900, so the farthest one wins the way round.
    return ahead + side_weight * aside + (ahead < 0 ? way_round : 0);
}

} // namespace

void title_object_t::add(title_item_t item, bool locked) {
    placed_item_t placed{.item = std::move(item), .locked = locked};
    const title_item_t& record = placed.item;
    const bool spoils = record.entry >= 0;
    // A locked item with an entry never falls back to its real picture, even when it names no
    // locked one.
    const bool replaced = locked && (spoils || !record.locked_picture.empty());
    placed.picture = load_picture(replaced ? record.locked_picture : record.picture);
    placed.hover_picture = locked ? nullptr : load_picture(record.hover_picture);
    placed.area = area_of(record, placed.picture);
    if (!record.text.empty()) {
        placed.pen.emplace(static_cast<float>(record.text_size));
    }
    items_.push_back(std::move(placed));
    // Growing the list may move its items, which would leave this pointer dangling.
    pressed = nullptr;
}

void title_object_t::end_adding() {
    // A copy, because the erase below destroys the item that current() points to.
    const std::optional<title_item_t> before = current() ? std::optional(*current()) : std::nullopt;
    // With 5 old items and 3 new ones, 5 is below 8 and the first 5 go. With none added, 5 is not
    // below 5 and all stay.
    if (const std::size_t old_count = std::exchange(count_mark_, 0); old_count < items_.size()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(old_count));
    }
    BuildTitleCursorMap(before ? &*before : nullptr);
    pressed = nullptr;
}

// Prefers the button that matches the one before, then one marked first, then any usable one. The
// earliest of equals wins, as max_element returns the first.
void title_object_t::BuildTitleCursorMap(const title_item_t* before) {
    const auto rank = [&](const placed_item_t& placed) {
        const title_item_t& item = placed.item;
        const bool same = before && item.id == before->id && item.area == before->area && item.label == before->label;
        return !placed.usable() ? 0 : same ? 3 : item.has(title_item_t::first) ? 2 : 1;
    };
    const auto best = std::ranges::max_element(items_, {}, rank);
    cursor_.reset();
    // When nothing is usable the best rank is 0, and the cursor stays empty.
    if (best != items_.end() && best->usable()) {
        cursor_ = static_cast<std::size_t>(best - items_.begin());
    }
}

const title_item_t* title_object_t::current() const {
    return cursor_ ? &items_[*cursor_].item : nullptr;
}

math::rectf_t title_object_t::current_area() const {
    return cursor_ ? on_screen(items_[*cursor_].area) : math::rectf_t{};
}

template <class Predicate>
const title_item_t* title_object_t::find_button(Predicate predicate) const {
    for (const placed_item_t& placed : items_ | std::views::reverse) {
        if (placed.usable() && predicate(placed)) {
            return &placed.item;
        }
    }
    return nullptr;
}

const title_item_t* title_object_t::button_with_id(std::int32_t id) const {
    return find_button([&](const placed_item_t& placed) { return placed.item.id == id; });
}

const title_item_t* title_object_t::cancel_button() const {
    return find_button([](const placed_item_t& placed) { return placed.item.has(title_item_t::cancel); });
}

const title_item_t* title_object_t::button_at(math::point_t pointer) const {
    const math::vec2_t point{static_cast<float>(pointer.x), static_cast<float>(pointer.y)};
    return find_button([&](const placed_item_t& placed) { return on_screen(placed.area).contains(point); });
}

bool title_object_t::move_cursor_to(const title_item_t& button) {
    const auto found = std::ranges::find(items_, &button, [](const placed_item_t& placed) { return &placed.item; });
    const auto index = static_cast<std::size_t>(found - items_.begin());
    // A button that is not in the list leaves the cursor alone, as the exchange is then not
    // reached.
    return found != items_.end() && std::exchange(cursor_, index) != index;
}

bool title_object_t::move_cursor(math::vec2_t direction) {
    const title_item_t* nearest = nullptr;
    float least = std::numeric_limits<float>::infinity();
    for (const placed_item_t& placed : items_) {
        const float distance = remoteness(on_screen(placed.area).center() - current_area().center(), direction);
        if (placed.usable() && distance < least) {
            least = distance;
            nearest = &placed.item;
        }
    }
    return nearest && move_cursor_to(*nearest);
}

void title_object_t::placed_item_t::draw(bool hovered) const {
    const math::rectf_t place = on_screen(area);
    if (hovered && hover_picture) {
        draw_picture(*hover_picture, place);
    } else if (picture) {
        // Dimming marks a locked item only where it has no locked picture to show instead.
        draw_picture(*picture, place, locked && item.locked_picture.empty() ? dimmed_color : palette::white);
        if (hovered) {
            fill(place, light_color);
            outline(place, palette::accent);
        }
    } else if (item.has(title_item_t::button) || locked) {
        draw_plate(place, hovered ? lit_plate_color : plate_color);
        if (hovered) {
            outline(place, palette::accent);
        }
    }
    // The text of a locked item with an entry is withheld, just as its real picture is.
    if (pen && !(locked && item.entry >= 0)) {
        pen->write(place, item.text, locked ? palette::disabled : item.text_color, menu2::text_mode::center);
    }
}

void title_object_t::DrawTitle() const {
    D3D_Device().clear(D3DCLEAR_TARGET, palette::black);
    const menu2::DrawStateScope states;
    const menu2::ClipScope clip(settings::screen().view);
    for (const placed_item_t& placed : items_) {
        placed.draw(&placed.item == current());
    }
}

} // namespace frontend
