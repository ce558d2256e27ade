/*
 * Times the grid menu while it scrolls, once as a single long list and once as many rows side by
 * side. `with_device` mounts the pictures, sets up the device and runs one of the two builders;
 * the builder fills a menu and passes it to `run_frames`, which sends one scroll input per frame.
 * Filling the menu happens before the timed loop, so only input, update and drawing are measured.
 */
#include "device/d3d/app.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/os/format.h"
#include "ui/menu2/grid/menu.h"
#include "ui/menu2/root/widgets.h"

#include <memory>

namespace {

using namespace bench;

// Both benchmarks need more entries than this, or the place they restart from would be negative.
constexpr int cells_scrolled = 50;

/// One frame of the widget root with the menu in it, after one input.
void run_frames(benchmark::State& state, menu2::CMenu2& menu, menu2::Input_ID step, menu2::GridT restart) {
    menu2::CWidgets& root = menu2::CWidgets::Instance();
    int frame = 0;
    measure(state, [&] {
        // Of 100 lines the list restarts at 49, and fifty steps of one take it to 99, the last.
        // The next frame goes back before it could run past the end. The untimed first frame of
        // `measure` is counted as well.
        if (frame++ % cells_scrolled == 0) {
            menu.SetCursor(restart);
        }
        menu.ExecuteInput({.id = step});
        // A fixed step instead of real time, so that the work of a frame does not depend on how
        // fast the machine is.
        root.Update(1.0 / 60);
        D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000);
        root.Draw();
        root.AdvanceFrame();
        D3D_Device().finish();
    });
}

/// A list of so many lines, twenty of them in view, which scrolls by one in every frame.
void run_list(benchmark::State& state) {
    const auto lines = static_cast<int>(state.range(0));
    const auto menu = std::make_shared<menu2::CMenu2>(math::vec2_t{400, 100}, math::vec2_t{480, 480});
    for (int line = 0; line < lines; ++line) {
        menu->AppendItem({0, os::format(u"Potion of strength %05d", line)});
    }
    run_frames(state, *menu, menu2::Input_ID::ScrollDown, {0, lines - cells_scrolled - 1});
}

/// So many rows of twenty lines side by side, four of them in view, which scroll by one in every frame.
void run_rows(benchmark::State& state) {
    constexpr int lines = 20;
    const auto rows = static_cast<int>(state.range(0));
    const auto menu = std::make_shared<menu2::CMenu2>(math::vec2_t{400, 100}, math::vec2_t{480, 480});
    // At 120 for each row, the menu's width of 480 holds the four in view.
    menu->SetPitch({120, 0});
    menu->SetRowCount(static_cast<std::uint32_t>(rows));
    // Filled from the last row to the first, which leaves row 0 as the edit row. With 10000 rows
    // this appends 200000 items.
    for (int row = rows - 1; row >= 0; --row) {
        menu->SetEditRow(row);
        for (int line = 0; line < lines; ++line) {
            menu->AppendItem({0, os::format(u"Shelf %05d, %02d", row, line)});
        }
    }
    run_frames(state, *menu, menu2::Input_ID::ScrollRight, {rows - cells_scrolled - 1, 0});
}

template <void (*Run)(benchmark::State&)>
void with_device(benchmark::State& state) {
    const os::bytes_t art = gfx::encode_image(gradient({16, 16}), gfx::picture_kind_t::png);
    // One picture serves under all six names. The archive is declared first and so is unmounted
    // last, after the widgets are reset and the device released.
    const mounted_archive_t archive({{u"bmp\\frame0.png", art},
                                     {u"bmp\\frame1.png", art},
                                     {u"bmp\\frame2.png", art},
                                     {u"bmp\\frame3.png", art},
                                     {u"bmp\\frame4.png", art},
                                     {u"bmp\\frame5.png", art}});
    const gfx::present_parameters_t parameters{.back_buffer_size = screen};
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), parameters, D3DDEVTYPE_HAL))) {
        Run(state);
    }
    menu2::CWidgets::Instance().Reset();
    D3DApp::Release();
}

// The benchmark is reported under its function's name, so a plain function wraps the template.
void grid_menu(benchmark::State& state) {
    with_device<run_list>(state);
}

void grid_menu_rows(benchmark::State& state) {
    with_device<run_rows>(state);
}

BENCHMARK(grid_menu)->Arg(100)->Arg(10000)->Apply(as_frames);
BENCHMARK(grid_menu_rows)->Arg(100)->Arg(10000)->Apply(as_frames);

} // namespace
