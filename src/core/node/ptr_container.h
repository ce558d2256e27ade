#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace velmora {

/// The key of a container that keeps its nodes in the order of their insertion.
struct none_key {};

} // namespace velmora

namespace velmora::ptr_container {

/// Changes whenever a node of the kind is inserted anywhere or changes its place in the order. A node does not know
/// its containers, so this is how they learn that they must sort again.
template <class Key>
inline std::uint32_t insertion_serial = 0;

/// A list of nodes that may be changed while it is walked, also by the nodes that the walk calls. An entry whose node
/// is gone stays where it is until no pass can reach it. Main thread only.
///
/// `Key` is `none_key` or has `static bool less(const Node&, const Node&)`. `Pointer` is a weak or a shared pointer.
template <class Node, class Key = none_key, class Pointer = std::weak_ptr<Node>>
class container_t {
public:
    static constexpr std::size_t max_entries = 0x0fffffff;

    container_t() = default;
    container_t(const container_t&) = delete;
    container_t& operator=(const container_t&) = delete;
    ~container_t() = default;

    /// Appends a node and hands it back. Null stores nothing.
    template <class Derived>
    std::shared_ptr<Derived> insert(std::shared_ptr<Derived> node) {
        sweep_back();
        sweep_front();
        if (!node) {
            return node;
        }
        if (entries_.size() == max_entries) {
            throw std::length_error("list too long");
        }
        entries_.emplace_back(std::shared_ptr<Node>(node));
        if constexpr (keyed) {
            ++insertion_serial<Key>;
        }
        return node;
    }

    /// One pass: calls `visit` with each node as a `Node&`, or as its shared pointer if that is what it takes. The node
    /// lives through its call. A node appended meanwhile is reached too, unless the last one was being called.
    template <class Visit>
    void for_each(Visit&& visit) {
        sort_when_stale();
        const pass_t pass(depth_);
        const bool outermost = depth_ == 1;
        for (auto entry = entries_.begin(); entry != entries_.end();) {
            const auto successor = std::next(entry);
            if (const std::shared_ptr<Node> node = lock(*entry)) {
                if constexpr (std::is_invocable_v<Visit&, Node&>) {
                    visit(*node);
                } else {
                    visit(node);
                }
            } else if (outermost) {
                entries_.erase(entry);
            }
            entry = outermost ? successor : std::next(entry);
        }
    }

    /// Empties every entry of this node.
    void remove(const Node& node) {
        // The node's destructor may come back here, so it must not run before the walk is over.
        std::shared_ptr<Node> last_reference;
        for (Pointer& entry : entries_) {
            if (std::shared_ptr<Node> held = lock(entry); held.get() == &node) {
                last_reference = std::move(held);
                entry.reset();
            }
        }
    }

    void clear() {
        std::vector<Pointer> released;
        for (Pointer& entry : entries_) {
            released.push_back(std::exchange(entry, {}));
        }
        sweep_front();
    }

    /// Whether no entry holds a node.
    [[nodiscard]] bool empty() {
        sweep_front();
        return std::ranges::all_of(entries_, is_empty);
    }

    /// Counts the empty entries too.
    [[nodiscard]] std::size_t entry_count() const { return entries_.size(); }

protected:
    void sort_when_stale() {
        if constexpr (keyed) {
            if (depth_ == 0 && sorted_serial_ != insertion_serial<Key>) {
                sorted_serial_ = insertion_serial<Key>;
                if (!std::is_sorted(entries_.begin(), entries_.end(), comes_before)) {
                    entries_.sort(comes_before);
                }
            }
        }
    }

private:
    static constexpr bool keyed = !std::is_same_v<Key, none_key>;

    class pass_t {
    public:
        explicit pass_t(int& depth) : depth_(++depth) {}
        pass_t(const pass_t&) = delete;
        pass_t& operator=(const pass_t&) = delete;
        ~pass_t() { --depth_; }

    private:
        int& depth_;
    };

    static std::shared_ptr<Node> lock(const std::weak_ptr<Node>& entry) { return entry.lock(); }
    static std::shared_ptr<Node> lock(const std::shared_ptr<Node>& entry) { return entry; }
    static bool is_empty(const Pointer& entry) { return entry.use_count() == 0; }

    /// Empty entries go last.
    static bool comes_before(const Pointer& left_entry, const Pointer& right_entry) {
        const std::shared_ptr<Node> left = lock(left_entry);
        const std::shared_ptr<Node> right = lock(right_entry);
        return left && (!right || Key::less(*left, *right));
    }

    void sweep_back() {
        while (depth_ == 0 && !entries_.empty() && is_empty(entries_.back())) {
            entries_.pop_back();
        }
    }

    void sweep_front() {
        while (depth_ == 0 && !entries_.empty() && is_empty(entries_.front())) {
            entries_.pop_front();
        }
    }

    std::list<Pointer> entries_;
    int depth_ = 0;
    std::uint32_t sorted_serial_ = insertion_serial<Key>;
};

} // namespace velmora::ptr_container
