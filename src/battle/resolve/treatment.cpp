/*
 * Keeps a stack of treatment contexts that say how units out of play are to be handled. Callers
 * own a context through the shared_ptr they get, while the stack holds weak pointers, so a context
 * ends when its last holder lets go. current_treatment returns the topmost one still held.
 */
#include "battle/resolve/treatment.h"

#include <vector>

namespace velmora::battle::logic {

namespace {

// Released contexts stay until an operation that reaches them from the top drops them.
std::vector<std::weak_ptr<treatment_t>>& stack() {
    static std::vector<std::weak_ptr<treatment_t>> contexts;
    return contexts;
}

std::shared_ptr<treatment_t> push(IS_MEDDLING_UNIT::TREATMENT treatment, std::deque<grid_no_t> cells) {
    auto context = std::make_shared<treatment_t>(treatment_t{treatment, std::move(cells)});
    stack().push_back(context);
    return context;
}

} // namespace

std::shared_ptr<treatment_t> treatment_path() {
    auto& contexts = stack();
    while (!contexts.empty()) {
        if (auto top = contexts.back().lock()) {
            // A live like_others on top is shared instead of stacked again. Under any other live
            // top a new context is pushed.
            if (top->treatment == IS_MEDDLING_UNIT::TREATMENT::like_others) {
                return top;
            }
            break;
        }
        contexts.pop_back();
    }
    return push(IS_MEDDLING_UNIT::TREATMENT::like_others, {});
}

std::shared_ptr<treatment_t> treatment_path_of(const std::deque<grid_no_t>& cells) {
    auto& contexts = stack();
    while (!contexts.empty() && contexts.back().expired()) {
        contexts.pop_back();
    }
    return push(IS_MEDDLING_UNIT::TREATMENT::on_cells, cells);
}

std::shared_ptr<const treatment_t> current_treatment() {
    // The default treatment, returned when no context is live.
    static const auto outside = std::make_shared<const treatment_t>();
    auto& contexts = stack();
    while (!contexts.empty()) {
        if (auto top = contexts.back().lock()) {
            return top;
        }
        contexts.pop_back();
    }
    return outside;
}

} // namespace velmora::battle::logic
