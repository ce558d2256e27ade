#pragma once

#include "platform/graphics/capabilities.h"
#include "platform/graphics/gl/geometry_store.h"
#include "platform/graphics/gl/gl_state.h"
#include "platform/graphics/gl/program.h"
#include "platform/graphics/gl/texture_store.h"
#include "platform/os/result.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace window {
class gl_surface_t;
}

namespace gfx {

/// The OpenGL side of a device. It holds back draws to merge them, and sends them before anything that could tell.
class renderer_t {
public:
    /// The window's context must be current.
    explicit renderer_t(std::shared_ptr<window::gl_surface_t> window);
    renderer_t(const renderer_t&) = delete;
    renderer_t& operator=(const renderer_t&) = delete;
    ~renderer_t();

    [[nodiscard]] const capabilities_t& capabilities() const { return capabilities_; }
    [[nodiscard]] adapter_identifier_t adapter();
    [[nodiscard]] std::optional<video_memory_t> video_memory();
    [[nodiscard]] bool make_current();

    /// The textures, with every draw so far sent. Null while the context cannot be made current.
    [[nodiscard]] texture_store_t* textures();
    void destroy_texture(unsigned name);

    /// For the draws that follow.
    void set_pipeline(pipeline_t pipeline);
    [[nodiscard]] const pipeline_t& pipeline() const { return pipeline_; }
    HRESULT draw(const draw_call_t& call);
    void finish();

    /// Chooses what the window shows, and whether presenting waits for the vertical blank.
    void set_picture(surface_t back_buffer, bool synchronized);
    HRESULT present();

    /// The running pass, or null. It is not owned. Call this again when the pass's values change.
    void set_pass(const running_pass_t* pass);
    [[nodiscard]] const running_pass_t* pass() const { return pass_; }
    [[nodiscard]] bool take_pass_change() { return std::exchange(pass_changed_, false); }

    [[nodiscard]] std::uint64_t submitted_draws() const { return submitted_draws_; }
    [[nodiscard]] const std::string& shader_log() const { return shader_log_; }

private:
    /// Sends the batch. False while the context cannot be made current; the batch is then dropped.
    bool flush();
    HRESULT choose_program();
    void apply_pipeline();
    void offer_picture();

    // First, so that the context outlives the objects in it.
    std::shared_ptr<window::gl_surface_t> window_;
    capabilities_t capabilities_;
    gl_state_t state_;
    texture_store_t textures_;
    geometry_store_t geometry_;
    std::map<shader_key_t, program_t> programs_;

    pipeline_t pipeline_;
    /// Null until a draw needs the program of the pipeline.
    program_t* program_ = nullptr;
    batch_t batch_;
    surface_t picture_;
    const running_pass_t* pass_ = nullptr;
    bool pass_changed_ = false;
    std::uint64_t submitted_draws_ = 0;
    std::string shader_log_;
};

} // namespace gfx
