#include "device/d3d/app.h"
#include "foundation/files/file_kinds.h"
#include "frames.h"
#include "mounted_archive.h"
#include "platform/os/format.h"
#include "ui/frame_menu/menu.h"

namespace {

using namespace bench;

constexpr int rows_in_view = 20;
constexpr int rows_scrolled = 50;
constexpr int row_height = 30;

/// A frame menu of so many rows, twenty of them in view, whose cursor goes down one row in every frame near the end
/// of the list, so that the view scrolls past all the rows above it.
void run_frame_menu(benchmark::State& state) {
    const auto rows = static_cast<int>(state.range(0));
    const auto menu = CMenu::Create();
    menu->Open(std::nullopt, row_height, {});
    for (int row = 0; row < rows; ++row) {
        menu->AddTextItem({.text = os::format(u"Scroll of returning %05d", row)});
    }
    menu->SetSize(std::nullopt, rows_in_view * row_height);
    menu->Activate();
    int frame = 0;
    measure(state, [&] {
        if (frame++ % rows_scrolled == 0) {
            menu->MoveCursor(rows - rows_scrolled - 1 - menu->current());
        }
        menu->MoveCursor(1);
        CMenu::UpdateAll(1.0 / 60);
        D3D_Device().clear(D3DCLEAR_TARGET, 0xff000000);
        CMenu::DrawAll();
        D3D_Device().finish();
    });
}

void frame_menu(benchmark::State& state) {
    const os::bytes_t art = gfx::encode_image(gradient({16, 16}), gfx::picture_kind_t::png);
    const mounted_archive_t archive({{u"bmp\\frame0.png", art},
                                     {u"bmp\\frame1.png", art},
                                     {u"bmp\\frame2.png", art},
                                     {u"bmp\\frame3.png", art},
                                     {u"bmp\\frame4.png", art}});
    const gfx::present_parameters_t parameters{.back_buffer_size = screen};
    if (SUCCEEDED(D3DApp::CreateDirect3D().SetDevice(open_window(state), parameters, D3DDEVTYPE_HAL))) {
        CMenu::SetDefaultFrame(CreateFileName(FILE_KIND::image, u"frame.png"));
        run_frame_menu(state);
    }
    CMenu::ReleaseAll();
    D3DApp::Release();
}

BENCHMARK(frame_menu)->Arg(100)->Arg(10000)->Apply(as_frames);

} // namespace
