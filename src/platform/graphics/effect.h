#pragma once

#include "platform/graphics/device.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace gfx {

struct effect_definition_t;

/// A built-in set of shader techniques with named parameters. While a pass runs, its shaders take the place of the
/// device's lighting or texture stages; every other state still holds. effect_definition.h says how to add one.
///
/// An effect may outlive its device, and then its passes fail.
class effect_t {
public:
    /// The effect whose name is the base name of this path, in any case: "shader\Transition.fx" gives "transition".
    /// D3DERR_NOTFOUND for an unknown name.
    [[nodiscard]] static created_t<std::unique_ptr<effect_t>> create(device_t& device, std::u16string_view path);

    /// The definition must outlive the device.
    effect_t(device_t& device, const effect_definition_t& definition);
    effect_t(const effect_t&) = delete;
    effect_t& operator=(const effect_t&) = delete;
    ~effect_t();

    [[nodiscard]] bool has_technique(std::string_view name) const;
    /// The first technique is chosen to start with. D3DERR_INVALIDCALL for an unknown name.
    HRESULT set_technique(std::string_view name);
    [[nodiscard]] std::size_t pass_count() const;

    /// Passes run between begin and end. Ending also ends a pass that still runs.
    HRESULT begin();
    HRESULT begin_pass(std::size_t pass);
    HRESULT end_pass();
    HRESULT end();

    // A value holds from the next draw on; there is nothing to commit. Each parameter starts as zero, the identity or
    // no texture. D3DERR_INVALIDCALL for a name that the effect lacks, or that has another type.

    HRESULT set_bool(std::string_view name, bool value);
    HRESULT set_float(std::string_view name, float value);
    HRESULT set_vector(std::string_view name, math::vec4_t value);
    HRESULT set_matrix(std::string_view name, const math::matrix_t& value);
    HRESULT set_texture(std::string_view name, std::shared_ptr<texture_t> texture);
    /// Fills an array of vectors from its start with the bytes of some floats.
    HRESULT set_value(std::string_view name, os::byte_view_t floats);

private:
    struct implementation_t;
    std::unique_ptr<implementation_t> self_;
};

} // namespace gfx
