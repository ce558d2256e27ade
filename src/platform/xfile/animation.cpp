/*
 * Turns the animation sets of a parsed document into lists of timed keys, and samples those lists
 * at a given tick. read_animation_sets walks the top-level objects, read_set gathers the keys of
 * each animation, and read_keys decodes them by kind into scales, rotations and translations. The
 * lists are sorted before a set is stored, because the binary search in sample_keys relies on
 * their order.
 */
#include "platform/xfile/animation.h"

#include "platform/xfile/error.h"
#include "platform/xfile/fields.h"

#include <algorithm>

namespace xfile {

namespace {

constexpr double default_ticks_per_second = 4800;

/// Exporters disagree on the number for a matrix.
enum class key_kind_t : std::uint32_t { rotation = 0, scale = 1, translation = 2, old_matrix = 3, matrix = 4 };

// Finds the first key later than the tick and blends from the one before it: with keys at 0 and
// 100, tick 25 gives a share of 0.25. The key before is never later than the tick, so the two
// times differ and the division is not by 0. Of several keys at one tick, the last holds from that
// tick on.
template <class T>
T sample_keys(const std::vector<timed_key_t<T>>& keys, double tick, T rest, T (*between)(T, T, float)) {
    if (keys.empty()) {
        return rest;
    }
    const auto after = std::ranges::upper_bound(keys, tick, {}, &timed_key_t<T>::tick);
    if (after == keys.begin()) {
        return after->value;
    }
    const auto before = after - 1;
    if (after == keys.end()) {
        return before->value;
    }
    return between(before->value, after->value,
                   static_cast<float>((tick - before->tick) / (after->tick - before->tick)));
}

/// Files store w first, and the opposite turn.
math::quat_t read_rotation(os::byte_reader_t& values) {
    const float w = values.f32();
    const math::vec3_t axis = read_vec3(values);
    return normalize(math::quat_t{-axis.x, -axis.y, -axis.z, w});
}

void add_matrix_key(double tick, const math::matrix_t& matrix, animation_t& animation) {
    // Animators hide a part by scaling it to nothing, which leaves no rotation to be found.
    const math::decomposition_t flat{
        {length(matrix.row(0)), length(matrix.row(1)), length(matrix.row(2))},
        animation.rotations.empty() ? math::quat_t{} : animation.rotations.back().value,
        matrix.row(3),
    };
    // When decompose finds no parts, the row lengths serve as the scale and the last rotation read
    // is kept, so all three lists still gain a key at this tick.
    const math::decomposition_t parts = decompose(matrix).value_or(flat);
    animation.scales.push_back({tick, parts.scale});
    animation.rotations.push_back({tick, normalize(parts.rotation)});
    animation.translations.push_back({tick, parts.translation});
}

/// Gives the time of the last key.
double read_keys(const object_t& object, animation_t& animation) {
    os::byte_reader_t reader(object.data);
    const auto kind = reader.read<key_kind_t>();
    double last_tick = 0;
    for (std::uint32_t left = reader.u32(); left > 0; --left) {
        const double tick = reader.u32();
        // Each key states its own number of floats, so 4 of them make a view of 16 bytes. Decoding
        // from that view keeps a key from running into the next one.
        os::byte_reader_t values(reader.bytes(reader.u32() * sizeof(float)));
        switch (kind) {
        case key_kind_t::rotation: animation.rotations.push_back({tick, read_rotation(values)}); break;
        case key_kind_t::scale: animation.scales.push_back({tick, read_vec3(values)}); break;
        case key_kind_t::translation: animation.translations.push_back({tick, read_vec3(values)}); break;
        case key_kind_t::old_matrix:
        case key_kind_t::matrix: add_matrix_key(tick, read_matrix(values), animation); break;
        default: values.fail();
        }
        if (!values.ok()) {
            throw error_t(D3DXFERR_BADVALUE, "animation of \"" + animation.frame + "\": a key does not fit its kind");
        }
        last_tick = std::max(last_tick, tick);
    }
    return last_tick;
}

template <class T>
void sort_by_time(std::vector<timed_key_t<T>>& keys) {
    // Stable, so that keys of the same tick stay in file order, which decides the one that
    // sample_keys holds.
    std::ranges::stable_sort(keys, {}, &timed_key_t<T>::tick);
}

animation_set_t read_set(const document_t& document, const object_t& object, double ticks_per_second) {
    animation_set_t set{object.name, ticks_per_second};
    for (const object_t* source : document.children(object, "Animation")) {
        const object_t* frame = document.child(*source, "Frame");
        animation_t animation{frame ? frame->name : std::string()};
        for (const object_t* keys : document.children(*source, "AnimationKey")) {
            // The length also counts the keys of an animation that is dropped below for having no
            // frame name.
            set.length_in_ticks = std::max(set.length_in_ticks, read_keys(*keys, animation));
        }
        sort_by_time(animation.scales);
        sort_by_time(animation.rotations);
        sort_by_time(animation.translations);
        if (!animation.frame.empty()) {
            set.animations.push_back(std::move(animation));
        }
    }
    return set;
}

} // namespace

math::decomposition_t animation_t::sample(double tick, const math::decomposition_t& rest) const {
    // The three lists are sampled apart, since each may have its own number of keys and its own
    // times.
    return {sample_keys(scales, tick, rest.scale, math::lerp<math::vec3_t>),
            sample_keys(rotations, tick, rest.rotation, math::slerp),
            sample_keys(translations, tick, rest.translation, math::lerp<math::vec3_t>)};
}

std::vector<animation_set_t> read_animation_sets(const document_t& document) {
    std::vector<animation_set_t> sets;
    double ticks_per_second = default_ticks_per_second;
    for (const object_t& object : document.objects()) {
        if (object.is("AnimTicksPerSecond")) {
            // The rate holds for the sets that come after it in the file; those before it keep the
            // earlier one. Zero is refused because period() divides by it.
            ticks_per_second = os::byte_reader_t(object.data).u32();
            if (ticks_per_second == 0) {
                throw error_t(D3DXFERR_BADVALUE, "a second has no ticks");
            }
        } else if (object.is("AnimationSet")) {
            sets.push_back(read_set(document, object, ticks_per_second));
        }
    }
    return sets;
}

} // namespace xfile
