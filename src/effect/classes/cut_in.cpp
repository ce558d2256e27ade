/*
 * Builds a cut-in's pictures, path and speed-line sheets in the constructor, then moves and draws
 * them frame by frame. For four picture numbers `layout` fills `segments_`, and that list being
 * non-empty is what makes the effect timed. `Update` turns `elapsed` into the newest trail entry
 * and the flash level, and at fixed intervals copies the entries one place back. `Draw` reads
 * those arrays, putting the sheets down first and the pictures over them. It relies on `elapsed`
 * already including the current frame when `Update` runs.
 */
#include "effect/classes/cut_in.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "foundation/files/file_kinds.h"
#include "platform/graphics/device.h"
#include "platform/math/convert.h"
#include "settings/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace efEffect {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr std::int32_t sheet_group = 5;
constexpr std::int32_t last_letter = 'z' - 'a';
/// Half the height of a picture at scale 1, in pixels.
constexpr float picture_half_height = 512;
// Applies to the after-images only; the newest copy is drawn without this factor.
constexpr float trail_alpha = 0.4f;

struct screen_area_t {
    float x0;
    float y0;
    float width;
    float height;
};

// Falls back to the configured screen size at origin 0, 0, so that the layout can be worked out in
// the constructor even without a device.
screen_area_t current_viewport() {
    if (D3D_HasDevice()) {
        const math::viewport_t v = D3D_Device().viewport();
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.width),
                static_cast<float>(v.height)};
    }
    const math::extent_t size = settings::screen().size;
    return {0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
}

// Rounds to the nearest byte: 0.5 gives 128. The clamp keeps a channel from spilling into its
// neighbour when `argb` shifts and joins the bytes.
std::uint32_t byte_of(float channel) {
    return static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f);
}

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace

// The digits are a minimum width, so the pattern is picked by size: unlettered 7 gives "cut007"
// and 1234 gives "cut1234", while lettered 7 with variant 2 gives "cutin07c" and 123 gives
// "cutin123c".
std::optional<std::string> CCutIn::ImageName(std::int32_t number, std::int32_t variant, bool lettered) {
    char name[64];
    if (!lettered) {
        std::snprintf(name, sizeof name, number < 1000 ? "effect\\cut%03d" : "effect\\cut%04d", number);
        return std::string(name);
    }
    // The letter comes from the caller's values: outside a to z it could make a separator or end the name.
    if (variant < 0 || variant > last_letter) {
        return std::nullopt;
    }
    const char letter = static_cast<char>('a' + variant);
    const char* pattern = number < 100    ? "effect\\cutin%02d%c"
                          : number < 1000 ? "effect\\cutin%03d%c"
                                          : "effect\\cutin%04d%c";
    std::snprintf(name, sizeof name, pattern, number, letter);
    return std::string(name);
}

// The trail length is clamped to 0..16 because it indexes the fixed trail arrays and also sets how
// long the closing segment lasts.
CCutIn::CCutIn(std::int32_t image, std::int32_t variant, std::int32_t second_image, float opacity,
               const math::vec3_t& position, math::vec2_t scale, std::int32_t trail_length, bool mirrored,
               std::int32_t sound_set)
    : CEffect(8, 1, 1, 0, back), screenScale_(static_cast<float>(settings::screen().scale)), opacity_(opacity),
      mirrored_(mirrored), trailLength_(std::clamp(trail_length, 0, max_trail)) {
    if (const auto name = ImageName(image, variant, variant >= 0)) {
        load_image(0, *name);
    }
    // The second picture always needs a letter, so with a negative variant `ImageName` returns
    // nothing and slot 1 stays empty.
    if (second_image != 0) {
        if (const auto name = ImageName(second_image, variant, true)) {
            load_image(1, *name);
        }
    }
    // Must follow the loading, since the offsets and scales depend on whether a second picture was
    // really obtained, and precede the `HasTimeline` test, which looks at the segments made here.
    layout(image, image_[1] != nullptr);
    if (!HasTimeline()) {
        trailPos1_.fill(position);
        trailPos2_.fill(position);
        trailScale1_.fill(scale);
        trailScale2_.fill(scale);
    }
    if (sound_set == 0) {
        PlaySoundEffect("ef720", 100, 0);
    } else {
        PlaySoundEffect("ef70z2", 100, 0);
        PlaySoundEffect("ef906", 100, 0.9);
        PlaySoundEffect("ef907", 100, 0.9);
    }
}

CCutIn::~CCutIn() = default;

// Leaves the slot null when the path is empty or the load fails. An empty slot 0 makes `Draw` skip
// everything; an empty slot 1 drops just that picture.
void CCutIn::load_image(std::size_t slot, const std::string& name) {
    const std::u16string path = CreateFileNameA(FILE_KIND::image, name);
    if (path.empty()) {
        return;
    }
    // A texture that is already loaded is shared; the file is read only when the lookup finds
    // none.
    std::shared_ptr<D3DTexture> texture = D3D_FindTexture(path);
    if (!texture) {
        texture = D3D_LoadTexture(path).object;
    }
    if (texture) {
        textures_.textures.push_back(texture);
        image_[slot] = std::move(texture);
    }
}

void CCutIn::layout(std::int32_t image, bool two_images) {
    const bool sweep_down = image == 10 || image == 37;
    const bool sweep_across = image == 20 || image == 38;
    if (!sweep_down && !sweep_across) {
        return;
    }
    // Unit directions of travel. Picture 0 comes in along `d1` and leaves along `d2`; picture 1
    // runs the same path backwards.
    math::vec3_t d1;
    math::vec3_t d2;
    if (sweep_down) {
        d1 = normalize(math::vec3_t{-3, -1, 0});
        d2 = d1;
        if (two_images) {
            imageOffset_ = {{{200, 150}, {-100, 110}}};
            imageScale_[1] = {1.45f, 1.45f};
        } else {
            imageOffset_[0] = {0, 170};
        }
    } else {
        d1 = {-1, 0, 0};
        d2 = normalize(math::vec3_t{-1, -4, 0});
        imageScale_[0] = {1.45f, 1.45f};
        if (two_images) {
            imageOffset_ = {{{210, 70}, {-210, 210}}};
        } else {
            imageOffset_[0] = {50, 90};
        }
    }
    const screen_area_t area = current_viewport();
    const float diagonal = std::sqrt(area.width * area.width + area.height * area.height);
    // Twice the diagonal puts the start and end points far off screen: at 1920 by 1080 the
    // diagonal is about 2203 pixels, so the pictures start about 4406 from the centre.
    const float l2 = 2 * diagonal;
    // Each row holds the values at its start; its end values are the keys of the next row. Picture
    // 0 rushes in to -40 pixels along `d1`, drifts to +40 in 0.6 s, then rushes out while the
    // flash climbs from 0 to 1. The last row has no curve and must stay last, because
    // `run_timeline` reads row k + 1 for every row that has one.
    segments_ = {
        {4.0 / 15, EaseSqrt, d1 * -l2, d2 * l2, 0},
        {0.6, EaseLinear, d1 * -40.0f, d1 * 40.0f, 0},
        {4.0 / 15, EaseSquare, d1 * 40.0f, d1 * -40.0f, 0},
        {trailLength_ * trail_step, nullptr, d2 * l2, d1 * -l2, 1},
    };
    // Starts the whole trail off screen with the newest entry, so no after-image shows at the
    // centre. Timed pictures use scale 1 here, not the constructor's scale and position.
    for (std::int32_t k = 0; k < trailLength_; ++k) {
        trailPos1_[k] = segments_[0].key1;
        trailPos2_[k] = segments_[0].key2;
        trailScale1_[k] = {1, 1};
        trailScale2_[k] = {1, 1};
    }
    build_sheets(d2, diagonal, {area.x0 + area.width / 2, area.y0 + area.height / 2});
}

void CCutIn::build_sheets(const math::vec3_t& d2, float diagonal, const math::vec2_t& centre) {
    // Leaves out the closing segment: 4/15 + 0.6 + 4/15 is about 1.13 s.
    const double life = segments_[0].duration + segments_[1].duration + segments_[2].duration;
    const float side = 0.6f * diagonal;
    const float turn = std::atan2(d2.y, d2.x);
    for (std::size_t i = 0; i < planes_.size(); ++i) {
        const bool first = i == 0;
        ParticleParam param =
            ParticleParam::Init({centre.x, centre.y, sheet_depth}, {side, side}, first ? 0xC8FFFFFFu : 0x64FFFFFFu,
                                {0, 0, first ? 2.0f : 1.5f, 1}, turn + pi / 2);
        auto sheet = std::make_unique<C2DPlane>(param, sheet_group, life);
        // `planes_` holds the sheet in a unique_ptr and deletes it, so the flag has to mark it as
        // owned here.
        sheet->flags |= CBillboard::owned_elsewhere;
        (void)LoadEffectTexture(sheet->texture, u"cutin");
        sheet->animAlpha.set(TrackFade, EaseLinear, first ? 0.25f : 0.5f, 0.75f);
        const float rate = first ? 1.0f : 1.5f;
        // Moves the second and fourth components by the same amount, so the texture window slides
        // without changing size.
        sheet->animUV.set(TrackLinearMove<math::vec4_t>, EaseSquare, {0, rate, 0, rate});
        sheet->age = first ? 0 : 0.1;
        planes_[i] = std::move(sheet);
    }
    const std::uint32_t tint = argb(0x80, byte_of(tint_[0]), byte_of(tint_[1]), byte_of(tint_[2]));
    ParticleParam param =
        ParticleParam::Init({centre.x, centre.y, 0}, {side, side}, tint, {0.1f, 0.6f, 0.4f, 1.4f}, turn + pi);
    // Unlike the two sheets, this plane is handed to the vertex manager and not kept here; the
    // result may be null, hence the test.
    if (CBillboard* flash = CVertexMgr::RegisterTextured(u"effect06", new C2DPlane(param, sheet_group, life))) {
        flash->animAlpha.set(TrackFade, EaseLinear, 0.25f, 0.75f);
    }
}

// Walks the rows, adding up durations until it finds the one that holds `elapsed`. At 0.5 s that
// is row 1, begun at 0.267 s: t is 0.389, and picture 0 stands at about -8.9 pixels along `d1`.
// Returns false once the closing row is over, which ends the effect.
bool CCutIn::run_timeline() {
    const double e = elapsed;
    double start = 0;
    for (std::size_t k = 0; k < segments_.size(); ++k) {
        const segment_t& segment = segments_[k];
        const double end = start + segment.duration;
        if (segment.curve == nullptr) {
            if (e >= end) {
                return false;
            }
            trailPos1_[0] = segment.key1;
            trailPos2_[0] = segment.key2;
            flashLevel_ = segment.flash;
            return true;
        }
        if (end > e) {
            const segment_t& next = segments_[k + 1];
            const auto t = static_cast<float>((e - start) / segment.duration);
            const float w = segment.curve(t);
            trailPos1_[0] = segment.key1 + (next.key1 - segment.key1) * w;
            trailPos2_[0] = segment.key2 + (next.key2 - segment.key2) * w;
            // The flash follows the plain time fraction `t`, not the eased `w` that moves the
            // pictures.
            flashLevel_ = segment.flash + (next.flash - segment.flash) * t;
            return true;
        }
        start = end;
    }
    return true;
}

bool CCutIn::Update(double seconds) {
    if (HasTimeline() && !run_timeline()) {
        return false;
    }
    for (std::unique_ptr<C2DPlane>& sheet : planes_) {
        if (!sheet) {
            continue;
        }
        sheet->age += seconds;
        if (sheet->age >= 0 && !sheet->Update(seconds)) {
            sheet.reset();
        }
    }
    // Counts the 1/15 s marks passed in this frame: going from 0.12 s to 0.14 s is floor(2.1) -
    // floor(1.8) = 1. A long frame can pass several; the cap is applied before the cast, and more
    // than 16 shifts would change nothing.
    const double marks = std::floor(elapsed / trail_step) - std::floor((elapsed - seconds) / trail_step);
    const std::int32_t shifts = marks > 0 ? static_cast<std::int32_t>(std::min<double>(marks, max_trail)) : 0;
    for (std::int32_t n = 0; n < shifts; ++n) {
        // Runs from the oldest entry down so that each value is copied before it is overwritten.
        // Entry 0 was set above by the timeline; a trail of 0 or 1 entries has nothing to shift.
        for (std::int32_t k = trailLength_ - 2; k >= 0; --k) {
            trailPos1_[k + 1] = trailPos1_[k];
            trailPos2_[k + 1] = trailPos2_[k];
            trailScale1_[k + 1] = trailScale1_[k];
            trailScale2_[k + 1] = trailScale2_[k];
        }
    }
    return true;
}

void CCutIn::draw_pictures(math::vec2_t centre) {
    const auto aspect = [](const D3DTexture& texture) {
        const math::extent_t size = texture.source_size();
        return size.height != 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1;
    };
    // A mirrored picture reads its texture from right to left. Swapping the quad's own edges instead would turn its
    // winding round, and the scene's back-face culling would drop it.
    const auto source = [this](const D3DTexture& texture) -> std::optional<math::rect_t> {
        if (!mirrored_) {
            return std::nullopt;
        }
        const math::extent_t size = texture.source_size();
        return math::rect_t{size.width, 0, 0, size.height};
    };
    // Full strength up to flash 0.5, then down to 0 at flash 1: 0.75 gives 0.5. The pictures are
    // therefore invisible throughout the closing segment.
    const float f = flashLevel_ < 0.5f ? 1.0f : 2 - 2 * flashLevel_;
    const auto grey = static_cast<std::uint32_t>(std::clamp(flashLevel_, 0.0f, 1.0f) * 255);
    // Oldest first, so that newer copies cover older ones.
    for (std::int32_t k = trailLength_ - 1; k >= 0; --k) {
        const float h = static_cast<float>(trailLength_ - k) / static_cast<float>(trailLength_);
        const auto moved = [h](float c) { return byte_of(c + h * (1 - c)); };
        // With a trail of 10, copy 5 has h = 0.5, and at full opacity without fading its alpha is
        // 0.5 * 0.4 * 255 = 51.
        const float level = h * f * opacity_ * (k > 0 ? trail_alpha : 1.0f) * 255;
        const auto alpha = static_cast<std::uint32_t>(std::clamp(level, 0.0f, 255.0f));
        const std::uint32_t colour = argb(alpha, moved(tint_[0]), moved(tint_[1]), moved(tint_[2]));
        // The index is unsigned, so it is tested before the decrement; the order is 1, then 0,
        // which leaves picture 0 on top.
        for (std::size_t i = 2; i-- > 0;) {
            const D3DTexture* picture = image_[i].get();
            if (picture == nullptr) {
                continue;
            }
            const math::vec2_t trail_scale = i == 0 ? trailScale1_[k] : trailScale2_[k];
            const math::vec3_t& at = i == 0 ? trailPos1_[k] : trailPos2_[k];
            const float sx = trail_scale.x * imageScale_[i].x * screenScale_;
            const float sy = trail_scale.y * imageScale_[i].y * screenScale_;
            const float cx = centre.x + at.x + sx * imageOffset_[i].x;
            const float cy = centre.y + at.y + sy * imageOffset_[i].y;
            // The height is fixed by the scale and the width follows the texture's proportions: at
            // scale 1 a 512 by 1024 texture covers 512 by 1024 pixels.
            const float half_w = picture_half_height * sx * aspect(*picture);
            const float half_h = picture_half_height * sy;
            const math::rect_t destination{math::to_int(cx - half_w), math::to_int(cy - half_h),
                                           math::to_int(cx + half_w), math::to_int(cy + half_h)};
            const std::optional<math::rect_t> from = source(*picture);
            (void)picture->DrawRect(destination, from, colour);
            // A second, additive pass whitens the picture as the flash grows. The stage multiplies
            // by four, so a grey of 63 already adds nearly the full texture colour. Both savers
            // end with this block, before the next copy is drawn.
            if (flashLevel_ > 0) {
                const TextureStageStateSaver op(D3DTSS_COLOROP, D3DTOP_MODULATE4X);
                const RenderStateSaver add(D3DRS_DESTBLEND, D3DBLEND_ONE);
                (void)picture->DrawRect(destination, from, argb(alpha, grey, grey, grey));
            }
        }
    }
}

bool CCutIn::Draw() {
    if (opacity_ == 0 || image_[0] == nullptr || !D3D_HasDevice()) {
        return true;
    }
    // The Z test is off, so any depth in front of the scene serves.
    float& depth = settings::depth_2d();
    // This is a shared setting held by reference, with no saver around it, so it is put back by
    // hand at the end; a new return in between must restore it too.
    const float saved_depth = depth;
    depth = 0;
    const TextureStageStateSaver modulate(D3DTSS_COLOROP, D3DTOP_MODULATE);
    const RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    const RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    const RenderStateSaver z_test(D3DRS_ZENABLE, 0);
    const RenderStateSaver z_write(D3DRS_ZWRITEENABLE, 0);
    for (const std::unique_ptr<C2DPlane>& sheet : planes_) {
        if (!sheet) {
            continue;
        }
        // The texture window reaches past 1 and scrolls, so the sheets need repeating coordinates.
        const SamplerStateSaver wrap_u(D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        const SamplerStateSaver wrap_v(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        // Additive for this sheet only; the pictures need the ordinary alpha blend set above.
        const RenderStateSaver add(D3DRS_DESTBLEND, D3DBLEND_ONE);
        sheet->current.pos.z = depth;
        (void)sheet->DrawSelf();
    }
    const screen_area_t area = current_viewport();
    draw_pictures({area.x0 + area.width / 2, area.y0 + area.height / 2});
    depth = saved_depth;
    return true;
}

// The scale matters only for pictures without a timeline. The trail of 10 makes the closing
// segment of a timed one last 10/15 s.
CCutIn* SpawnCutIn(std::int32_t image, std::int32_t variant, float scale, std::int32_t side, std::int32_t sound_set) {
    CEffect::StageFlag = true;
    auto* cut_in = new CCutIn(image, variant, 0, 1.0f, {0, 0, 0}, {scale, scale}, 10, side < 0, sound_set);
    CEffect::StageFlag = false;
    return cut_in;
}

} // namespace efEffect
