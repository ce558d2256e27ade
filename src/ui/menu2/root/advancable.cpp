/*
 * Keeps a registry of living advancable objects: the base constructor enters each one, the
 * destructor takes it out, and CAdvancables::Advance() passes the elapsed seconds to them.
 */
#include "ui/menu2/root/advancable.h"

#include "ui/menu2/root/container.h"

namespace menu2 {
namespace {

class registry_t final : public CBaseContainer<CAdvancable*, no_operate_t> {
public:
    using CBaseContainer::insert;
    using CBaseContainer::remove;

    void advance(double seconds) {
        for_each(direction_t::front_to_back, [seconds](CAdvancable& object) { object.Advance(seconds); });
    }
};

registry_t& registry() {
    // Built on first use, so even objects constructed before main() can register.
    static registry_t instance;
    return instance;
}

} // namespace

CAdvancable::CAdvancable() {
    registry().insert(this);
}

CAdvancable::~CAdvancable() {
    registry().remove(this);
}

void CAdvancables::Advance(double seconds) {
    registry().advance(seconds);
}

} // namespace menu2
