/*
 * Owns the two program-wide override lists, each created when its accessor is first called, and
 * shared by all callers.
 */
#include "device/input/key_overrides.h"

namespace velmora::input_info {

key_override_list_t<four_keys_t>& four_way_overrides() {
    static key_override_list_t<four_keys_t> list;
    return list;
}

key_override_list_t<four_keys_t>& diagonal_overrides() {
    static key_override_list_t<four_keys_t> list;
    return list;
}

} // namespace velmora::input_info
