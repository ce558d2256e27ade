#pragma once

#include <cstdint>
#include <map>

/// The living objects of one kind, in the order of their construction. Each adds itself when it is made and removes
/// itself when it ends, which may happen at any moment of a walk.
template <class T>
class live_list_t {
public:
    /// Never given out twice, so it can be asked about after its object has gone.
    using ticket_t = std::uint64_t;

    /// The process's list. It is never destroyed, as an object with static storage may end after it would be.
    [[nodiscard]] static live_list_t& instance() {
        static live_list_t& list = *new live_list_t;
        return list;
    }

    [[nodiscard]] ticket_t add(T& object) {
        objects_.emplace_hint(objects_.end(), ++last_, &object);
        return last_;
    }

    void remove(ticket_t ticket) { objects_.erase(ticket); }
    [[nodiscard]] bool contains(ticket_t ticket) const { return objects_.contains(ticket); }
    [[nodiscard]] bool empty() const { return objects_.empty(); }

    /// Visits those that were there at the start and still are when their turn comes.
    template <class Visitor>
    void for_each(Visitor visit) {
        const ticket_t newest = last_;
        for (auto next = objects_.begin(); next != objects_.end() && next->first <= newest;) {
            const ticket_t ticket = next->first;
            visit(*next->second);
            next = objects_.upper_bound(ticket);
        }
    }

private:
    std::map<ticket_t, T*> objects_;
    ticket_t last_ = 0;
};
