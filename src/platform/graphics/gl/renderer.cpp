/*
 * Collects draws into a batch and sends them to OpenGL when something forces it, such as a new
 * pipeline, a draw from buffers or presenting. set_pipeline must precede the draws it is meant
 * for. flush is the common gate: it makes the context current, applies pipeline_ and empties the
 * batch. The program is looked up at the first draw after a new shader key, and the finished
 * picture reaches the window through a callback.
 */
#include "platform/graphics/gl/renderer.h"

#include "platform/window/gl_surface.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace gfx {
namespace {

capabilities_t driver_capabilities() {
    capabilities_t capabilities;
    GLint side = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
    capabilities.max_texture_side = std::min(capabilities.max_texture_side, side);

    GLint anisotropy = 1;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    }
    capabilities.max_anisotropy = std::min<std::uint32_t>(capabilities.max_anisotropy, anisotropy);
    return capabilities;
}

std::string driver_text(GLenum name) {
    const GLubyte* const text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

// From "1.0 Driver 2.34.5" this walks back from the last dot to the space before the 2 and returns
// 2, 34, 5, 0. Text without a dot gives four zeros.
std::array<std::uint16_t, 4> last_dotted_number(std::string_view text) {
    std::array<std::uint16_t, 4> version{};
    const std::size_t dot = text.rfind('.');
    if (dot == text.npos) {
        return version;
    }
    // If the number opens the text, npos + 1 wraps to 0 and reading starts there.
    const char* next = text.data() + (text.find_last_not_of("0123456789.", dot) + 1);
    const char* const end = text.data() + text.size();
    for (std::uint16_t& number : version) {
        next = std::from_chars(next, end, number).ptr;
        if (next == end || *next++ != '.') {
            break;
        }
    }
    return version;
}

/// Mesa's renderers that draw on the processor name themselves so.
bool is_software(std::string_view renderer) {
    constexpr std::string_view software_renderers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    return std::ranges::any_of(software_renderers,
                               [&](std::string_view name) { return renderer.find(name) != std::string_view::npos; });
}

} // namespace

// The context must be current already, since driver_capabilities queries it while the members are
// set up.
renderer_t::renderer_t(std::shared_ptr<window::gl_surface_t> window)
    : window_(std::move(window)), capabilities_(driver_capabilities()), state_(capabilities_.max_anisotropy),
      textures_(state_) {}

renderer_t::~renderer_t() {
    // Members delete their OpenGL objects after this body, so the context is made current first.
    // The callback holds this and must not outlive it.
    window_->make_current();
    if (picture_) {
        window_->set_picture(window_->picture_size(), {});
    }
}

adapter_identifier_t renderer_t::adapter() {
    if (!make_current()) {
        return {};
    }
    const std::string version = driver_text(GL_VERSION);
    const std::string name = driver_text(GL_RENDERER);
    return {name, driver_text(GL_VENDOR) + ", OpenGL " + version, last_dotted_number(version), is_software(name)};
}

std::optional<video_memory_t> renderer_t::video_memory() {
    if (!make_current() || !epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        return std::nullopt;
    }
    const auto bytes = [](GLenum name) {
        GLint kibibytes = 0;
        glGetIntegerv(name, &kibibytes);
        // Widened before multiplying: 8388608 KiB times 1024 is 8 GiB, more than 32 bits hold.
        return static_cast<std::uint64_t>(std::max(kibibytes, 0)) * 1024;
    };
    return video_memory_t{bytes(GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX),
                          bytes(GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX)};
}

bool renderer_t::make_current() {
    return window_->make_current();
}

texture_store_t* renderer_t::textures() {
    // Waiting draws go out first, so that a change to a texture cannot reach draws made before it.
    return flush() ? &textures_ : nullptr;
}

void renderer_t::destroy_texture(unsigned name) {
    // The pipeline keeps the batch's textures alive, so nothing has to be sent first.
    if (make_current()) {
        textures_.destroy(name);
    }
}

void renderer_t::set_pipeline(pipeline_t pipeline) {
    if (pipeline == pipeline_) {
        return;
    }
    // Waiting draws belong to the old pipeline and program, so they must go before either is
    // replaced.
    flush();
    if (pipeline.shader != pipeline_.shader) {
        program_ = nullptr;
    }
    pipeline_ = std::move(pipeline);
}

HRESULT renderer_t::draw(const draw_call_t& call) {
    const auto used = used_vertices(call, pipeline_.layout.size);
    if (!used || !pipeline_.shader.has(attribute_t::position)) {
        return D3DERR_INVALIDCALL;
    }
    if (const HRESULT result = choose_program(); FAILED(result)) {
        return result;
    }
    // A draw from buffers is sent straight from them. Copied into a batch it would pay only where the next draws share
    // its pipeline, and draws from buffers seldom do: each model's materials are drawn under a matrix of its own.
    const bool direct = call.vertex_buffer != nullptr;
    // Earlier draws must reach OpenGL before a direct one to keep the order.
    if ((direct || !batch_.can_take(call)) && !flush()) {
        return D3DERR_DEVICELOST;
    }
    if (direct) {
        apply_pipeline();
        geometry_.draw(call, *used, pipeline_.layout);
        ++submitted_draws_;
    } else {
        batch_.add(call, *used);
    }
    return S_OK;
}

void renderer_t::finish() {
    if (flush()) {
        glFinish();
    }
}

void renderer_t::set_picture(surface_t back_buffer, bool synchronized) {
    picture_ = std::move(back_buffer);
    offer_picture();
    window_->set_swap_interval(synchronized ? 1 : 0);
}

HRESULT renderer_t::present() {
    if (!flush()) {
        return D3DERR_DEVICELOST;
    }
    // A device that this one replaced may have taken the painter away since.
    offer_picture();
    window_->present();
    // The window may have changed OpenGL's states while presenting, so the remembered ones no
    // longer count.
    state_.forget();
    geometry_.collect();
    return S_OK;
}

void renderer_t::set_pass(const running_pass_t* pass) {
    pass_ = pass;
    pass_changed_ = true;
}

// Returns whether the context is current, even with nothing to draw. If it is not, the waiting
// draws are dropped rather than kept for later. A batch that is not empty implies a program, as
// draw chooses one before adding.
bool renderer_t::flush() {
    const bool current = make_current();
    if (current && !batch_.empty()) {
        apply_pipeline();
        geometry_.draw(batch_, pipeline_.layout);
        ++submitted_draws_;
    }
    batch_.clear();
    return current;
}

HRESULT renderer_t::choose_program() {
    if (!program_) {
        if (!make_current()) {
            return D3DERR_DEVICELOST;
        }
        // A program that failed to link stays in the map too, so later draws report its log
        // without compiling again.
        program_ = &programs_.try_emplace(pipeline_.shader, pipeline_.shader).first->second;
    }
    if (!program_->linked()) {
        shader_log_ = program_->log();
        return D3DERR_DRIVERINTERNALERROR;
    }
    return S_OK;
}

void renderer_t::apply_pipeline() {
    textures_.bind_targets(pipeline_.targets);
    state_.set_raster(pipeline_.raster);
    // The program must be in use before upload, because glUniform calls act on the current one.
    state_.use_program(program_->name());
    program_->upload(pipeline_);
    unsigned unit = 0;
    // Empty entries take a unit as well, which keeps the numbering in step with
    // program_t::assign_texture_units.
    for (const bound_texture_t& bound : pipeline_.textures) {
        textures_.bind(unit++, bound);
    }
    for (const bound_texture_t& bound : pipeline_.effect_textures) {
        textures_.bind(unit++, bound);
    }
}

void renderer_t::offer_picture() {
    // The callback reads picture_ when it runs, while the size is fixed here.
    window_->set_picture(picture_.size(), [this](int left, int bottom, int right, int top) {
        textures_.show(picture_, left, bottom, right, top);
    });
}

} // namespace gfx
