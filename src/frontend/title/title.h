#pragma once

#include "frontend/title/gallery.h"
#include "frontend/title/pages.h"
#include "frontend/title/title_object.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a title script does to the title. Names are those of data files. docs/front-end.md is the tour.
namespace frontend {

/// Lasts for the whole run, so that stories can mark the gallery.
struct title_state_t {
    gallery_t gallery;
    title_pages_t pages;
    std::vector<std::u16string> balloons;
    /// From InitTitleObject() on.
    std::optional<title_object_t> object;
    /// The entry of the last OpenMeMenu().
    std::int32_t chosen_visual = -1;
    /// What is held now is ignored until it has been let go.
    bool input_lock = false;
};

[[nodiscard]] title_state_t& title_state();

/// Ends the title process, and starts from no items.
void InitTitleObject();

bool LoadBalloon(std::u16string_view name);
bool LoadPage(std::u16string_view name);
/// Adds the layout's items for the current page. The file of contents may be missing, and its name empty.
bool AddItem(std::u16string_view layout, std::u16string_view contents);

/// Makes the layer "title" from the title as it is now.
void CaptureTitle();

/// Calls the script "title_cg" for a gallery entry.
void CallVisual(std::int32_t entry);
/// Offers the entry's parts. "Result" is -1 until one is chosen, and then its index.
void OpenMeMenu(std::int32_t entry, const std::array<std::u16string, gallery_t::most_parts>& texts);
/// Calls the label of the script that is named like this part of the chosen visual.
void MeCall(std::int32_t part, std::u16string_view script);

} // namespace frontend
