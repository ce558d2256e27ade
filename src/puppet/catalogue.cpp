/*
 * Turns a KDL document into a table of bodies with their shadows, locators, accessories, faces and
 * animations, read on first use and kept until it is reset. A reader made for each root member
 * carries the body's name into its warnings. A bad number falls back to a default, a bad
 * accessory, face or animation is left out, and a bad kind or an entry that is no object loses the
 * whole body. Names are folded into keys in the same way for storing and for finding.
 */
#include "puppet/catalogue.h"

#include "foundation/system/log_stream.h"
#include "klib/kdl_file.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/os/path.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::puppet {
namespace {

constexpr std::u16string_view document_name = u"btPuppet";
constexpr std::size_t timing_values = 5;

// Where an animation's blow falls when the catalogue does not say: the motion reaches out over its first 40 %,
// strikes at the half, and lets the next action start when it ends.
constexpr double derived_contact = 0.4;
constexpr double derived_impact = 0.5;

/// Names the entry in what it logs.
class reader_t {
public:
    explicit reader_t(std::string body) : body_(std::move(body)) {}

    void warn(std::string_view what) const {
        log_warning(
            os::format(u"%s: body \"%s\": %s", document_name, os::to_wide(body_, CP_UTF8), os::to_wide(what, CP_UTF8)));
    }

    // An empty value means M. Nothing is returned only for a text that is present and wrong, which
    // makes body() drop the entry.
    [[nodiscard]] std::optional<char> kind(const kdl_value_t& value) const {
        const std::string text = value.to_string();
        if (value.empty()) {
            return 'M';
        }
        // The length is tested too, so that a text such as "ME" is not taken by its first letter.
        if (text.size() == 1 && std::string_view("MSE").find(text[0]) != std::string_view::npos) {
            return text[0];
        }
        warn("the kind \"" + text + "\" is none of M, S and E");
        return std::nullopt;
    }

    // An empty value takes the fallback silently, a bad one with a warning. Infinity, NaN, 0 and
    // negative numbers all count as bad.
    [[nodiscard]] float positive(const kdl_value_t& value, std::string_view name, float fallback) const {
        if (value.empty()) {
            return fallback;
        }
        const auto read = value.read<float>();
        if (!read.ok || !std::isfinite(read.value) || read.value <= 0) {
            warn(std::string(name) + " is no number above 0");
            return fallback;
        }
        return read.value;
    }

    // All or nothing: one bad element discards those already read, so 1, 2, "x" gives a default
    // vector and not a half-filled one.
    [[nodiscard]] math::vec3_t vector(const kdl_value_t& value, std::string_view name) const {
        math::vec3_t result;
        if (value.empty()) {
            return result;
        }
        const auto elements = value.elements();
        if (elements.size() != 3) {
            warn(std::string(name) + " is no array of three numbers");
            return result;
        }
        float* fields[] = {&result.x, &result.y, &result.z};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto read = elements[i].read<float>();
            if (!read.ok || !std::isfinite(read.value)) {
                warn(std::string(name) + " is no array of three numbers");
                return {};
            }
            *fields[i] = read.value;
        }
        return result;
    }

    [[nodiscard]] std::optional<shadow_entry_t> shadow(const kdl_value_t& value) const {
        if (value.empty()) {
            return std::nullopt;
        }
        shadow_entry_t shadow;
        // A missing or bad size keeps the one that a new shadow_entry_t starts with.
        shadow.size = positive(value["size"], "the shadow's size", shadow.size);
        if (const kdl_value_t* texture = value.find("texture")) {
            shadow.texture = texture->to_wstring();
        }
        return shadow;
    }

    [[nodiscard]] std::vector<locator_entry_t> locators(const kdl_value_t& value) const {
        std::vector<locator_entry_t> locators;
        for (const kdl_value_t& element : value.elements()) {
            // An element with a bad offset still gets its entry, so the positions of those after
            // it do not shift.
            locators.push_back({element["frame"].to_string(), vector(element["offset"], "a locator's offset"),
                                element["name"].to_string()});
        }
        return locators;
    }

    void accessories(const kdl_value_t& value, body_entry_t& body) const {
        for (const auto& [name, accessory] : value.members()) {
            const std::u16string file = accessory["file"].to_wstring();
            const std::int32_t locator = accessory["locator"].to_int(0);
            // The sign is tested before the cast below, which would turn -1 into a huge index. A
            // locator that is left out reads as 0.
            if (file.empty() || locator < 0) {
                warn("the accessory \"" + name + "\" names no file or a negative locator");
                continue;
            }
            body.accessories.try_emplace(name, accessory_entry_t{file, static_cast<std::size_t>(locator)});
        }
    }

    void faces(const kdl_value_t& value, body_entry_t& body) const {
        for (const auto& [key, face] : value.members()) {
            const std::string material = face["material"].to_string();
            const std::u16string texture = face["texture"].to_wstring();
            if (material.empty() || texture.empty()) {
                warn("the face " + key + " names no material or no texture");
                continue;
            }
            // Keys that read as the same number share one face, and the first of them stays.
            body.faces.try_emplace(kdl_text_to_int(key), face_entry_t{material, texture});
        }
    }

    // One bad key time or a bad timing list drops the whole animation. The keys are read before
    // the timing because a missing timing is worked out from the last key.
    [[nodiscard]] std::optional<animation_t> animation(const std::string& name, const kdl_value_t& value) const {
        animation_t animation{.real = true};
        for (const auto& [time, key] : value["keys"].members()) {
            const double seconds = kdl_text_to_double(time);
            if (!std::isfinite(seconds) || seconds < 0) {
                warn("the animation \"" + name + "\" has a key at " + time);
                return std::nullopt;
            }
            // The keys are held in order of time, which length() relies on, so the document may
            // list them in any order.
            animation.keys.try_emplace(seconds, key.to_string());
        }
        const kdl_value_t& timing = value["timing"];
        if (timing.empty()) {
            animation.timing = timing_t::from_length(animation.length());
            return animation;
        }
        const auto elements = timing.elements();
        double values[timing_values]{};
        // A wrong count makes this false at once, so the loop never reads past the elements; a bad
        // element ends it early.
        bool good = elements.size() == timing_values;
        for (std::size_t i = 0; good && i < timing_values; ++i) {
            const auto read = elements[i].read<double>();
            good = read.ok && std::isfinite(read.value) && read.value >= 0;
            values[i] = read.value;
        }
        if (!good) {
            warn("the animation \"" + name + "\" has no timing of five numbers of 0 or more");
            return std::nullopt;
        }
        animation.timing = {values[0], values[1], values[2], values[3], values[4]};
        if (animation.timing.all_zero()) {
            // Every part of an action would happen in one instant.
            warn("the animation \"" + name + "\" is timed all at 0; it is timed by its length");
            animation.timing = timing_t::from_length(animation.length());
        }
        return animation;
    }

    [[nodiscard]] std::optional<body_entry_t> body(const kdl_value_t& value) const {
        if (!value.is_object()) {
            warn("the entry is no object");
            return std::nullopt;
        }
        body_entry_t body;
        // The local is already in scope in its own initialiser and hides the method, hence this->.
        const std::optional<char> kind = this->kind(value["kind"]);
        if (!kind) {
            return std::nullopt;
        }
        body.kind = *kind;
        body.file = value["file"].to_wstring();
        body.scale = positive(value["scale"], "the scale", 1);
        body.flip = value["flip"].to_bool(false);
        body.shadow = shadow(value["shadow"]);
        body.locators = locators(value["locators"]);
        accessories(value["accessories"], body);
        faces(value["faces"], body);
        for (const auto& [name, animation] : value["animations"].members()) {
            // An animation that cannot be read is skipped, and the body stays.
            if (std::optional<animation_t> read = this->animation(name, animation)) {
                body.animations.try_emplace(name, std::move(*read));
            }
        }
        return body;
    }

private:
    std::string body_;
};

// Empty means not read yet. A catalogue without bodies still counts as read, so the document is
// not loaded again at each call.
std::optional<catalogue_t>& loaded() {
    static std::optional<catalogue_t> catalogue;
    return catalogue;
}

} // namespace

timing_t timing_t::from_length(double seconds) {
    // A length of 2 s gives 0, 0.8, 1, 2, 2. A length of 0 gives 0 throughout.
    return {0, seconds * derived_contact, seconds * derived_impact, seconds, seconds};
}

bool timing_t::all_zero() const {
    return *this == timing_t{};
}

// The time of the last key, or 0 without keys.
double animation_t::length() const {
    return keys.empty() ? 0 : keys.rbegin()->first;
}

// Folds ASCII letters to upper case, so "Walk" and "WALK" are equal, and an underscore sorts after
// the letters.
bool name_less_t::operator()(std::string_view left, std::string_view right) const {
    return std::ranges::lexicographical_compare(left, right, [](char a, char b) {
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
        return upper(a) < upper(b);
    });
}

// Stored and looked-up names must both pass through here. It makes a/b and a\b the same key.
std::u16string catalogue_key(std::u16string_view name) {
    std::u16string key = os::fold_name(name);
    std::ranges::replace(key, u'/', u'\\');
    return key;
}

catalogue_t catalogue_t::read(const kdl_value_t& root) {
    catalogue_t catalogue;
    if (!root.empty() && !root.is_object()) {
        log_warning(os::format(u"%s: the document is no object", document_name));
    }
    for (const auto& [name, value] : root.members()) {
        if (std::optional<body_entry_t> body = reader_t(name).body(value)) {
            if (body->file.empty()) {
                // The name serves as the file as it is written, not in its folded form.
                body->file = os::to_wide(name, CP_UTF8);
            }
            // Of several names that fold to one key, the first read stays.
            catalogue.bodies_.try_emplace(catalogue_key(os::to_wide(name, CP_UTF8)), std::move(*body));
        }
    }
    return catalogue;
}

// The pointer leads into the catalogue itself, so it must not be kept beyond that object's life.
const body_entry_t* catalogue_t::find(std::u16string_view name) const {
    const auto found = bodies_.find(catalogue_key(name));
    return found != bodies_.end() ? &found->second : nullptr;
}

const catalogue_t& catalogue() {
    std::optional<catalogue_t>& catalogue = loaded();
    if (!catalogue) {
        const kdl_document_t document = load_kdl_document({.name = document_name});
        catalogue = catalogue_t::read(document.root());
    }
    return *catalogue;
}

// Ends the life of what catalogue() has handed out, including entries found in it. The next call
// to catalogue() reads the document again.
void reset_catalogue() {
    loaded().reset();
}

} // namespace velmora::puppet
