#pragma once

#include "platform/math/geometry.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dialog {

struct table_t {
    struct column_t {
        std::u16string heading;
        /// In dialog units. The last column takes what is left.
        int width = 0;
    };

    std::vector<column_t> columns;
    std::vector<std::vector<std::u16string>> rows;
};

/// A resizable window that shows a table beside the running game. Without a desktop it is open but unseen.
/// Main thread only.
class table_window_t {
public:
    /// `size` is in dialog units.
    table_window_t(std::u16string_view title, math::extent_t size, table_t table);
    table_window_t(const table_window_t&) = delete;
    table_window_t& operator=(const table_window_t&) = delete;
    ~table_window_t();

    [[nodiscard]] const table_t& table() const { return table_; }
    void set_cell(std::size_t row, std::size_t column, std::u16string text);

    /// The user has closed it.
    [[nodiscard]] bool closed() const;
    [[nodiscard]] bool has_focus() const;

private:
    class view_t;

    table_t table_;
    std::unique_ptr<view_t> view_;
};

} // namespace dialog
