#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>

/// Objects that have their shared pointer while their constructor still runs, so that it can enter them in containers.
///
///     class flash_t : public advancer::node_t, public pre_shared::enable_pre_shared_from_this<flash_t> {
///     public:
///         explicit flash_t(core::core_t& core) { core.advancers().insert(shared_from_this()); }
///     };
///     const auto flash = pre_shared::make<flash_t>(core);
namespace velmora::pre_shared {
namespace detail {

/// Names, for as long as it lives, the owner of the memory in which an object is being constructed. These nest.
class construction_t {
public:
    construction_t(std::weak_ptr<void> owner, std::span<const std::byte> memory);
    construction_t(const construction_t&) = delete;
    construction_t& operator=(const construction_t&) = delete;
    ~construction_t();

    /// Throws std::bad_weak_ptr when `part` does not lie in the object that is being constructed.
    [[nodiscard]] static std::weak_ptr<void> owner_of(const void* part);

private:
    std::weak_ptr<void> owner_;
    std::span<const std::byte> memory_;
    const construction_t* outer_;
};

template <class T>
struct block_t {
    block_t() = default;
    block_t(const block_t&) = delete;
    block_t& operator=(const block_t&) = delete;
    ~block_t() {
        if (constructed) {
            std::destroy_at(constructed);
        }
    }

    alignas(T) std::byte memory[sizeof(T)];
    T* constructed = nullptr;
};

template <class Base>
void shares_the_standard_way(const std::enable_shared_from_this<Base>*);

} // namespace detail

/// A base of `Self`. Such an object can only be made by make().
template <class Self>
class enable_pre_shared_from_this {
public:
    enable_pre_shared_from_this(const enable_pre_shared_from_this&) = delete;
    enable_pre_shared_from_this& operator=(const enable_pre_shared_from_this&) = delete;

    /// Shares the object through a pointer to one of its parts: `shared_from(this)` in a class derived from `Self`, or
    /// the address of a member. Null once the object is being destroyed.
    template <class Part>
    [[nodiscard]] std::shared_ptr<Part> shared_from(Part* part) const {
        const std::shared_ptr<void> owner = owner_.lock();
        return owner ? std::shared_ptr<Part>(owner, part) : nullptr;
    }

    [[nodiscard]] std::shared_ptr<Self> shared_from_this() { return shared_from(static_cast<Self*>(this)); }
    [[nodiscard]] std::shared_ptr<const Self> shared_from_this() const {
        return shared_from(static_cast<const Self*>(this));
    }
    [[nodiscard]] std::weak_ptr<Self> weak_from_this() { return shared_from_this(); }
    [[nodiscard]] std::weak_ptr<const Self> weak_from_this() const { return shared_from_this(); }

protected:
    enable_pre_shared_from_this() : owner_(detail::construction_t::owner_of(this)) {}
    ~enable_pre_shared_from_this() = default;

private:
    std::weak_ptr<void> owner_;
};

/// When the constructor throws, the weak pointers that it gave out expire. It must not leave a strong one with anybody
/// but a suicider list.
template <class T, class... Arguments>
std::shared_ptr<T> make(Arguments&&... arguments) {
    static_assert(
        !requires(T * object) { detail::shares_the_standard_way(object); },
        "std::enable_shared_from_this needs std::make_shared");
    const auto block = std::make_shared<detail::block_t<T>>();
    const detail::construction_t construction(block, block->memory);
    block->constructed = ::new (static_cast<void*>(block->memory)) T(std::forward<Arguments>(arguments)...);
    return {block, block->constructed};
}

} // namespace velmora::pre_shared
