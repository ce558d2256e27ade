// The stage facade's counted moves, deaths and fast-forward.

#include "core/driver/container.h"
#include "core/scene/core.h"
#include "effect/effect.h"
#include "effect/lights.h"
#include "effect/view.h"
#include "interface/actor/auras.h"
#include "interface/actor/warp_executor.h"
#include "interface/stage_facade.h"

#include <cfloat>
#include <utility>

namespace velmora::Interface {
namespace {

/// Fades the unit's body out over half a second, or at once, and then takes its actor off the stage.
class dead_t final : public sustained_actor_command_t, public advancer::node_t {
public:
    dead_t(implement_t* owner, gameid::UNIT_ID unit, bool immediate)
        : sustained_actor_command_t(owner, unit, false), advancer::node_t(0), immediate_(immediate) {}

    void advance(const inputter::state_t& state) override {
        const std::shared_ptr<actor_t> actor = step_actor(state);
        if (!actor || !factor_) {
            return;
        }
        *factor_ -= 2 * state.step;
        if (*factor_ > 0) {
            return;
        }
        owner()->erase_actor(unit());
        // The body stays unseen until whatever still holds it lets go.
        owner()->core().defer_release(std::move(factor_));
        finish();
    }

private:
    void begin(actor_t& actor) override {
        factor_ = actor.body_implementation().add_factor(1.0);
        if (immediate_) {
            *factor_ = DBL_MIN;
        }
    }

    std::shared_ptr<double> factor_;
    bool immediate_;
};

constexpr std::int32_t prewarm_passes = 30;
constexpr double prewarm_step = 1.0 / 30;
/// Every update bit but the stage's own: the stage's effects stand still while the others run ahead.
constexpr std::uint32_t prewarm_mask = 0xFFFFFFFD;

} // namespace

node_ptr stage_facade_t::warp(gameid::UNIT_ID unit, std::shared_ptr<warp_t> warp, held_t watched) {
    if (!warp) {
        return make_dummy_node();
    }
    return on_actor(unit, [this, warp = std::move(warp), watched = std::move(watched)](actor_t& actor) {
        std::shared_ptr<const void> executor = warp_executor_for(warp, actor);
        if (!executor) {
            return;
        }
        stage_->driver()->push(stage_->wait_watch(watched))->push(stage_->call([held = std::move(executor)] {
            static_cast<void>(held);
        }));
    });
}

node_ptr stage_facade_t::dead(gameid::UNIT_ID unit, bool immediate) {
    return make_command<dead_t>(stage_.get(), unit, immediate);
}

void stage_facade_t::run_ahead() {
    const std::uint32_t mask = CEffect::UpdateMask;
    for (std::int32_t pass = 0; pass < prewarm_passes; ++pass) {
        std::vector<std::weak_ptr<aura_i>>& list = aura_list();
        std::erase_if(list, [](const std::weak_ptr<aura_i>& entry) { return entry.expired(); });
        prewarm_auras(prewarm_step);
        CEffect::UpdateMask = prewarm_mask;
        CEffectView::Capture();
        efEffect::CLight::ApplyAll();
        static_cast<void>(CEffect::UpdateAll(prewarm_step));
        CEffectView& view = CEffectView::Get();
        if (view.captured) {
            view.captured = false;
            view.second_flag = false;
        }
    }
    CEffect::UpdateMask = mask;
}

node_ptr stage_facade_t::fast_forward() {
    return std::make_shared<callback_t>(stage_.get(), [this] { run_ahead(); });
}

} // namespace velmora::Interface
