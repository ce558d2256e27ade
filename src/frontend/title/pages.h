#pragma once

#include "platform/os/byte_io.h"

#include <array>
#include <cstdint>

namespace frontend {

/// The title's modes, such as its galleries, and the page that each is on. Pages count from 1; -1 is none.
class title_pages_t {
public:
    static constexpr std::int32_t none = -1;
    static constexpr std::int32_t mode_count = 256;

    /// Takes an int32 for each mode, its last page, and leaves the current mode.
    void read_maxima(os::byte_view_t bytes);

    [[nodiscard]] std::int32_t mode() const { return mode_; }
    /// One beyond the last is logged and refused.
    void set_mode(std::int32_t mode);

    // Of the current mode. While that is negative there is no page, and nothing can be set.
    [[nodiscard]] std::int32_t page() const;
    void set_page(std::int32_t page);
    void set_maximum(std::int32_t maximum);
    /// Goes round at both ends.
    void StepTitlePage(std::int32_t step);

    /// Whether an item with this page field belongs on the current page.
    [[nodiscard]] bool shows(std::int32_t item_page) const;

private:
    struct mode_t {
        std::int32_t maximum = none;
        std::int32_t page = none;
    };

    [[nodiscard]] mode_t* current();

    std::int32_t mode_ = none;
    std::array<mode_t, mode_count> modes_{};
};

} // namespace frontend
