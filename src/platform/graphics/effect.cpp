/*
 * Finds built-in effects by file name and runs their passes on the renderer. An effect keeps one
 * value for each parameter, in the definition's order, and lends the renderer a pointer to its
 * running pass and those values. Callers go through begin, begin_pass, end_pass and end, while the
 * setters work at any time and all end in edit(). Values are copied on write, so whoever still
 * shares the old set keeps it unchanged.
 */
#include "platform/graphics/effect.h"

#include "platform/graphics/effect_definition.h"
#include "platform/graphics/gl/renderer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gfx {
namespace {

constexpr std::size_t vector_length = 4;

// The length given here is final: set_numbers() fills the numbers but never resizes them. An array
// of 52 vectors gets 208 floats; a texture gets no numbers.
effect_value_t initial_value(const effect_parameter_t& parameter) {
    constexpr math::matrix_t identity;
    switch (parameter.type) {
    case parameter_type_t::boolean:
    case parameter_type_t::scalar: return {std::vector<float>(1)};
    case parameter_type_t::vector: return {std::vector<float>(vector_length)};
    case parameter_type_t::vectors: return {std::vector<float>(vector_length * parameter.count)};
    case parameter_type_t::matrix: return {{identity.data(), identity.data() + vector_length * vector_length}};
    default: return {};
    }
}

std::u16string_view base_name(std::u16string_view path) {
    // Without a separator, npos + 1 wraps to 0 and nothing is removed. Cutting the folders first
    // keeps a dot in a folder's name from counting as the extension's: "a.b\c.fx" gives "c".
    path.remove_prefix(path.find_last_of(u"\\/") + 1);
    return path.substr(0, path.rfind(u'.'));
}

char16_t ascii_lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

} // namespace

// The renderer holds the address of running, so this must stay in place while a pass is set. The
// weak pointer lets the device go first.
struct effect_t::implementation_t {
    std::weak_ptr<renderer_t> renderer;
    const effect_definition_t& definition;
    const effect_technique_t* technique;
    bool begun = false;
    /// Its pass is null between passes.
    running_pass_t running;

    [[nodiscard]] const effect_technique_t* find_technique(std::string_view name) const {
        const auto found = std::ranges::find(definition.techniques, name, &effect_technique_t::name);
        return found != definition.techniques.end() ? &*found : nullptr;
    }

    // The result must point into definition.parameters, as edit() computes an index from its
    // address.
    [[nodiscard]] const effect_parameter_t* find_parameter(std::string_view name) const {
        const auto found = std::ranges::find(definition.parameters, name, &effect_parameter_t::name);
        return found != definition.parameters.end() ? &*found : nullptr;
    }

    /// The value for changing. Draws that wait to be sent keep the values that they were made with.
    effect_value_t& edit(const effect_parameter_t& parameter) {
        // A count above one means that someone else still holds these values, so the change goes
        // into a fresh copy.
        if (running.values.use_count() > 1) {
            running.values = std::make_shared<effect_values_t>(*running.values);
        }
        // Sets the same pass again, so that the renderer hears of the edit without another
        // begin_pass().
        if (const auto owner = renderer.lock(); owner && owner->pass() == &running) {
            owner->set_pass(&running);
        }
        return (*running.values)[&parameter - definition.parameters.data()];
    }

    HRESULT set_numbers(std::string_view name, parameter_type_t type, os::byte_view_t floats) {
        const effect_parameter_t* const parameter = find_parameter(name);
        if (!parameter || parameter->type != type) {
            return D3DERR_INVALIDCALL;
        }
        std::vector<float>& numbers = edit(*parameter).numbers;
        // Shorter input is accepted: it overwrites the front and leaves the rest. For 208 floats
        // the limit is 832 bytes.
        if (floats.size() > bytes_of(numbers).size()) {
            return D3DERR_INVALIDCALL;
        }
        // Copied as bytes, so the input need not be aligned for floats.
        std::ranges::copy(floats, reinterpret_cast<std::uint8_t*>(numbers.data()));
        return S_OK;
    }
};

const effect_definition_t* find_effect(std::span<const effect_definition_t> effects, std::u16string_view path) {
    const auto found = std::ranges::find_if(effects, [name = base_name(path)](const effect_definition_t& effect) {
        return std::ranges::equal(effect.name, name, {}, ascii_lower, ascii_lower);
    });
    return found != effects.end() ? &*found : nullptr;
}

created_t<std::unique_ptr<effect_t>> effect_t::create(device_t& device, std::u16string_view path) {
    const effect_definition_t* const definition = find_effect(built_in_effects(), path);
    if (!definition) {
        return {D3DERR_NOTFOUND};
    }
    return {S_OK, std::make_unique<effect_t>(device, *definition)};
}

// Throws std::out_of_range for a definition without techniques, so the technique pointer is never
// null.
effect_t::effect_t(device_t& device, const effect_definition_t& definition)
    : self_(std::make_unique<implementation_t>(device.renderer_, definition, &definition.techniques.at(0))) {
    self_->running = {&definition, nullptr, std::make_shared<effect_values_t>()};
    for (const effect_parameter_t& parameter : definition.parameters) {
        // Pushed in the order of the parameters, which edit() relies on for its index.
        self_->running.values->push_back(initial_value(parameter));
    }
}

effect_t::~effect_t() {
    // Takes the running pass off the renderer before its memory goes; otherwise the renderer would
    // keep a dangling pointer.
    end();
}

bool effect_t::has_technique(std::string_view name) const {
    return self_->find_technique(name) != nullptr;
}

HRESULT effect_t::set_technique(std::string_view name) {
    if (!has_technique(name)) {
        return D3DERR_INVALIDCALL;
    }
    // A pass that already runs goes on with the old technique; the new one counts from the next
    // begin_pass().
    self_->technique = self_->find_technique(name);
    return S_OK;
}

std::size_t effect_t::pass_count() const {
    return self_->technique->passes.size();
}

HRESULT effect_t::begin() {
    self_->begun = !self_->renderer.expired();
    return self_->begun ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT effect_t::begin_pass(std::size_t pass) {
    const auto renderer = self_->renderer.lock();
    if (!renderer || !self_->begun || pass >= pass_count()) {
        return D3DERR_INVALIDCALL;
    }
    // Filled in before set_pass(), so the renderer never receives a null pass from here.
    self_->running.pass = &self_->technique->passes[pass];
    renderer->set_pass(&self_->running);
    return S_OK;
}

HRESULT effect_t::end_pass() {
    // Another effect may have set its own pass since, and that one must stay.
    if (const auto renderer = self_->renderer.lock(); renderer && renderer->pass() == &self_->running) {
        renderer->set_pass(nullptr);
    }
    // Success means that a pass was running here, even if the device is gone by now.
    return std::exchange(self_->running.pass, nullptr) ? S_OK : D3DERR_INVALIDCALL;
}

HRESULT effect_t::end() {
    // The result is ignored, so ending without a running pass still succeeds.
    end_pass();
    self_->begun = false;
    return S_OK;
}

HRESULT effect_t::set_bool(std::string_view name, bool value) {
    // Booleans are stored as a float too. The temporary array lives until set_numbers() has
    // returned, and by then its bytes are copied.
    return self_->set_numbers(name, parameter_type_t::boolean, bytes_of(std::array{value ? 1.0f : 0.0f}));
}

HRESULT effect_t::set_float(std::string_view name, float value) {
    return self_->set_numbers(name, parameter_type_t::scalar, bytes_of(std::array{value}));
}

HRESULT effect_t::set_vector(std::string_view name, math::vec4_t value) {
    return self_->set_numbers(name, parameter_type_t::vector, bytes_of(std::array{value}));
}

HRESULT effect_t::set_matrix(std::string_view name, const math::matrix_t& value) {
    return self_->set_numbers(name, parameter_type_t::matrix, bytes_of(value.m));
}

HRESULT effect_t::set_value(std::string_view name, os::byte_view_t floats) {
    return self_->set_numbers(name, parameter_type_t::vectors, floats);
}

HRESULT effect_t::set_texture(std::string_view name, std::shared_ptr<texture_t> texture) {
    const effect_parameter_t* const parameter = self_->find_parameter(name);
    // Null clears a parameter of either texture type; otherwise a cube texture fits only a cube
    // parameter, and a flat one only a flat parameter.
    if (!parameter || !is_texture(parameter->type) ||
        (texture && texture->desc().cube != (parameter->type == parameter_type_t::cube_texture))) {
        return D3DERR_INVALIDCALL;
    }
    self_->edit(*parameter).texture = std::move(texture);
    return S_OK;
}

} // namespace gfx
