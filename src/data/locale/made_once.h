#pragma once

#include "klib/load_once.h"

#include <optional>

namespace INTERNATIONAL {

/// A value that is made on its first use, by whichever thread comes first, and is read without a lock after that.
template <class T>
class made_once_t {
public:
    template <class Make>
    const T& get(Make&& make) {
        once_.ensure([&] { value_.emplace(make()); });
        return value_.value();
    }

    /// Null until the value has been made.
    [[nodiscard]] const T* if_made() const { return once_.done() && value_ ? &*value_ : nullptr; }

    void reset() {
        once_.reset([this] { value_.reset(); });
    }

private:
    velmora::load_once_t once_;
    std::optional<T> value_;
};

} // namespace INTERNATIONAL
