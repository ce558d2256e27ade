/*
 * Turns a pixel format number into its name and bits per pixel by a linear search of one constant
 * table.
 */
#include "device/d3d/format_names.h"

namespace {

// Packs four characters with the first in the lowest byte, as Direct3D does for its character-code
// formats. "DXT1" is 0x44, 0x58, 0x54, 0x31, which gives 0x31545844. The array of five counts the
// closing null, so a literal of another length does not compile.
constexpr std::uint32_t four_characters(const char (&code)[5]) {
    return static_cast<std::uint32_t>(code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24);
}

struct format_row_t {
    std::uint32_t format;
    std::string_view name;
    int bits;
};

// The first row with a matching number wins, so a number should stand only once. Zero bits marks
// formats without a size per single pixel, such as the block-compressed DXT ones, so callers must
// check for it before working out a buffer size.
constexpr format_row_t formats[] = {
    {20, "R8G8B8", 24},
    {21, "A8R8G8B8", 32},
    {22, "X8R8G8B8", 32},
    {23, "R5G6B5", 16},
    {24, "X1R5G5B5", 16},
    {25, "A1R5G5B5", 16},
    {26, "A4R4G4B4", 16},
    {27, "R3G3B2", 8},
    {28, "A8", 8},
    {29, "A8R3G3B2", 16},
    {30, "X4R4G4B4", 16},
    {31, "A2B10G10R10", 32},
    {32, "A8B8G8R8", 32},
    {33, "X8B8G8R8", 32},
    {34, "G16R16", 32},
    {35, "A2R10G10B10", 32},
    {36, "A16B16G16R16", 64},
    {40, "A8P8", 16},
    {41, "P8", 8},
    {50, "L8", 8},
    {51, "A8L8", 16},
    {52, "A4L4", 8},
    {60, "V8U8", 16},
    {61, "L6V5U5", 16},
    {62, "X8L8V8U8", 32},
    {63, "Q8W8V8U8", 32},
    {64, "V16U16", 32},
    {67, "A2W10V10U10", 32},
    {70, "D16_LOCKABLE", 16},
    {71, "D32", 32},
    {73, "D15S1", 16},
    {75, "D24S8", 32},
    {77, "D24X8", 32},
    {79, "D24X4S4", 32},
    {80, "D16", 16},
    {81, "L16", 16},
    {82, "D32F_LOCKABLE", 32},
    {83, "D24FS8", 32},
    {100, "VERTEXDATA", 0},
    {101, "INDEX16", 16},
    {102, "INDEX32", 32},
    {110, "Q16W16V16U16", 64},
    {111, "R16F", 16},
    {112, "G16R16F", 32},
    {113, "A16B16G16R16F", 64},
    {114, "R32F", 32},
    {115, "G32R32F", 64},
    {116, "A32B32G32R32F", 128},
    {117, "CxV8U8", 16},
    {four_characters("MET1"), "MULTI2_ARGB8", 0},
    {four_characters("DXT1"), "DXT1", 0},
    {four_characters("DXT2"), "DXT2", 0},
    {four_characters("DXT3"), "DXT3", 0},
    {four_characters("DXT4"), "DXT4", 0},
    {four_characters("DXT5"), "DXT5", 0},
    {four_characters("GRGB"), "G8R8_G8B8", 32},
    {four_characters("RGBG"), "R8G8_B8G8", 32},
    {four_characters("YUY2"), "YUY2", 0},
    {four_characters("UYVY"), "UYVY", 0},
};

} // namespace

format_name_t D3DFormatName(std::uint32_t format) {
    for (const format_row_t& row : formats) {
        if (row.format == format) {
            return {row.name, row.bits};
        }
    }
    return {"Unknown", 0};
}
