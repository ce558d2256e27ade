#pragma once

namespace velmora::camp {

/// Gives the camp scene its viewers, the balloon's cover, the caption band and the companions' power lists.
void connect_camp_viewers();

} // namespace velmora::camp
