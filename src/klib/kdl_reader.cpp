/*
 * Turns the bytes of a kdl document into a tree of values, and can separately check that bytes
 * form one complete document. The parser goes tag by tag with a stack of open containers and keeps
 * what it has read when the input breaks off. The checker walks the same tags without building
 * values and refuses the first irregular one. Scalars stay views into the input, so the bytes must
 * outlive the tree; kdl_document_t keeps the two together.
 */
#include "klib/kdl_reader.h"

#include "foundation/system/log_stream.h"
#include "klib/kdl_container.h"
#include "klib/kdl_scalar.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {
namespace kdl_detail {

// Consumes the caller's view through a reference as it reads. An instance serves for one parse,
// which moves the root out.
class parser_t {
public:
    parser_t(os::byte_view_t& bytes, bool lowercase_keys) : rest_(bytes), lowercase_keys_(lowercase_keys) {}

    kdl_value_t parse() {
        if (!rest_.empty() && rest_.front() == pool_mark) {
            read_pool();
        }
        while (!rest_.empty() && step()) {
        }
        return std::move(root_);
    }

private:
    // Clamped, so that a damaged length leads to the end of the input and not past it.
    void skip(std::size_t count) { rest_ = rest_.subspan(std::min(count, rest_.size())); }

    void read_pool() {
        pool_t strings;
        skip(1);
        // The length byte must be smaller than what is left, because it takes a byte itself: with
        // 4 bytes left, a length of 3 fits and 4 does not.
        while (!rest_.empty() && rest_.front() != pool_mark && rest_.front() < rest_.size()) {
            strings.push_back(os::as_text(rest_.subspan(1, rest_.front())));
            skip(1 + strings.back().size());
        }
        // What follows a string that runs past the end is the start of that string, and no value.
        skip(!rest_.empty() && rest_.front() == pool_mark ? 1 : rest_.size());
        pool_ = std::make_shared<const pool_t>(std::move(strings));
    }

    /// Reads a close, a value, or both from one tag. False when reading is over.
    bool step() {
        if (rest_.front() & close_bit) {
            // A close with nothing open ends reading without being consumed.
            if (open_.empty()) {
                return false;
            }
            open_.pop_back();
            // A tag of 0x80 merely closes and is consumed here. In an array, 0x84 also starts an
            // integer in the parent, so the tag stays for the code below. Closing the root ends
            // reading whatever type the tag names.
            if (open_.empty() || type_of(rest_.front()) == kdl_type_t::unknown) {
                skip(1);
                return !open_.empty();
            }
        }
        container_t* const parent = open_.empty() ? nullptr : open_.back();
        std::string key = parent && parent->type() == kdl_type_t::object ? take_key() : std::string();
        // The key may have used up the input, and the code below needs a tag to look at.
        if (rest_.empty()) {
            return false;
        }
        const kdl_type_t type = type_of(rest_.front());
        if (type == kdl_type_t::array || type == kdl_type_t::object) {
            return open_container(parent, std::move(key), type);
        }
        // Without a parent the scalar is not consumed and reading ends, since a root must be a
        // container.
        if (parent) {
            parent->add(std::move(key), take_scalar());
        }
        return parent != nullptr;
    }

    bool open_container(container_t* parent, std::string key, kdl_type_t type) {
        if (!parent && !root_.empty()) {
            return false;
        }
        // The container after the hundredth discards the whole tree, not just the part that is too
        // deep.
        if (open_.size() == kdl_max_depth) {
            log_error(os::format(u"containers nested deeper than %u.", kdl_max_depth));
            root_ = {};
            return false;
        }
        kdl_value_t value;
        value.container_ = std::make_shared<container_t>(type);
        // When the object already has the key, add returns the first member. If that is a
        // container, it is opened again and takes the new values as well; if it is a scalar, its
        // null container goes on the stack. The raw pointer stays good while the parent's vector
        // grows, because the container has its own allocation.
        const kdl_value_t& opened = parent ? parent->add(std::move(key), std::move(value)) : root_ = std::move(value);
        open_.push_back(opened.container_.get());
        skip(1);
        return true;
    }

    kdl_value_t take_scalar() {
        kdl_value_t value;
        // The view runs from the tag to the end of the document; the value is decoded when someone
        // reads it.
        value.bytes_ = rest_;
        const kdl_type_t type = value.type();
        if (type == kdl_type_t::pooled_string) {
            value.pool_ = pool_;
        }
        const bool has_data = type == kdl_type_t::string || type == kdl_type_t::binary;
        // An unreadable length counts as 0. For the tag 0x17 and the length 5, the two skips drop
        // 2 bytes and then 5.
        const std::uint64_t data_size = has_data ? number_of(rest_).value_or(0) : 0;
        skip(1 + byte_count(width_of(rest_.front())));
        skip(data_size);
        return value;
    }

    // Keys need not be stored as text: the number 12 becomes the key "12". Lowercasing changes
    // ASCII letters alone, so other UTF-8 bytes survive.
    std::string take_key() {
        std::string key = take_scalar().to_string();
        if (lowercase_keys_) {
            for (char& c : key) {
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            }
        }
        return key;
    }

    os::byte_view_t& rest_;
    bool lowercase_keys_;
    std::shared_ptr<const pool_t> pool_;
    kdl_value_t root_;
    /// Innermost last. Null stands for a container whose key a scalar had taken: it has nowhere to put values.
    std::vector<container_t*> open_;
};

/// Walks the tags of a document without building it, and stops at the first thing that the writer would not make.
class checker_t {
public:
    explicit checker_t(os::byte_view_t bytes) : bytes_(bytes) {}

    bool whole() {
        if (!read_pool() || at_ == bytes_.size() || !is_container(type_of(bytes_[at_])) ||
            (bytes_[at_] & close_bit) != 0) {
            return false;
        }
        while (at_ < bytes_.size()) {
            if (!step()) {
                return false;
            }
            if (open_.empty()) {
                // The close of the root must be the last byte; anything after it makes the
                // document not whole.
                return at_ == bytes_.size();
            }
        }
        return false;
    }

private:
    // In an object, at_key flips after a key and again after its value; arrays leave it unused.
    struct open_t {
        bool object;
        bool at_key = true;
    };

    static bool is_container(kdl_type_t type) { return type == kdl_type_t::array || type == kdl_type_t::object; }

    bool read_pool() {
        if (bytes_.empty() || bytes_[0] != pool_mark) {
            return true;
        }
        for (at_ = 1; at_ < bytes_.size() && bytes_[at_] != pool_mark; at_ += 1U + bytes_[at_]) {
            ++pool_size_;
        }
        // The last jump may have passed the end, which means a cut-off string or no closing mark.
        if (at_ >= bytes_.size()) {
            return false;
        }
        ++at_;
        return true;
    }

    bool step() {
        const std::uint8_t tag = bytes_[at_];
        const kdl_type_t type = type_of(tag);
        if ((tag & close_bit) != 0) {
            // An object may close where a key would stand, but not between a key and its value.
            if (open_.empty() || (open_.back().object && !open_.back().at_key)) {
                return false;
            }
            open_.pop_back();
            if (type == kdl_type_t::unknown) {
                ++at_;
                return true;
            }
            if (open_.empty()) {
                return false;
            }
        }
        const kdl_width_t width = width_of(tag);
        if (type == kdl_type_t::unknown || type > kdl_type_t::pooled_string || width > kdl_width_t::eight) {
            return false;
        }
        const std::size_t size = byte_count(width);
        // Subtracting from the size cannot wrap here, as the tag itself lies within the bytes.
        if (size > bytes_.size() - at_ - 1) {
            return false;
        }
        // Lowest byte first: 0x34 0x12 gives 0x1234.
        std::uint64_t number = 0;
        for (std::size_t i = 0; i < size; ++i) {
            number |= std::uint64_t{bytes_[at_ + 1 + i]} << (8 * i);
        }
        at_ += 1 + size;
        const bool key = !open_.empty() && open_.back().object && open_.back().at_key;
        if (key && type != kdl_type_t::string && type != kdl_type_t::pooled_string) {
            return false;
        }
        if (type == kdl_type_t::string || type == kdl_type_t::binary) {
            // Compared with what is left before at_ moves, so that a huge length cannot overflow
            // the sum.
            if (number > bytes_.size() - at_) {
                return false;
            }
            at_ += static_cast<std::size_t>(number);
        } else if (type == kdl_type_t::pooled_string && number >= pool_size_) {
            return false;
        }
        // Must come before the push below: the object that holds a new container then expects a
        // key once that container closes.
        if (!open_.empty() && open_.back().object) {
            open_.back().at_key = !open_.back().at_key;
        }
        if (is_container(type)) {
            if (open_.size() == kdl_max_depth) {
                return false;
            }
            open_.push_back({.object = type == kdl_type_t::object});
        }
        return true;
    }

    os::byte_view_t bytes_;
    std::size_t at_ = 0;
    std::uint64_t pool_size_ = 0;
    std::vector<open_t> open_;
};

} // namespace kdl_detail

bool kdl_is_whole(os::byte_view_t bytes) {
    return kdl_detail::checker_t(bytes).whole();
}

kdl_value_t kdl_deserialize(os::byte_view_t bytes, bool lowercase_keys) {
    return kdl_deserialize_next(bytes, lowercase_keys);
}

kdl_value_t kdl_deserialize_next(os::byte_view_t& bytes, bool lowercase_keys) {
    // The parser advances the view it is given, which here is the caller's own; kdl_deserialize
    // passes its copy instead.
    return kdl_detail::parser_t(bytes, lowercase_keys).parse();
}

// Relies on bytes_ being declared before root_: the tree must view the member, not the parameter
// that was moved from.
kdl_document_t::kdl_document_t(os::bytes_t bytes, bool lowercase_keys)
    : bytes_(std::move(bytes)), root_(kdl_deserialize(bytes_, lowercase_keys)) {}

} // namespace velmora
