#pragma once

#include <cstdint>
#include <string_view>

// Characters in front of the background: pictures of the folder "stand", or layered-2D models.
//
// A stand's entry is named after its file, and is known again only if that begins with "s_". What happens depends on
// the file and the stage position, which is 2 to 10, or 1 for "where it is":
//  - a new character fades in, at position 3 if none is given;
//  - one who is there slides to another position;
//  - another pose of one who is there, with position 1, cross-fades;
//  - an empty file fades out whoever is at the position, or with position 1 everyone.
// A file that does not exist is looked for with "l" added in the left half of the screen, else with "r".
namespace scenario {

struct stand_request_t {
    std::u16string_view file;
    std::int32_t position = 1;
    /// In seconds; negative for the usual time. There is none while skipping, or when the player wants no effects.
    double fade = -1;
    /// Of a slide.
    std::int32_t curve = 0;
};

// The file becomes the last entry name. A position that does not exist is logged, and changes nothing.
void ShowStandPicture(const stand_request_t& request);
void ShowStandModel(const stand_request_t& request);

} // namespace scenario
