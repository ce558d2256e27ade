#pragma once

#include "core/node/advancer.h"
#include "core/node/suicider.h"

#include <memory>

namespace velmora::core {

class core_t;

namespace TAKE_ALONG_HOLDER {

/// Keeps values for as long as the objects that they accompany live.
class holder_i {
public:
    virtual ~holder_i() = default;

    [[nodiscard]] virtual bool empty() const = 0;
    /// Drops entries from the end while the last one's object is gone.
    virtual void prune() = 0;
};

/// Owns a holder, prunes it in every step, and ends once it is empty.
class implement_t final : public advancer::node_t, public suicider::node_t {
public:
    explicit implement_t(std::shared_ptr<holder_i> holder);

    void advance(const inputter::state_t& state) override;
    /// False once it has ended; its holder then takes no more entries.
    [[nodiscard]] bool attached() const { return adopted(); }

private:
    std::shared_ptr<holder_i> holder_;
};

} // namespace TAKE_ALONG_HOLDER

/// The core owns the node. Keep only a weak pointer to it.
std::shared_ptr<TAKE_ALONG_HOLDER::implement_t> make_take_along(core_t& core,
                                                                std::shared_ptr<TAKE_ALONG_HOLDER::holder_i> holder);

} // namespace velmora::core
