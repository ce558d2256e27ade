#pragma once

#include "battle/ai/use_time.h"

namespace velmora::battle::logic {
struct defeat_request_t;
}

/// How a use settles the units that its effects marked for removal.
namespace velmora::battle {

/// Writes the removal kind of a marked unit and registers its defeat once per use; false when it was not marked.
/// `registry` is the use's own; `handlers` run by the unit's kind.
bool settle_use_defeat(const logic::defeat_request_t& request, ai::defeat_registry_t& registry,
                       const ai::defeat_handlers_t& handlers);

/// Lets the last use's defeated units go: a battle that ends keeps none of its units alive past its tables.
void forget_use_defeats();

/// Connects what skill resolution asks of the battle for its defeats.
void connect_use_defeats();

} // namespace velmora::battle
