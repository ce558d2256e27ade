#pragma once

#include <cstdint>

namespace menu2 {

/// The number of a widget or an appearance. Numbering starts again at 1 whenever none is alive.
class serial_t {
public:
    serial_t() : value_(++last_) { ++living_; }
    serial_t(const serial_t&) = delete;
    serial_t& operator=(const serial_t&) = delete;
    ~serial_t() {
        if (--living_ == 0) {
            last_ = 0;
        }
    }

    [[nodiscard]] std::uint32_t value() const { return value_; }

private:
    static inline std::uint32_t last_ = 0;
    static inline std::uint32_t living_ = 0;

    std::uint32_t value_;
};

} // namespace menu2
