#include "foundation/strings/counted_string.h"

void make_upper(velmora::u8string_t& string) {
    std::u8string upper = string.str();
    for (char8_t& c : upper) {
        if (c >= u8'a' && c <= u8'z') {
            c -= u8'a' - u8'A';
        }
    }
    string = upper;
}
