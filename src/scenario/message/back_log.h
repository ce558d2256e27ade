#pragma once

#include "platform/math/geometry.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace scenario {

/// The pages that the reader has seen, and the window that shows them.
class CBackLog {
public:
    /// Writes one entry straight into the log.
    void Record(std::u16string_view message, std::u16string_view name = {}, std::u16string_view voice = {},
                std::u16string_view face = {});
    /// Appends the page being built, unless recording is off, and starts a new one.
    void Commit();
    [[nodiscard]] std::size_t Count() const;
    void Dump() const;

    [[nodiscard]] bool IsOpen() const;
    void Close();
    /// The frame's input step. While the window is open, it makes `seconds` as good as 0.
    void Update(std::optional<math::point_t> pointer, double& seconds, bool& handled);
};

[[nodiscard]] CBackLog& msgwin_state();

} // namespace scenario
