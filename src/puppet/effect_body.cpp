#include "puppet/effect_body.h"

#include "effect/engine/factory.h"

namespace velmora::puppet {
namespace {

// The effect is made at the placement that follows the body's first step: its owner has put it where it belongs by
// then, so a number that hands nothing back still happens at the body and not at the origin. A parked body is never
// stepped and makes nothing.
class factory_body_t final : public effect_body_i {
public:
    explicit factory_body_t(const EffectParam& param) : param_(param) {}

    void place(const placement_t& placement) override {
        if (!made_ && stepped_) {
            made_ = true;
            param_.position = placement.position;
            effect_ = CreateEffect(param_);
            // The table updates and draws it; the body still decides when it goes.
            effect_.enter_table();
            if (!shown_) {
                apply_shown();
            }
            return;
        }
        if (CEffect* effect = effect_.get()) {
            effect->SetPosition(&placement.position);
        }
    }

    // Effects keep their own colours.
    void apply_look(const look_t& /*look*/) override {}
    // Only changes reach the effect: several read the value as an opacity level, and a level of 1 is nearly clear.
    void show(bool shown) override {
        if (shown != shown_) {
            shown_ = shown;
            apply_shown();
        }
    }
    // The effect table steps the effect with every other one.
    void step(double /*seconds*/) override { stepped_ = true; }
    [[nodiscard]] std::shared_ptr<const void> resource() const override { return nullptr; }

private:
    static constexpr std::int32_t full_level = 255;

    void apply_shown() {
        if (CEffect* effect = effect_.get()) {
            effect->Show(shown_ ? full_level : 0);
        }
    }

    EffectParam param_;
    held_effect_t effect_;
    bool stepped_ = false;
    bool made_ = false;
    bool shown_ = true;
};

} // namespace

std::shared_ptr<effect_body_i> make_effect_body(const effect_body_request_t& request) {
    EffectParam param;
    param.number = request.number;
    param.scale = {request.scale, request.scale, request.scale};
    param.set_first(request.a);
    param.set_second(request.b);
    return std::make_shared<factory_body_t>(param);
}

} // namespace velmora::puppet
