#pragma once

#include "platform/font/font.h"

#include <memory>

/// The rasteriser for a request, in the current language; null when no font can be loaded. Opening one is slow, so
/// the 32 that were used last are kept. Main thread only.
[[nodiscard]] std::shared_ptr<font::font_t> cached_face(const font::log_font_t& request);
void clear_face_cache();
