/*
 * Carries out aura requests with the engine's effect classes. A burst is handed to one spawner and
 * nothing is kept of it, while a resident effect comes back as a handle that its holder places
 * each time and ends. Both paths create their effect under the engine-wide stage flag, which a
 * scope object sets and restores. connect_aura_effects has to run before the hooks in
 * aura_effects() lead here.
 */
#include "interface/aura_bursts.h"

#include "effect/classes/puffs.h"
#include "effect/classes/status_clouds.h"
#include "effect/engine/factory.h"

namespace velmora::Interface {
namespace {

/// Puts the engine's stage flag back however the start ends.
class stage_flag_scope_t {
public:
    explicit stage_flag_scope_t(bool flag) : saved_(CEffect::StageFlag) { CEffect::StageFlag = flag; }
    stage_flag_scope_t(const stage_flag_scope_t&) = delete;
    stage_flag_scope_t& operator=(const stage_flag_scope_t&) = delete;
    ~stage_flag_scope_t() { CEffect::StageFlag = saved_; }

private:
    bool saved_;
};

/// An opacity of 0 to 1 as the engine's level of 0 to 255.
std::int32_t opacity_level(double opacity) {
    // The negated test also sends NaN to 0, which a plain "opacity <= 0" would let through to an
    // undefined integer conversion. In between the fraction is cut off: 0.5 gives 127.5 and so
    // 127.
    if (!(opacity > 0)) {
        return 0;
    }
    return opacity >= 1 ? 255 : static_cast<std::int32_t>(opacity * 255);
}

class held_aura_effect_t final : public running_effect_i {
public:
    explicit held_aura_effect_t(held_effect_t effect) : effect_(std::move(effect)) {}

    [[nodiscard]] bool ended() const override { return !effect_; }
    void end() override { effect_.end(); }
    void place(math::vec3_t position, float size, double opacity) override {
        CEffect* effect = effect_.get();
        if (!effect) {
            return;
        }
        // The level is set even at 0, so that the effect is hidden; position and size are then
        // left as they were until a call with some opacity sets them again.
        effect->Show(opacity_level(opacity));
        if (opacity > 0) {
            effect->SetPosition(&position);
            effect->SetParam(size);
        }
    }

private:
    held_effect_t effect_;
};

} // namespace

void burst_aura(const aura_burst_t& burst) {
    const stage_flag_scope_t stage(burst.spawn_flag);
    // The spawners run inside the flag's scope, so each return restores the flag after the spawner
    // is done. Only pulse and element use the burst's variant.
    switch (burst.spawner) {
    case aura_spawner_t::smoke:
    case aura_spawner_t::smoke2: efEffect::SpawnDust(burst.position, burst.size, burst.strength); return;
    case aura_spawner_t::watery: efEffect::SpawnBallPuffs2(burst.position, burst.size, burst.strength); return;
    case aura_spawner_t::red: efEffect::SpawnBallPuffs(burst.position, burst.size, burst.strength); return;
    case aura_spawner_t::pulse:
        efEffect::SpawnBallPuffs3(burst.position, burst.variant, burst.size, burst.strength);
        return;
    case aura_spawner_t::element:
        efEffect::SpawnBallPuffs4(burst.position, burst.variant, burst.size, burst.strength);
        return;
    case aura_spawner_t::evasion: efEffect::SpawnBallPuffs5(burst.position, burst.size, burst.strength); return;
    }
}

std::unique_ptr<running_effect_i> start_aura_effect(std::int32_t number, math::vec3_t position, float size,
                                                    bool stage) {
    if (!is_held_effect(number)) {
        return nullptr;
    }
    EffectParam param;
    param.number = number;
    param.position = position;
    param.scale = {size, size, size};
    // The lambda keeps the flag changed for the creation alone: it is back before the result is
    // tested or entered in the table.
    held_effect_t effect = [&] {
        const stage_flag_scope_t flag(stage);
        return CreateEffect(param);
    }();
    if (!effect) {
        return nullptr;
    }
    // An object built outside the table runs in it until it ends; the handle frees it.
    effect.enter_table();
    return std::make_unique<held_aura_effect_t>(std::move(effect));
}

void connect_aura_effects() {
    aura_effects().burst = burst_aura;
    aura_effects().start = start_aura_effect;
}

} // namespace velmora::Interface
