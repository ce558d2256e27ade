// The pictures of a story scene: layers, sprites, stand pictures, and what moves them.

#include "bindings/families.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/stage.h"
#include "scenario/entries/stands.h"

#include <cstdint>
#include <string_view>

namespace bindings {
namespace {

using namespace scenario;
using std::int32_t;
using text_t = std::u16string_view;

void bind_makers(script::api_t& api) {
    // Scripts pass alpha before red, green and blue. The four are packed into one colour, and
    // width and height into one size.
    api.bind("_layer", [](text_t image, text_t name, int32_t a, int32_t r, int32_t g, int32_t b, int32_t priority,
                          float width, float height) {
        make_layer(image, name, gfx::argb(a, r, g, b), priority, {width, height});
    });
    api.bind("_capture", make_capture);
    api.bind("_sprite", place_sprite);
    // The four arguments become one value, in the order ShowStandPicture's parameter expects.
    api.bind("_stand", [](text_t file, int32_t position, double fade, int32_t curve) {
        ShowStandPicture({file, position, fade, curve});
    });
    // Alpha is fixed at 0xff, so scripts choose only red, green and blue.
    api.bind("_setbgcolor", [](int32_t r, int32_t g, int32_t b) { set_background_color(gfx::argb(0xff, r, g, b)); });
}

// Commands on entries go straight to the scenario functions, except _effect, whose ten arguments
// are gathered into one value.
void bind_entry_commands(script::api_t& api) {
    api.bind("_clear", clear_command);
    api.bind("_priority", set_entry_priority);
    api.bind("_rename", rename_entry);
    api.bind("_block_thumbnail", set_holds_snapshot);
    api.bind("_trans", set_transition);
    api.bind("_effect", [](int32_t type, double x, double y, int32_t a, int32_t r, int32_t g, int32_t b, text_t text,
                           double seconds, int32_t curve) {
        // The colour goes in as four separate numbers, not packed as for _layer.
        queue_effect({type, x, y, {a, r, g, b}, text, seconds, curve});
    });
}

void bind_patches(script::api_t& api) {
    // x and y travel as one position, here and in the preload below.
    api.bind("_patch", [](text_t image, text_t layer, int32_t x, int32_t y) { patch_layer(image, layer, {x, y}); });
    api.bind("_preload_animepage", [](text_t image, text_t layer, int32_t x, int32_t y) {
        // The result goes back to the script, while _patch returns nothing.
        return preload_pages(image, layer, {x, y});
    });
    api.bind("_apply_animepage", show_anime_page);
    api.bind("_setanime", define_anime);
    api.bind("_playanime", start_anime);
}

} // namespace

void bind_pictures(script::api_t& api) {
    bind_makers(api);
    bind_entry_commands(api);
    bind_patches(api);
}

} // namespace bindings
