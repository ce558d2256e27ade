/*
 * Steps prune the holder, and the node ends in the step that leaves it empty.
 */
#include "core/scene/take_along.h"

#include "core/scene/core.h"

#include <utility>

namespace velmora::core {

TAKE_ALONG_HOLDER::implement_t::implement_t(std::shared_ptr<holder_i> holder) : holder_(std::move(holder)) {}

void TAKE_ALONG_HOLDER::implement_t::advance(const inputter::state_t& /*state*/) {
    // Pruning comes first so that entries which died since the last step do not keep the node
    // alive.
    holder_->prune();
    if (holder_->empty()) {
        suicide();
    }
}

std::shared_ptr<TAKE_ALONG_HOLDER::implement_t> make_take_along(core_t& core,
                                                                std::shared_ptr<TAKE_ALONG_HOLDER::holder_i> holder) {
    return core.enter(std::make_shared<TAKE_ALONG_HOLDER::implement_t>(std::move(holder)));
}

} // namespace velmora::core
