#pragma once

#include "platform/graphics/gl/pipeline.h"
#include "platform/graphics/gl/shader_source.h"

#include <optional>
#include <string>
#include <vector>

namespace gfx {

/// The linked shaders of one key. Its context must be current for every call.
class program_t {
public:
    explicit program_t(const shader_key_t& key);
    program_t(const program_t&) = delete;
    program_t& operator=(const program_t&) = delete;
    ~program_t();

    [[nodiscard]] bool linked() const { return linked_; }
    /// What the compiler said against it.
    [[nodiscard]] const std::string& log() const { return log_; }
    [[nodiscard]] unsigned name() const { return name_; }

    /// Sends the uniforms that differ from last time. The program must be in use.
    void upload(const pipeline_t& pipeline);

private:
    struct located_t {
        const uniform_t* uniform;
        int location;
    };

    void attach_shader(unsigned type, const std::string& source);
    void locate_uniforms(const effect_definition_t* effect);
    void upload_constants(const shader_constants_t& constants);
    void upload_parameters(const effect_definition_t& effect, const effect_values_t& values) const;
    void assign_texture_units(const effect_definition_t* effect) const;

    unsigned name_;
    bool linked_ = false;
    std::string log_;
    std::vector<located_t> uniforms_;
    std::vector<int> parameter_locations_;
    std::optional<shader_constants_t> uploaded_;
};

} // namespace gfx
