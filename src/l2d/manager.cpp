/*
 * Keeps the single clock that drives the living L2DModel objects, passing each step to them
 * through their live list, and converts screen points to view coordinates.
 */
#include "l2d/manager.h"

#include "foundation/util/live_list.h"
#include "l2d/model.h"
#include "settings/screen.h"

#include <optional>
#include <utility>

namespace {

constexpr double shortest_step = 0.002;
constexpr double settling_time = 1;

std::optional<L2DManager> instance;

void update_models(double seconds) {
    live_list_t<L2DModel>::instance().for_each([seconds](L2DModel& model) { model.Update(seconds); });
}

} // namespace

void L2DManager::StartUp() {
    instance = L2DManager();
}

void L2DManager::ShutDown() {
    instance.reset();
}

L2DManager* L2DManager::GetInstance() {
    return instance ? &*instance : nullptr;
}

void L2DManager::Update(double seconds) {
    if (const double step = seconds * speed; step > 0) {
        accumulated_ += step;
    }
    // The whole sum is handed on, not just the threshold: two steps of 0.0015 give one update of
    // 0.003.
    if (accumulated_ >= shortest_step) {
        update_models(std::exchange(accumulated_, 0));
    }
}

void L2DManager::Settle() {
    update_models(std::exchange(accumulated_, 0) + settling_time);
}

math::vec2_t L2DManager::ScreenToView(math::vec2_t point) {
    const auto view = math::rectf_t::from(settings::screen().view);
    // Both axes are divided by half the height, which keeps them to one scale. Screen y grows
    // downward, hence the sign change.
    const math::vec2_t offset = (point - view.center()) / (view.height() / 2);
    return {offset.x, -offset.y};
}
