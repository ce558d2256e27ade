/*
 * Gives out the smoke, bubbles, rings and flashes of a status ailment. CBatStatus is a timer that
 * shows nothing itself: Update turns the frame's time into a number of steps and makes one smoke
 * burst or one bubble for each. A bubble runs on its own clock, so the last ones outlive the
 * effect that made them. The black and yellow clouds go through SpawnStatusCloudFlash, which adds
 * flashes and calls SpawnStatusCloud, while the rainbow makes its own flashes and calls
 * SpawnStatusCloud directly.
 */
#include "effect/classes/bat_status.h"

#include "data/random/draws.h"
#include "effect/billboard.h"
#include "effect/classes/charm_dust.h"
#include "effect/classes/emission.h"
#include "effect/classes/smoke.h"
#include "effect/easing.h"
#include "effect/orientation.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <array>
#include <numbers>

namespace efEffect {
namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr std::int32_t flash_group = 5;
constexpr double bubble_life = 1.0;

float unit_draw() {
    return velmora::random_range(0, 1);
}

// Two angles, then the direction they give.
math::vec3_t random_direction() {
    // Each draw has its own statement because C++ leaves the evaluation order of function
    // arguments open; drawn inside the call, the two angles could swap for the same random
    // sequence.
    const float a = two_pi * unit_draw();
    const float b = two_pi * unit_draw();
    return DirectionFromAngles(a, b);
}

CSmoke* smoke_ring(const math::vec3_t& position, std::uint32_t colour, float height, float size) {
    auto* ring = new CSmoke(position + math::vec3_t{0, height, 0}, size, colour, nullptr, 0.012, height, 0);
    ring->elapsed = 0.2;
    return ring;
}

float flash_size(float size) {
    return 0.6f * (size == 0 ? 3.0f : size);
}

} // namespace

CBatStatus::CBatStatus(const math::vec3_t& center, std::uint32_t smoke_colour, std::uint32_t bubble_colour,
                       std::int32_t bubble_group)
    : CEffect(never_drawn_group, 1, 1, 0, newest_free_slot), center_(center), smokeColor_(smoke_colour),
      bubbleColor_(bubble_colour), bubbleGroup_(bubble_group) {
    (void)textures_.PreloadTexture(u"smoke_00");
    PlaySoundEffect("ef072", 100, 0);
    PlaySoundEffect("ef098", 100, 0);
}

void CBatStatus::smoke_burst() {
    const math::vec3_t d = random_direction();
    // k runs from 1 to 3, and the sideways kick is half the offset reversed. With d = (1, 0, 0)
    // and k = 2 the burst starts at (2, 5, 0) from the centre and is kicked by -1 in x and by -3
    // to -5 in y.
    const float k = 3 - 2 * unit_draw();
    const math::vec3_t offset{k * d.x, k * d.y + 5, k * d.z};
    const float scale = 1 + unit_draw();
    const math::vec3_t kick{-0.5f * offset.x, -3 - 2 * unit_draw(), -0.5f * offset.z};
    (void)SpawnSmokeBurst(center_ + offset, smokeColor_, scale, &kick, 0, 1);
    ++smokeBursts_;
}

void CBatStatus::bubble() {
    const math::vec3_t d = random_direction();
    const float k = 6 - 4 * unit_draw();
    const math::vec3_t at = center_ + math::vec3_t{k * d.x, k * d.y + 2.5f, k * d.z};
    const float size = 0.3f + 0.2f * unit_draw();
    const float rise = 1.5f + unit_draw();
    auto* sprite = new CBBSprite(ParticleParam::Init(at, {size, size}, bubbleColor_), bubbleGroup_, bubble_life);
    sprite->anim.mode = 2;
    sprite->anim.duration = bubble_life;
    // Cell size, grid and frame count have to agree: two by two cells of 0.5 cover the texture and
    // give four frames, spread over the bubble's whole life.
    sprite->anim.cellWidth = 0.5f;
    sprite->anim.cellHeight = 0.5f;
    sprite->anim.columns = 2;
    sprite->anim.rows = 2;
    sprite->anim.frameCount = 4;
    sprite->anim.firstFrame = 0;
    sprite->anim.curve = EaseLinear;
    // Registration can give null, so the tracks are set only on the billboard it returns; the
    // bubble is counted either way.
    if (CBillboard* made = CVertexMgr::RegisterTextured(u"bubble_00", sprite)) {
        made->animPos.set(TrackLerp<math::vec3_t>, EaseLinear, at + math::vec3_t{0, rise, 0});
        made->animAlpha.set(TrackFade, EaseLinear, 0.1f, 0.7f);
        made->depthTest = false;
    }
    ++bubbles_;
}

bool CBatStatus::Update(double seconds) {
    const std::int32_t steps = emission_count(elapsed, seconds, step_period);
    for (std::int32_t i = 0; i < steps; ++i) {
        // elapsed does not change inside the loop, so the steps of one frame are of one kind: a
        // 0.1 s frame ending at 0.75 gives only bubbles, though it began in the smoke phase.
        if (elapsed < smoke_until) {
            smoke_burst();
        } else {
            bubble();
        }
    }
    // The frame that reaches the end still emits its steps first.
    return elapsed < run_time;
}

CBatStatus* SpawnStatusCloud(const math::vec3_t& position, std::uint32_t smoke_colour, float height, float size,
                             std::uint32_t bubble_colour, std::int32_t bubble_group) {
    if (height > 0) {
        (void)smoke_ring(position, smoke_colour, height, size);
    }
    return new CBatStatus(position, smoke_colour, bubble_colour, bubble_group);
}

CBatStatus* SpawnStatusCloudFlash(const math::vec3_t& position, std::uint32_t smoke_colour, float height, float size,
                                  std::uint32_t flash_colour, std::int32_t bubble_group) {
    for (const double delay : {0.0, 0.3, 0.6}) {
        SpawnComboFlash(flash_group, delay, position, flash_colour, flash_size(size));
    }
    return SpawnStatusCloud(position, smoke_colour, height, size, flash_colour, bubble_group);
}

CBatStatus* SpawnStatusCloudBlack(const math::vec3_t& position, float size) {
    return SpawnStatusCloudFlash(position, 0x78000000, size / 3, size, 0xF0000000, 2);
}

CBatStatus* SpawnStatusCloudYellow(const math::vec3_t& position, float size) {
    return SpawnStatusCloudFlash(position, 0xA0969632, size / 3, size, 0x78969632, 5);
}

CEffect* SpawnStatusCloudRainbow(const math::vec3_t& position, float size) {
    for (const double delay : {0.0, 0.3, 0.6}) {
        SpawnComboFlash(2, delay, position, 0xF0000000, flash_size(size));
        SpawnComboFlash(flash_group, delay, position, 0x5AFFFFFF, flash_size(size));
    }
    struct cloud_t {
        std::uint32_t smoke;
        std::uint32_t bubbles;
    };
    // The two colours of a row share red, green and blue and differ in alpha: 0xA0 for smoke
    // against 0x78 for bubbles, or 0x78 against 0x5A in the white row.
    constexpr std::array<cloud_t, 5> clouds{{{0xA032C832, 0x7832C832},
                                             {0xA0C86496, 0x78C86496},
                                             {0xA0C86432, 0x78C86432},
                                             {0x78FFFFFF, 0x5AFFFFFF},
                                             {0xA0C83232, 0x78C83232}}};
    const float h = size / 3;
    CEffect* last = nullptr;
    for (const cloud_t& cloud : clouds) {
        last = SpawnStatusCloud(position, cloud.smoke, h, size, cloud.bubbles, 5);
    }
    // With a size of 0 or less there is no ring, here or in SpawnStatusCloud, and the last cloud
    // is returned instead; hence the common base as return type.
    if (h > 0) {
        last = smoke_ring(position, 0x78000000, h, size);
    }
    return last;
}

} // namespace efEffect
