/*
 * Formats the picked point, its cell and the turn counters as short text lines for debugging. Each
 * line is built in a wide stream of its own and turned into UTF-16 at the end, so the functions
 * share no state. Cells are printed twice: "grid" shows the stored coordinates less two,
 * "internal" the stored ones with their row-by-row index on the floor.
 */
#include "battle/system/debug_lines.h"

#include "battle/system/system.h"

#include <array>
#include <cmath>
#include <sstream>

namespace velmora::battle {

namespace {

// The order carries the meaning: clockwise from north at 0 in steps of 45 degrees, so 2 is east
// and 5 is south-west.
constexpr std::array<const wchar_t*, 8> direction_names{L"North", L"NE", L"East", L"SE",
                                                        L"South", L"SW", L"West", L"NW"};
constexpr float degrees_per_radian = 57.29578f;

// Copies unit by unit, which loses nothing on Windows, where wchar_t is 16 bits wide.
std::u16string widen(const std::wstring& text) {
    return {text.begin(), text.end()};
}

void write_direction(std::wostringstream& out, std::int32_t direction) {
    if (direction == -1) {
        out << L"Unknown";
    } else if (direction >= 0 && direction < 8) {
        out << direction_names[static_cast<std::size_t>(direction)];
    } else {
        out << L"DIR(" << direction << L")";
    }
}

/// y × width + x inside the floor, else -1; the comparisons are unsigned, so negative cells are outside.
std::int64_t cell_index(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) {
    if (static_cast<std::uint32_t>(x) < width && static_cast<std::uint32_t>(y) < height) {
        // Widening y first keeps the product from overflowing 32 bits. On a floor 10 cells wide,
        // cell (3, 2) gives 23.
        return static_cast<std::int64_t>(y) * width + x;
    }
    return -1;
}

template <class T>
void write_less_two(std::wostringstream& out, T value) {
    if constexpr (std::is_floating_point_v<T>) {
        out << (std::isnan(value) ? value : value - 2.0f);
    } else {
        // The no-cell marker is printed unchanged, since two less would no longer be recognisable
        // as the marker.
        out << (value == pick_record_t::no_cell ? value : value - 2);
    }
}

} // namespace

std::u16string direction_name(std::int32_t direction) {
    std::wostringstream out;
    write_direction(out, direction);
    return widen(out.str());
}

std::u16string debug_pointer_line(const pick_record_t& pick) {
    std::wostringstream out;
    out << (pick.captured ? L"On Screen" : pick.on_screen ? L"on screen" : L"OffScreen");
    out << L" world(" << pick.world_x << L"," << pick.world_y << L"," << pick.world_z << L")";
    out << L" screen(" << pick.screen_x << L"," << pick.screen_y << L")";
    return widen(out.str());
}

std::u16string debug_floor_line(const pick_record_t& pick, std::uint32_t width, std::uint32_t height) {
    std::wostringstream out;
    out << L"grid(";
    write_less_two(out, pick.cell_fx);
    out << L",";
    write_less_two(out, pick.cell_fy);
    // Only the index uses rounded cells; a cell_fx of 5.5 prints as 3.5 under grid and as 5.5
    // here.
    out << L") internal(" << pick.cell_fx << L"," << pick.cell_fy << L":"
        << cell_index(round_cell(pick.cell_fx), round_cell(pick.cell_fy), width, height) << L")";
    out << L" offset(" << pick.offset_x << L"," << pick.offset_y << L")";
    out << L" dir(" << pick.angle * degrees_per_radian << L")";
    return widen(out.str());
}

std::u16string debug_cell_line(const pick_record_t& pick, const turn_record_t& turn, std::uint32_t width,
                               std::uint32_t height) {
    std::wostringstream out;
    out << L"grid(";
    write_less_two(out, pick.cell_x);
    out << L",";
    write_less_two(out, pick.cell_y);
    out << L") internal(" << pick.cell_x << L"," << pick.cell_y << L":"
        << cell_index(pick.cell_x, pick.cell_y, width, height) << L")";
    out << L" offset(" << pick.offset_ix << L"," << pick.offset_iy << L")";
    out << L" dir(";
    write_direction(out, pick.direction);
    out << L") turn(" << turn.target_rounds << L":" << turn.target_steps << L":" << turn.turn_number;
    // A base turn of 0 is left out: counters 3, 1 and 12 print "turn(3:1:12)", and with base 5
    // "turn(3:1:12-5)".
    if (turn.base_turn != 0) {
        out << L"-" << turn.base_turn;
    }
    out << L")";
    return widen(out.str());
}

} // namespace velmora::battle
