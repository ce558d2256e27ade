/*
 * Picks and draws the sheet pattern that suits how an object is turned as the camera sees it.
 * PlayMotion stores the asked name and hands over to Update, which takes the yaw relative to the
 * camera's azimuth, steadies it with SnapFacing, gets a frame and mirroring from DirectionFrame,
 * and copies place, scale and colour to the sprite for DrawPass. Two fields carry over between
 * updates: facing_ gives SnapFacing its history, and pattern_ tells whether the sheet must change
 * pattern.
 */
#include "effect_test/sprite_object.h"

#include "device/d3d/texture.h"
#include "device/sprite/sprite.h"
#include "device/sprite/sprite_sheet.h"
#include "effect_test/field_object.h"
#include "field/directives/field_extend.h"
#include "platform/os/format.h"
#include "settings/options.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brannet {

namespace {

constexpr float degrees_per_radian = 57.295776f;
constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr float sheet_pixels_per_unit = 40;
constexpr std::size_t longest_pattern_name = 31;

bool in(int value, int low, int high) {
    return value >= low && value <= high;
}

} // namespace

// Inside a window the answer is a fixed angle, mostly one of a pair chosen by the previous facing,
// so that a small turn does not make the picture flicker. At 185 a previous 170 gives 179 and a
// previous 190 gives 181, which modes 2 and 4 of DirectionFrame mirror differently. Gaps between
// windows, such as 66 to 69, give nothing, and Update then keeps the raw angle.
std::optional<int> SnapFacing(int d, int p) {
    if (d < 21 || d > 339) {
        return p <= 179 ? 1 : 359;
    }
    if (in(d, 25, 65)) {
        return in(p, 45, 224) ? 46 : 44;
    }
    if (in(d, 70, 110)) {
        return 91;
    }
    if (in(d, 115, 155)) {
        return in(p, 135, 314) ? 136 : 134;
    }
    if (in(d, 160, 200)) {
        return p < 180 ? 179 : 181;
    }
    if (in(d, 205, 245)) {
        return in(p, 45, 224) ? 224 : 226;
    }
    if (in(d, 250, 290)) {
        return 269;
    }
    if (in(d, 295, 335)) {
        return in(p, 135, 314) ? 314 : 316;
    }
    return std::nullopt;
}

direction_frame_t DirectionFrame(int dir_mode, float d) {
    const int q90 = static_cast<int>(std::trunc(d / 90));
    const int q180 = static_cast<int>(std::trunc(d / 180));
    const int j = static_cast<int>(std::trunc((d + 22.5f) / 45));
    const bool left = d < 180;
    switch (dir_mode) {
    case 1: return {1, false};
    case 2: return {1, left};
    case 4: return {q90 == 1 || q90 == 2 ? 1 : 3, left};
    // Here j is the nearest eighth of a turn, and 0 and 8 are the same direction. Mirroring lets
    // five frames serve eight directions: 91 degrees gives j 2 and frame 2 mirrored, 269 gives j 6
    // and frame 2 as it is.
    case 8: {
        static constexpr int frames[9] = {4, 3, 2, 1, 0, 1, 2, 3, 4};
        return {frames[std::clamp(j, 0, 8)], left && j != 0 && j != 4 && j != 8};
    }
    case -8: {
        static constexpr int frames[9] = {4, 5, 6, 7, 0, 1, 2, 3, 4};
        return {frames[std::clamp(j, 0, 8)], false};
    }
    case -4: {
        static constexpr int frames[4] = {5, 7, 1, 3};
        return {frames[std::clamp(q90, 0, 3)], false};
    }
    case -2: return {q180 == 1 ? 7 : 1, false};
    default: return {0, false};
    }
}

CSpriteObj::CSpriteObj() : CObject(sprite_kind) {}

CSpriteObj::~CSpriteObj() {
    CSpriteObj::Release();
}

void CSpriteObj::Release() {
    sprite_.reset();
}

bool CSpriteObj::Load(std::u16string_view path) {
    Release();
    texture_load_settings_t load = texture_load_settings();
    load.divisor = 1 << std::clamp(settings::get(settings::option_t::CharReduce), 0, 8);
    std::unique_ptr<ISprite> sprite;
    {
        const texture_load_scope_t scope(load);
        sprite = ISprite::Create(path);
    }
    if (!sprite) {
        return false;
    }
    sprite_ = std::move(sprite);
    sprite_->pixels_per_unit = sheet_pixels_per_unit;
    sprite_->draw_group = 1;
    // The object advances it, not the frame.
    sprite_->paused = true;
    return true;
}

void CSpriteObj::PlayMotion(std::string_view name, bool loop, double start) {
    motion_ = name;
    if (sprite_) {
        sprite_->flags = sprite_flags::visible | sprite_flags::playing | (loop ? sprite_flags::loop : 0);
    }
    // The negative sign marks a start offset, not elapsed time. For a start of 1.5, Update begins
    // a new pattern at abs(-1.5) and advances it by 0. A pattern that is already showing goes on
    // from its own time unless StopMotion has emptied pattern_.
    Update(-start);
}

double CSpriteObj::GetMotionLength(std::string_view name) const {
    if (!sprite_ || (!name.empty() && sprite_->FindPattern(name) < 0)) {
        return 0;
    }
    return sprite_->GetPatternLength(name.empty() ? std::nullopt : std::optional(name)) * 0.001;
}

bool CSpriteObj::HasMotion(std::string_view name) const {
    return sprite_ && sprite_->FindPattern(name) >= 0;
}

void CSpriteObj::Update(double seconds) {
    if (!(flags & updates) || !sprite_) {
        return;
    }
    ISprite& sprite = *sprite_;
    const float a = WrapAngle(GetYaw(), two_pi);
    const float c = WrapAngle(scene_field_settings().camera.azimuth, two_pi);
    // Wrapped again because the difference can be negative: a yaw of 30 degrees with the camera at
    // 350 gives -320, which becomes 40.
    const float rel = WrapAngle(a - c, two_pi);
    const int relative = static_cast<int>(std::trunc(rel * degrees_per_radian));
    const int previous = static_cast<int>(std::trunc(facing_ * degrees_per_radian));

    const bool by_direction = motion_.size() >= 2 && motion_[motion_.size() - 2] == '%';
    std::string wanted;
    bool mirror = false;
    if (by_direction) {
        const std::optional<int> snapped = SnapFacing(relative, previous);
        facing_ = snapped ? static_cast<float>(*snapped) / degrees_per_radian : rel;
        const float d = WrapAngle(facing_ * degrees_per_radian, 360);
        const direction_frame_t frame = DirectionFrame(info_.dir_mode, d);
        mirror = frame.mirror;
        wanted = os::format(motion_, frame.frame);
    } else {
        facing_ = rel;
        mirror = WrapAngle(facing_ * degrees_per_radian, 360) < 180;
        wanted = motion_;
    }
    wanted.resize(std::min(wanted.size(), longest_pattern_name));

    if (!motion_.empty() && wanted != pattern_) {
        // A change of direction frame alone keeps the pattern's time.
        const std::size_t kept = wanted.size() - std::min<std::size_t>(wanted.size(), by_direction ? 2 : 0);
        const bool same_motion = !pattern_.empty() && pattern_.compare(0, kept, wanted, 0, kept) == 0;
        const double start = same_motion ? sprite.pattern_time() : std::abs(seconds);
        sprite.SetPatternByName(wanted, sprite.flags, start);
        pattern_ = wanted;
    }
    sprite.on_advance = [](ISprite&, double) { return true; };
    sprite.on_event = [](ISprite&, int) { return true; };
    // Set or cleared on each update, since the flags outlive a pattern change and an old mirroring
    // would otherwise stay.
    sprite.flags = mirror ? sprite.flags | sprite_flags::mirror_x : sprite.flags & ~sprite_flags::mirror_x;
    sprite.Advance(GetSpeed() * std::max(seconds, 0.0));

    sprite.position = position_ + offset_ + math::vec3_t{0, info_.lift, 0};
    sprite.scale = {scale_.x * info_.scale_factor, scale_.y * info_.scale_factor, scale_.z};
    sprite.color = PackColor(color_);
    sprite.angle = rotation_.z;
}

void CSpriteObj::DrawPass(int subpass, int group) {
    if (!(flags & drawn) || !sprite_ || sprite_->draw_group != group) {
        return;
    }
    ISprite& sprite = *sprite_;
    // The top byte is alpha. A translucent sprite skips subpass 0 and draws both of its parts in
    // subpass 1 instead. The colour is the one Update packed last, so a SetColor after that does
    // not count yet.
    const bool opaque = (sprite.color >> 24) == 0xff;
    if (opaque) {
        sprite.DrawTransformed(static_cast<std::uint32_t>(subpass));
    } else if (subpass == 1) {
        sprite.DrawTransformed(0);
        sprite.DrawTransformed(1);
    } else if (subpass != 0) {
        sprite.DrawTransformed(static_cast<std::uint32_t>(subpass));
    }
}

} // namespace brannet
