#include "core/node/pre_shared.h"

#include <functional>

namespace velmora::pre_shared::detail {
namespace {

thread_local const construction_t* innermost = nullptr;

} // namespace

construction_t::construction_t(std::weak_ptr<void> owner, std::span<const std::byte> memory)
    : owner_(std::move(owner)), memory_(memory), outer_(std::exchange(innermost, this)) {}

construction_t::~construction_t() {
    innermost = outer_;
}

std::weak_ptr<void> construction_t::owner_of(const void* part) {
    const std::less<const void*> below;
    if (!innermost || below(part, innermost->memory_.data()) ||
        !below(part, innermost->memory_.data() + innermost->memory_.size())) {
        throw std::bad_weak_ptr();
    }
    return innermost->owner_;
}

} // namespace velmora::pre_shared::detail
