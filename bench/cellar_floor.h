#pragma once

#include "drive/drive.h"

#include <memory>

namespace bench {

/// The whole game in this process, played from the title onto the sample's first cellar floor, where Mira, her
/// companion and the rats stand. It is made on first use and kept until reset.
std::unique_ptr<drive_t>& cellar_floor();

} // namespace bench
