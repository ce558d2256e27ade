/*
 * Owns the drawing device through a single D3DApp and mirrors what is set on it. CreateDirect3D()
 * makes the holder and SetDevice() then the device; the D3D_ setters come after that, as they
 * reach the device through D3D_Device(). They write camera, matrices and viewport to kept as well
 * as to the device. view_data is worked out from kept on request only, so it is as old as the last
 * D3D_UpdateViewData().
 */
#include "device/d3d/app.h"

#include "device/d3d/errors.h"
#include "device/d3d/format_names.h"
#include "device/d3d/texture.h"
#include "foundation/system/byte_size.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/graphics/format.h"
#include "platform/window/displays.h"
#include "settings/settings.h"

#include <stdexcept>

namespace {

constexpr int desktop_bits = 32;

const char* device_type_name(D3DDEVTYPE type) {
    switch (type) {
    case D3DDEVTYPE_HAL: return "HAL";
    case D3DDEVTYPE_REF: return "REF";
    case D3DDEVTYPE_NULLREF: return "NULLREF";
    }
    return "Unknown";
}

/// By the device's name of the format, and OpenGL's of what holds it.
void log_surface(std::string_view format, const gfx::surface_t& surface) {
    // An empty surface logs nothing. The format has to take width, height and two names, in this
    // order.
    if (surface) {
        DebugPrint(format, surface.size().width, surface.size().height, D3DFormatName(surface.format()).name,
                   gfx::storage_name(surface.format()));
    }
}

/// Vertex shaders from 1.2 on, on hardware that transforms and lights, run on the card.
const char* vertex_processing(const gfx::capabilities_t& capabilities) {
    // The low two bytes are the major and minor version, 1.2, below Direct3D's mark for vertex
    // shaders. Versions with the same mark can thus be compared as plain numbers.
    constexpr std::uint32_t hardware_vertex_shader = 0xfffe0102;
    const bool hardware = (capabilities.device_caps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0 &&
                          capabilities.vertex_shader_version >= hardware_vertex_shader;
    return hardware ? "Hardware vp" : "Software vp";
}

void log_shader_version(std::string_view format, std::uint32_t version) {
    // The major version is in the second byte and the minor in the lowest: 0xfffe0300 logs as 3.0.
    DebugPrint(format, version >> 8 & 0xff, version & 0xff);
}

} // namespace

std::unique_ptr<D3DApp>& D3DApp::holder() {
    // Never destroyed: at exit the graphics driver may be gone before a static would be.
    static auto& app = *new std::unique_ptr<D3DApp>;
    return app;
}

D3DApp* D3DApp::instance() {
    return holder().get();
}

D3DApp& D3DApp::CreateDirect3D() {
    // Resetting the pointer alone would drop the old holder but not shut down the fonts, models
    // and caches that go with its device.
    Release();
    // The constructor is private, so std::make_unique could not call it.
    holder().reset(new D3DApp);
    return *holder();
}

void D3DApp::GetCaps(std::int32_t adapter, D3DDEVTYPE device_type) {
    adapter_ = adapter;
    device_type_ = device_type;
}

gfx::capabilities_t D3DApp::capabilities() const {
    return device_ ? device_->capabilities() : gfx::capabilities_t{};
}

const gfx::present_parameters_t& D3DApp::present_parameters() const {
    // A live device's own parameters go before the held ones, which serve only while there is no
    // device.
    return device_ ? device_->present_parameters() : parameters_;
}

HRESULT D3DApp::SetDevice(std::shared_ptr<window::gl_surface_t> window,
                          const std::optional<gfx::present_parameters_t>& parameters, D3DDEVTYPE device_type) {
    // Must run while the old device still lives: without new parameters, present_parameters()
    // reads the mode from that device.
    parameters_ = parameters.value_or(present_parameters());
    // The old device is destroyed before the new one is made, so the two never exist together. If
    // creation fails, the holder stays without a device and D3D_HasDevice() is false.
    device_ = nullptr;
    GetCaps(settings::display().adapter, device_type);

    auto created = gfx::device_t::create(std::move(window), parameters_);
    if (FAILED(created.result)) {
        return log_operation_error("D3DApp::SetDevice", created.result);
    }
    // Has to be stored before the calls below, which all reach the device through the holder.
    device_ = std::move(created.object);

    log_driver();
    D3D_SetBaseStates();
    // Sets the whole back buffer and brings kept.viewport in line with the new device. The kept
    // matrices are neither changed nor sent to it here.
    D3D_SetViewport({0, 0, parameters_.back_buffer_size.width, parameters_.back_buffer_size.height});
    LogDisplayMode();
    return S_OK;
}

void D3D_SetBaseStates() {
    // By Direct3D's default, stage 0 takes the texture's alpha alone. Modulating multiplies it by
    // the vertex alpha: a texel of 0.5 on a vertex of 0.5 is drawn with 0.25.
    D3D_Device().set_texture_stage_state(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
}

void D3DApp::log_driver() const {
    // Reads the device unchecked, so this may run only once SetDevice() has stored one.
    const gfx::adapter_identifier_t identifier = device_->adapter();
    const auto& version = identifier.driver_version;
    DebugPrint("Display Driver Name: %s", identifier.description);
    DebugPrint("Driver File Name: %s", identifier.driver);
    DebugPrint("Driver Version: %d.%02d.%02d.%04d", version[0], version[1], version[2], version[3]);
    // A driver that draws on the processor does the vertices there too, whatever the device was asked to be.
    DebugPrint("Device Type: %s", identifier.software ? "SW" : device_type_name(device_type_));
    DebugPrint("Behavior: %s", identifier.software ? "Software vp" : vertex_processing(capabilities()));
    log_shader_version("Pixel Shader: %d.%d", capabilities().pixel_shader_version);
    log_shader_version("Vertex Shader: %d.%d", capabilities().vertex_shader_version);
    DebugPrint("Backend: OpenGL");

    const window::display_mode_t desktop = window::desktop_mode(adapter_);
    // A refresh rate of 0 selects the format without the Hz part.
    DebugPrint(desktop.refresh_rate != 0 ? "Desktop: %dx%dx%d(%dHz)" : "Desktop: %dx%dx%d", desktop.size.width,
               desktop.size.height, desktop_bits, desktop.refresh_rate);
}

void D3DApp::LogDisplayMode() const {
    if (!device_) {
        return;
    }
    const gfx::present_parameters_t& mode = present_parameters();
    const window::display_mode_t desktop = window::desktop_mode(adapter_);
    // A window logs the size and depth of its back buffer, but the refresh rate of the desktop,
    // which it shares.
    if (mode.windowed) {
        DebugPrint("\r\nChanged windowed mode: %dx%dx%d:%dHz", mode.back_buffer_size.width,
                   mode.back_buffer_size.height, D3DFormatName(mode.back_buffer_format).bits, desktop.refresh_rate);
    } else {
        // Full screen covers the desktop as it is, and the picture is scaled to it: the screen keeps its mode.
        DebugPrint("\r\nChanged fullscreen mode: %dx%dx%d:%dHz", desktop.size.width, desktop.size.height, desktop_bits,
                   desktop.refresh_rate);
    }
    log_surface("Back Buffer:  %dx%d(%s in OpenGL %s)", device_->render_target());
    // Only a depth buffer that was asked for along with the device is logged.
    if (mode.auto_depth_stencil) {
        log_surface("Depth Buffer: %dx%d(%s in OpenGL %s)", device_->depth_stencil());
    }
}

bool D3D_HasDevice() {
    // The second test matters between CreateDirect3D() and SetDevice(), and after a SetDevice()
    // that failed: the holder exists then, but the device does not.
    return D3DApp::instance() && D3DApp::instance()->device();
}

D3DApp& D3D_App() {
    if (!D3DApp::instance()) {
        throw std::logic_error("the device holder does not exist");
    }
    return *D3DApp::instance();
}

gfx::device_t& D3D_Device() {
    // D3D_App() throws first if the holder is missing, so the two messages tell the two states
    // apart.
    gfx::device_t* device = D3D_App().device();
    if (!device) {
        throw std::logic_error("there is no drawing device");
    }
    return *device;
}

HRESULT D3D_SetRenderTarget(const D3DTexture* texture) {
    // Without a device this returns a failure, unlike the setters below, which throw.
    if (!D3D_HasDevice()) {
        return E_FAIL;
    }
    gfx::device_t& device = D3D_Device();
    const HRESULT result = device.set_render_target(texture ? texture->surface() : device.back_buffer());
    // Changing the target changes the device's viewport too, so the kept one is read back,
    // whatever the result was.
    D3D_App().kept.viewport = device.viewport();
    return log_operation_error("D3D_SetRenderTarget", result);
}

void D3D_SetTransform(D3DTRANSFORMSTATETYPE state, const math::matrix_t& matrix) {
    view_state_t& kept = D3D_App().kept;
    switch (state) {
    case D3DTS_WORLD: kept.world = matrix; break;
    case D3DTS_VIEW: kept.view = matrix; break;
    case D3DTS_PROJECTION: kept.projection = matrix; break;
    // Other transforms, such as those of textures, reach the device but are not kept.
    default: break;
    }
    D3D_Device().set_transform(state, matrix);
}

void D3D_SetViewport(const math::viewport_t& viewport) {
    D3D_App().kept.viewport = viewport;
    D3D_Device().set_viewport(viewport);
}

void D3D_SetPerspective(float fov_y, float aspect, float near_z, float far_z) {
    view_state_t& kept = D3D_App().kept;
    kept.perspective = {fov_y, aspect, near_z, far_z};
    // Also stores the matrix in kept.projection. Setting a projection directly through
    // D3D_SetTransform leaves kept.perspective as it was.
    D3D_SetTransform(D3DTS_PROJECTION, projection_matrix(kept.perspective));
}

void D3D_SetLookAt(math::vec3_t eye, math::vec3_t at, math::vec3_t up) {
    view_state_t& kept = D3D_App().kept;
    // The three vectors are kept beside the view matrix, so that derive_view_data() gets the
    // camera itself and not just its matrix.
    kept.eye = eye;
    kept.look_at = at;
    kept.up = up;
    D3D_SetTransform(D3DTS_VIEW, math::matrix_t::look_at(eye, at, up));
}

void D3D_UpdateViewData() {
    // A snapshot: later changes to kept do not show in it until the next call.
    D3D_App().view_data = derive_view_data(D3D_App().kept);
}

void D3D_DispInfo() {
    // A missing device and a driver that tells nothing both end in the same message.
    const auto memory = D3D_HasDevice() ? D3D_Device().video_memory() : std::nullopt;
    if (!memory) {
        // Drivers without a memory query, as software renderers are, keep the size to themselves.
        DebugPrint("\r\n%-24s: %s", "Video Memory", "not told by the driver");
        return;
    }
    DebugPrint("\r\n%-24s: %s", "AvailableTextureMem", FormatByteSizeU64(memory->available));
    DebugPrint("%-24s: %s(free: %s)", "Video Memory", FormatByteSizeU64(memory->total),
               FormatByteSizeU64(memory->available));
}
