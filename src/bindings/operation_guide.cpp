/*
 * Lets scripts show the operation guide and ask for the text of an input key. The code's range
 * decides whether that text comes from the key configuration or from the guide.
 */
#include "bindings/families.h"
#include "interface/hud/key_texts.h"
#include "interface/hud/manual.h"
#include "store/keys/key_config.h"

#include <string>

namespace bindings {
namespace {

// Guide ids are counted in scripts from 1000 (then id = code - 685) and from 2000 (id = code - 1685), so that both
// 1000 and 2000 name the header row.
constexpr std::int32_t first_guide_code = 1000;
constexpr std::int32_t second_guide_code = 2000;
constexpr std::int32_t first_guide_offset = 685;
constexpr std::int32_t second_guide_offset = 1685;

std::u16string input_key_text(std::int32_t code, std::int32_t kind, bool flag3, bool flag4) {
    using velmora::Interface::guide_kind::keyboard;
    using velmora::Interface::guide_kind::pad;
    if (code < first_guide_code) {
        // Codes below 1000 are looked up as bindings. A kind that is neither keyboard nor pad asks
        // for both sides.
        const velmora::data::side_t side = kind == keyboard ? velmora::data::side_t::keyboard
                                           : kind == pad    ? velmora::data::side_t::pad
                                                            : velmora::data::side_t::both;
        return velmora::data::KEYCFG::instance().binding_name(side, code);
    }
    if (code < second_guide_code) {
        // Code 1005 becomes id 320. Both flags matter only in this range.
        return velmora::Interface::input_key_text(code - first_guide_offset, kind, flag3 ? 0 : 2, flag4);
    }
    // Code 2005 also becomes id 320, but the last two arguments are fixed at 2 and false.
    return velmora::Interface::input_key_text(code - second_guide_offset, kind, 2, false);
}

} // namespace

void bind_operation_guide(script::api_t& api) {
    api.bind("_BTL_SetOperationGuide", [](bool show, float vertical, double fade_seconds) {
        velmora::Interface::set_operation_guide(show, vertical, fade_seconds);
    });
    api.bind("_BTL_GetInputKeyText", input_key_text);
}

} // namespace bindings
