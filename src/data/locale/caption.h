#pragma once

#include "data/locale/localize_info.h"

#include <string_view>

/// A fixed text of the menu bar or of a dialog, which language files do not replace.
struct caption_t {
    std::u16string_view english;
    std::u16string_view japanese;

    /// English serves the languages that have no captions of their own.
    [[nodiscard]] std::u16string_view text() const {
        return GetLocalizeInfo().resource_language == INTERNATIONAL::resource_language_t::japanese ? japanese : english;
    }
};
