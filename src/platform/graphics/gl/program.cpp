/*
 * Builds one OpenGL program from the sources for a key and keeps its uniforms up to date. The
 * constructor compiles, links and looks up locations; upload then sends values through them.
 * uploaded_ steers that: while it is empty the texture units are assigned and each constant is
 * sent, and afterwards a constant goes out only when its bytes have changed.
 */
#include "platform/graphics/gl/program.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>

namespace gfx {
namespace {

template <class Getter>
std::string info_log(GLuint object, Getter get) {
    // The zeroed array leaves an empty string when the driver writes nothing. Longer logs are cut
    // at 2047 characters.
    std::array<char, 2048> text{};
    get(object, text.size(), nullptr, text.data());
    return text.data();
}

GLint location_of(GLuint program, std::string_view name) {
    return glGetUniformLocation(program, std::string(name).c_str());
}

const float* numbers_of(const shader_constants_t& constants, const uniform_t& uniform) {
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(&constants) + uniform.offset);
}

} // namespace

program_t::program_t(const shader_key_t& key) : name_(glCreateProgram()) {
    attach_shader(GL_VERTEX_SHADER, vertex_shader_source(key));
    attach_shader(GL_FRAGMENT_SHADER, pixel_shader_source(key));
    glLinkProgram(name_);
    GLint status = GL_FALSE;
    glGetProgramiv(name_, GL_LINK_STATUS, &status);
    // A shader that failed to compile makes the link fail too, so this one status covers both.
    linked_ = status == GL_TRUE;
    if (linked_) {
        locate_uniforms(key.effect);
    } else {
        log_ += info_log(name_, glGetProgramInfoLog);
    }
}

program_t::~program_t() {
    glDeleteProgram(name_);
}

void program_t::attach_shader(unsigned type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* const text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    log_ += info_log(shader, glGetShaderInfoLog);
    glAttachShader(name_, shader);
    // While attached, the shader is merely marked for deletion, and it goes away together with the
    // program.
    glDeleteShader(shader);
}

void program_t::locate_uniforms(const effect_definition_t* effect) {
    for (const uniform_t& uniform : shader_uniforms()) {
        // The linker may drop uniforms that the program does not use, and those report -1.
        if (const GLint location = location_of(name_, uniform.name); location >= 0) {
            uniforms_.push_back({&uniform, location});
        }
    }
    if (effect) {
        for (const effect_parameter_t& parameter : effect->parameters) {
            // A -1 is kept here so that the indices stay in step with effect->parameters. OpenGL
            // ignores values sent to it.
            parameter_locations_.push_back(location_of(name_, parameter.name));
        }
    }
}

void program_t::upload(const pipeline_t& pipeline) {
    // Must come before upload_constants, which fills uploaded_. Once is enough, since a program
    // keeps its sampler uniforms.
    if (!uploaded_) {
        assign_texture_units(pipeline.shader.effect);
    }
    upload_constants(pipeline.constants);
    if (pipeline.effect_values) {
        upload_parameters(*pipeline.shader.effect, *pipeline.effect_values);
    }
}

// Stages take units 0 to stage_count - 1 and the effect's textures those from stage_count on, the
// same order in which renderer_t::apply_pipeline binds them. Without an effect
// parameter_locations_ is empty, so the null pointer is not touched.
void program_t::assign_texture_units(const effect_definition_t* effect) const {
    GLint unit = 0;
    for (unsigned stage = 0; stage < stage_count; ++stage) {
        glUniform1i(location_of(name_, stage_sampler_name(stage)), unit++);
    }
    for (std::size_t i = 0; i < parameter_locations_.size(); ++i) {
        if (is_texture(effect->parameters[i].type)) {
            glUniform1i(parameter_locations_[i], unit++);
        }
    }
}

void program_t::upload_constants(const shader_constants_t& constants) {
    for (const auto& [uniform, location] : uniforms_) {
        const float* const numbers = numbers_of(constants, *uniform);
        if (uploaded_ && std::memcmp(numbers, numbers_of(*uploaded_, *uniform), uniform->size) == 0) {
            continue;
        }
        if (uniform->matrices) {
            // GL_TRUE transposes, as the matrices are stored row by row.
            glUniformMatrix4fv(location, uniform->count(), GL_TRUE, numbers);
        } else {
            glUniform4fv(location, uniform->count(), numbers);
        }
    }
    uploaded_ = constants;
}

void program_t::upload_parameters(const effect_definition_t& effect, const effect_values_t& values) const {
    // Unlike the constants, these are sent on each call without comparing.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const GLint location = parameter_locations_[i];
        const float* const numbers = values[i].numbers.data();
        switch (effect.parameters[i].type) {
        case parameter_type_t::boolean:
        case parameter_type_t::scalar: glUniform1fv(location, 1, numbers); break;
        case parameter_type_t::vector: glUniform4fv(location, 1, numbers); break;
        case parameter_type_t::vectors: glUniform4fv(location, effect.parameters[i].count, numbers); break;
        case parameter_type_t::matrix: glUniformMatrix4fv(location, 1, GL_TRUE, numbers); break;
        case parameter_type_t::texture:
        case parameter_type_t::cube_texture: break;
        }
    }
}

} // namespace gfx
