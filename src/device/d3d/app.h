#pragma once

#include "device/d3d/view_data.h"
#include "platform/graphics/device.h"

#include <cstdint>
#include <memory>
#include <optional>

/// The holder of the one drawing device. It and all that is made from it belong to the main thread.
///
/// Besides the device it keeps the camera, matrices and viewport last set through the D3D_ functions below, so that
/// code which sets the device directly can put them back.
class D3DApp {
public:
    /// Null before CreateDirect3D() and after Release().
    [[nodiscard]] static D3DApp* instance();
    /// Makes a new holder, without a device yet. An earlier one is released first.
    static D3DApp& CreateDirect3D();
    /// Shuts down everything that draws: fonts, models, caches, the device and the holder.
    static void Release();

    /// Records the adapter and device type that are to be used.
    void GetCaps(std::int32_t adapter, D3DDEVTYPE device_type);
    /// Makes the device and logs what it is. Without parameters the held ones serve.
    HRESULT SetDevice(std::shared_ptr<window::gl_surface_t> window,
                      const std::optional<gfx::present_parameters_t>& parameters, D3DDEVTYPE device_type);
    void LogDisplayMode() const;

    [[nodiscard]] gfx::device_t* device() const { return device_.get(); }
    [[nodiscard]] std::int32_t adapter() const { return adapter_; }
    [[nodiscard]] D3DDEVTYPE device_type() const { return device_type_; }
    /// The device's; before there is one, what every device can do.
    [[nodiscard]] gfx::capabilities_t capabilities() const;
    [[nodiscard]] const gfx::present_parameters_t& present_parameters() const;

    /// What the D3D_ functions were last given.
    view_state_t kept;
    /// As of the last D3D_UpdateViewData().
    view_data_t view_data;

private:
    D3DApp() = default;
    static std::unique_ptr<D3DApp>& holder();
    void log_driver() const;

    std::unique_ptr<gfx::device_t> device_;
    std::int32_t adapter_ = 0;
    D3DDEVTYPE device_type_ = D3DDEVTYPE_HAL;
    gfx::present_parameters_t parameters_;
};

[[nodiscard]] bool D3D_HasDevice();
/// The holder and the device, for code that runs only while they exist. Both throw std::logic_error otherwise.
[[nodiscard]] D3DApp& D3D_App();
[[nodiscard]] gfx::device_t& D3D_Device();

class D3DTexture;

/// Draws into the texture from now on, or with null into the back buffer. The viewport becomes the whole target.
HRESULT D3D_SetRenderTarget(const D3DTexture* texture);

/// What the game wants otherwise than a new or reset device has it: vertex alpha fades textured drawing.
void D3D_SetBaseStates();

// These set the device and keep the value. They need a device.
void D3D_SetTransform(D3DTRANSFORMSTATETYPE state, const math::matrix_t& matrix);
void D3D_SetViewport(const math::viewport_t& viewport);
void D3D_SetPerspective(float fov_y, float aspect, float near_z, float far_z);
/// The only way to change the kept camera: setting the view matrix leaves it alone.
void D3D_SetLookAt(math::vec3_t eye, math::vec3_t at, math::vec3_t up);
/// Derives D3DApp::view_data. A 3D view calls it once camera, projection and viewport are set.
void D3D_UpdateViewData();

/// Logs how much video memory there is.
void D3D_DispInfo();
