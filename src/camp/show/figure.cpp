/*
 * Makes a race's figure after a short rest and shares it between callers. show_figure returns a
 * holder that counts down as an advancer and then has the hook make the figure, which lives as
 * long as the holder does. The registry finds a holder again by race and scene, and keeps weak
 * pointers so that it does not prolong a holder's life.
 */
#include "camp/show/figure.h"

#include "camp/scene/hooks.h"
#include "camp/scene/system.h"
#include "core/node/advancer.h"
#include "device/input/di_application.h"
#include "store/io/io.h"

#include <vector>

namespace velmora::camp {
namespace {

// Where the figure stands on the logical screen, and its size against the interface's figure scale.
constexpr double figure_x = 1184;
constexpr double figure_y = 684;
constexpr double figure_scale = 0.4;
constexpr double rest_beyond_repeat = 0.1;

// Longer than the key repeat interval, so a held key moves on before the wait ends: an interval of
// 0.05 gives 0.15 seconds.
double rest_before_showing() {
    const DIApplication* input = DIApplication::get();
    return (input ? input->repeat().interval : key_repeat_t{}.interval) + rest_beyond_repeat;
}

class holder_t final : public advancer::node_t, public pre_shared::enable_pre_shared_from_this<holder_t> {
public:
    holder_t(system_t& scene, std::int32_t race) : scene_(&scene), race_(race), countdown_(rest_before_showing()) {
        scene.advancers().insert(shared_from_this());
    }

    void advance(const inputter::state_t& state) override {
        if (!state.runs) {
            return;
        }
        countdown_ -= state.seconds;
        if (countdown_ > 0) {
            return;
        }
        figure_ =
            camp_hooks().make_figure(*scene_, race_, figure_x, figure_y, scene_->io().scale_factor() * figure_scale);
        // The work is done, so the holder leaves the advancers and the figure is not made a second
        // time.
        scene_->advancers().remove(*this);
    }

    [[nodiscard]] std::int32_t race() const { return race_; }
    [[nodiscard]] const system_t& scene() const { return *scene_; }
    [[nodiscard]] bool shown() const { return figure_ != nullptr; }
    [[nodiscard]] bool pending() const { return countdown_ > 0; }
    void restart_wait() { countdown_ = rest_before_showing(); }

private:
    std::shared_ptr<void> figure_;
    system_t* scene_;
    std::int32_t race_;
    double countdown_;
};

std::vector<std::weak_ptr<holder_t>>& holders() {
    static std::vector<std::weak_ptr<holder_t>> registry;
    return registry;
}

} // namespace

std::shared_ptr<void> show_figure(system_t& scene, std::int32_t race) {
    if (race == 0) {
        return nullptr;
    }
    auto& registry = holders();
    // Dropping the expired entries first is what lets the loop below use lock() without a null
    // check.
    std::erase_if(registry, [](const std::weak_ptr<holder_t>& holder) { return holder.expired(); });
    for (const auto& entry : registry) {
        const auto holder = entry.lock();
        if (holder->race() != race || &holder->scene() != &scene) {
            continue;
        }
        // Asking again during the wait starts it anew; a figure that is already shown is left as
        // it is.
        if (holder->pending()) {
            holder->restart_wait();
        }
        return holder;
    }
    auto holder = pre_shared::make<holder_t>(scene, race);
    registry.push_back(holder);
    return holder;
}

} // namespace velmora::camp
