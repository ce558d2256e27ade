#pragma once

#include "frontend/canvas.h"
#include "frontend/title/records.h"
#include "platform/math/vector.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace frontend {

/// The items on the title, and the cursor among them. The items given out last until the list next changes.
class title_object_t {
public:
    /// Loads its pictures. A locked item is shown, but cannot be chosen.
    void add(title_item_t item, bool locked);
    /// The items that are added between the two replace the others, unless there are none.
    void begin_adding() { count_mark_ = items_.size(); }
    void end_adding();

    /// The button under the cursor, or null.
    [[nodiscard]] const title_item_t* current() const;
    /// In pixels of the screen.
    [[nodiscard]] math::rectf_t current_area() const;
    [[nodiscard]] const title_item_t* button_with_id(std::int32_t id) const;
    [[nodiscard]] const title_item_t* cancel_button() const;
    [[nodiscard]] const title_item_t* button_at(math::point_t pointer) const;

    // True when the cursor has moved.
    bool move_cursor_to(const title_item_t& button);
    /// To the nearest button that way, or round to the farthest one the other way.
    bool move_cursor(math::vec2_t direction);

    /// Clears the screen first.
    void DrawTitle() const;

    bool exit_requested = false;
    /// The button on which the mouse went down, or null.
    const title_item_t* pressed = nullptr;

private:
    struct placed_item_t {
        title_item_t item;
        bool locked;
        math::rectf_t area{};
        texture_ptr picture{};
        texture_ptr hover_picture{};
        std::optional<pen_t> pen{};

        [[nodiscard]] bool usable() const { return item.has(title_item_t::button) && !locked; }
        void draw(bool hovered) const;
    };

    template <class Predicate>
    [[nodiscard]] const title_item_t* find_button(Predicate predicate) const;
    void BuildTitleCursorMap(const title_item_t* before);

    std::vector<placed_item_t> items_;
    std::size_t count_mark_ = 0;
    std::optional<std::size_t> cursor_;
};

} // namespace frontend
