#pragma once

/// The typed debug words tied to the rules that carry them out.
namespace velmora::battle {

/// "win" on a floor without a usable exit defeats every enemy on the stage. Once at start-up.
void connect_debug_word_links();

} // namespace velmora::battle
