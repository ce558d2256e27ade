#pragma once

#include "platform/os/machine.h"

#include <string>

/// The processor's own name, tidied; for one too old to have a name, one made up from its numbers.
[[nodiscard]] std::string processor_name(const os::processor_id_t& id);
/// The notable instruction sets, each followed by a blank.
[[nodiscard]] std::string processor_features(const os::processor_id_t& id);
/// "Type:.. Family:.. Model:.. Stepping:..".
[[nodiscard]] std::string processor_signature(const os::processor_id_t& id);
