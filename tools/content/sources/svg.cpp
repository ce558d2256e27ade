/*
 * Renders an SVG document to PNG bytes with librsvg and cairo. The document's stated size gives
 * both the surface and the box to draw into, and the finished surface is streamed into a byte
 * vector. Objects from the C libraries are held by owned, so they are released on exceptions too.
 */
#include "content/sources/svg.h"

#include "platform/math/convert.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace content {
namespace {

template <class T, class Release>
std::unique_ptr<T, Release> owned(T* object, Release release) {
    return {object, release};
}

// The message is copied into the exception before the GError is freed at the end of the statement.
[[noreturn]] void fail(GError* error) {
    throw std::runtime_error(owned(error, g_error_free)->message);
}

os::bytes_t png_of(cairo_surface_t* surface) {
    os::bytes_t png;
    const auto append = [](void* target, const unsigned char* data, unsigned size) {
        auto& bytes = *static_cast<os::bytes_t*>(target);
        bytes.insert(bytes.end(), data, data + size);
        return CAIRO_STATUS_SUCCESS;
    };
    if (const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append, &png)) {
        throw std::runtime_error(cairo_status_to_string(status));
    }
    return png;
}

} // namespace

os::bytes_t render_svg(std::string_view document) {
    GError* error = nullptr;
    const auto* const data = reinterpret_cast<const guint8*>(document.data());
    const auto svg = owned(rsvg_handle_new_from_data(data, document.size(), &error), g_object_unref);
    if (!svg) {
        fail(error);
    }
    RsvgRectangle box{};
    if (!rsvg_handle_get_intrinsic_size_in_pixels(svg.get(), &box.width, &box.height)) {
        throw std::runtime_error("the picture states no width and height");
    }
    const auto surface =
        owned(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, math::to_int(box.width), math::to_int(box.height)),
              cairo_surface_destroy);
    // The drawing context is a temporary that is released when this condition has been evaluated,
    // before the surface is read back.
    if (!rsvg_handle_render_document(svg.get(), owned(cairo_create(surface.get()), cairo_destroy).get(), &box,
                                     &error)) {
        fail(error);
    }
    return png_of(surface.get());
}

} // namespace content
