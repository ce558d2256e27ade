#pragma once

#include "drive/drive.h"
#include "foundation/support/log_capture.h"

#include <string>
#include <string_view>

namespace test {

/// Start-script Lua that opens the battle as the script does, with the typed debug words on.
inline constexpr std::string_view typed_words_on = R"(
local plain_initialize = _BTL_Initialize
function _BTL_Initialize(debug)
    return plain_initialize(true)
end
)";

/// Types the word with the Application key held, as a debug word is typed, and gives what the log took in meanwhile.
inline std::string type_with_key(drive_t& game, log_capture_t& log, std::string_view word) {
    static_cast<void>(log.take());
    game.hold("Application");
    game.type(word);
    game.frames(3);
    game.release("Application");
    game.frames(10);
    return log.take();
}

} // namespace test
