#pragma once

#include "platform/graphics/color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velmora::puppet {

/// Counts the changes of a list. It starts at 0 and skips 0 when it wraps, so that 0 means "never changed".
class change_counter_t {
public:
    void bump() {
        if (++count_ == 0) {
            count_ = 1;
        }
    }
    [[nodiscard]] std::uint32_t count() const { return count_; }
    /// For a copy that must read as changed.
    void set(std::uint32_t count) { count_ = count; }

private:
    std::uint32_t count_ = 0;
};

/// Shared values registered with a body. A value counts while anyone holds it; the list holds it only weakly.
template <class T>
class factor_list_t {
public:
    using value_type = T;

    /// Registers a new value and gives the only owning reference to it.
    [[nodiscard]] std::shared_ptr<T> add(const T& value) {
        auto factor = std::make_shared<T>(value);
        add_shared(factor);
        return factor;
    }
    /// Registers a value that others own.
    void add_shared(const std::shared_ptr<T>& factor) {
        prune_back();
        entries_.push_back(factor);
        counter_.bump();
    }
    /// Takes the other list's entries in place of its own.
    void copy_from(const factor_list_t& other) {
        entries_ = other.entries_;
        counter_.bump();
    }

    /// The live values, oldest first.
    [[nodiscard]] std::vector<std::shared_ptr<T>> live() const {
        std::vector<std::shared_ptr<T>> values;
        for (const auto& entry : entries_) {
            if (auto value = entry.lock()) {
                values.push_back(std::move(value));
            }
        }
        return values;
    }
    [[nodiscard]] std::uint32_t stamp() const { return counter_.count(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

private:
    void prune_back() {
        while (!entries_.empty() && entries_.back().expired()) {
            entries_.pop_back();
        }
    }

    std::vector<std::weak_ptr<T>> entries_;
    change_counter_t counter_;
};

using color_factor_t = gfx::color_value_t;

/// The three look lists and the inverted-colour tokens of a body, and what they come to.
struct look_lists_t {
    factor_list_t<color_factor_t> colors;
    /// Brightness factors.
    factor_list_t<float> values;
    factor_list_t<double> alphas;
    factor_list_t<bool> inverts;

    /// The product of the live colour factors; white without any.
    [[nodiscard]] color_factor_t color() const;
    [[nodiscard]] float value() const;
    /// The product of the live alpha factors; 1 without any.
    [[nodiscard]] double opacity() const;
    /// What the newest live token holds; false without any.
    [[nodiscard]] bool inverted() const;
};

} // namespace velmora::puppet
