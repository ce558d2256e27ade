#pragma once

#include <limits>
#include <memory>

namespace menu2 {

/// Holding Cancel or the right mouse button for half a second cancels once a frame, which closes menu after menu.
/// The gesture exists while some widget holds a share of its one state.
class CLongCancel {
public:
    /// Takes a share, or gives it up.
    static void Hold(std::shared_ptr<CLongCancel>& holder, bool on);
    /// Uses up the current long press: nothing more comes of it until both buttons are released.
    static void Consume();
    /// Null while nobody holds it.
    [[nodiscard]] static std::shared_ptr<CLongCancel> current();

    /// Whether the press in progress can no longer become a long one.
    [[nodiscard]] bool used_up() const;
    /// One frame. True while the press has lasted long enough.
    bool step(bool held, double now);

private:
    /// A press that began before the state was made does not count.
    enum class state_t { released, unknown, held };

    static constexpr double never = std::numeric_limits<double>::infinity();
    static constexpr double hold_seconds = 0.5;

    state_t state_ = state_t::unknown;
    double deadline_ = never;
};

} // namespace menu2
