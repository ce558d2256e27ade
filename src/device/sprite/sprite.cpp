// A sprite's life, its sheet, and the frame's passes over all sprites.

#include "device/sprite/sprite.h"

#include "foundation/util/live_list.h"

#include <cmath>
#include <tuple>
#include <utility>

namespace {

live_list_t<ISprite>& living_sprites() {
    return live_list_t<ISprite>::instance();
}

// The first serial is 1. The addition wraps, because overflow of a signed integer would be
// undefined.
std::int32_t next_serial() {
    static std::int32_t last = 0;
    return last = math::wrapping_add(last, 1);
}

} // namespace

ISprite::ISprite() : serial_(next_serial()), ticket_(living_sprites().add(*this)) {}

ISprite::~ISprite() {
    living_sprites().remove(ticket_);
}

// Takes the ticket rather than a sprite, so that it can be asked after a callback that may have
// destroyed the sprite.
bool ISprite::is_alive(std::uint64_t ticket) {
    return living_sprites().contains(ticket);
}

std::unique_ptr<ISprite> ISprite::Create(std::u16string_view name, int mip_levels) {
    auto sprite = std::make_unique<ISprite>();
    // The conditional makes a new unique_ptr from its operand, so the return does not move by
    // itself and the std::move is needed.
    return sprite->Load(name, mip_levels) ? std::move(sprite) : nullptr;
}

bool ISprite::Load(std::u16string_view name, int mip_levels) {
    std::shared_ptr<const SpriteSheet> sheet = SpriteSheet::Acquire(name, mip_levels);
    if (!sheet) {
        return false;
    }
    // The playback points into the patterns of the old sheet, so it is cleared before that sheet
    // is let go.
    play_ = {};
    sheet_ = std::move(sheet);
    scale = {1, 1, 1};
    color = 0xffffffff;
    filter = D3DTEXF_POINT;
    paused = false;
    return true;
}

void ISprite::Unload() {
    play_ = {};
    sheet_ = nullptr;
    // The callbacks end last, since they may be what owns this sprite.
    const auto callbacks =
        std::tuple(std::exchange(on_advance, {}), std::exchange(on_end, {}), std::exchange(on_event, {}));
}

void ISprite::CopyTo(ISprite& target) const {
    // Copies only the base part, callbacks and pause included. The target keeps its own ticket,
    // which stands for its place in the live list.
    static_cast<sprite_properties_t&>(target) = *this;
    // The sheet has to go along with the playback, whose pattern and frame list lie inside it.
    target.sheet_ = sheet_;
    target.play_ = play_;
    target.bounds_ = bounds_;
    target.drawn_ = drawn_;
    target.serial_ = next_serial();
}

std::int32_t ISprite::FindPattern(std::string_view name) const {
    return sheet_ ? sheet_->find_pattern(name) : -1;
}

const SpritePattern* ISprite::GetPattern(std::string_view name) const {
    const std::int32_t index = FindPattern(name);
    return index >= 0 ? &sheet_->patterns()[static_cast<std::size_t>(index)] : nullptr;
}

std::uint32_t ISprite::GetPatternLength(std::optional<std::string_view> name) const {
    // A name that is not found gives 0; it does not fall back to the current pattern.
    const SpritePattern* pattern = name ? GetPattern(*name) : play_.pattern;
    return pattern ? pattern->duration : 0;
}

bool ISprite::SetPatternByName(std::string_view name, std::uint32_t new_flags, double seconds) {
    return SetPattern(GetPattern(name), new_flags, seconds);
}

std::string_view ISprite::pattern_name() const {
    return play_.pattern ? play_.pattern->name : std::string_view();
}

std::span<const math::point_t> ISprite::attachment_points() const {
    return sheet_ ? sheet_->point_list(cell) : std::span<const math::point_t>();
}

math::rect_t ISprite::GetBounds() const {
    return sheet_ ? bounds_ : math::rect_t{0, 0, -1, -1};
}

bool ISprite::IsTransformed() const {
    // A position of 10.5 counts as transformed, and 10 does not. The depth and the rotations of
    // single pieces are not looked at.
    return angle != 0 || scale.x != 1 || scale.y != 1 || std::trunc(position.x) != position.x ||
           std::trunc(position.y) != position.y;
}

void ISprite::AdvanceAll(double seconds) {
    living_sprites().for_each([seconds](ISprite& sprite) {
        // Tested ahead of the pause, so a paused sprite forgets its draw too.
        if (seconds == 0) {
            sprite.drawn_ = false;
        } else if (!sprite.paused) {
            // The callbacks run in here and may destroy the sprite, so it must not be touched
            // after this call.
            sprite.Advance(seconds);
        }
    });
}

void ISprite::DrawAll() {
    living_sprites().for_each([](ISprite& sprite) {
        // Draw() and DrawTransformed() both set drawn_, so a sprite that its owner has drawn
        // either way is not drawn twice.
        if (!sprite.paused && !sprite.drawn_ && (sprite.flags & sprite_flags::visible) != 0) {
            sprite.Draw();
        }
    });
}
