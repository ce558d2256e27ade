#pragma once

#include "platform/font/log_font.h"
#include "platform/math/geometry.h"
#include "scenario/message/key_repeat.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

class CBackLogWindow;

/// One page. Its lines keep their tags.
struct CBackLogEntry {
    std::u16string name;
    std::u16string face;
    /// An empty one stands for a page that was recorded without a voice.
    std::vector<std::u16string> voices;
    font::description_t style;
    std::vector<std::u16string> lines;

    /// Replaying it would be heard.
    [[nodiscard]] bool has_audible_voice() const;
};

/// The pages that the reader has seen, and the window that shows them. Nothing is recorded while that is open.
class CBackLog {
public:
    CBackLog();
    ~CBackLog();

    // The page being built
    void SetName(std::u16string_view name);
    void SetFace(std::u16string_view face);
    void AddVoice(std::u16string_view voice);
    /// The page takes the current slot's style.
    void AddLine(std::u16string_view line);
    /// Appends it, unless it is blank or recording is off, and starts a new one.
    void Commit();

    /// Writes one entry straight into the log, and leaves the page being built alone.
    void Record(std::u16string_view message, std::u16string_view name = {}, std::u16string_view voice = {},
                std::u16string_view face = {});

    /// Oldest first.
    [[nodiscard]] const std::deque<CBackLogEntry>& entries() const { return log_; }
    [[nodiscard]] std::size_t Count() const { return log_.size(); }
    void Dump() const;
    /// For a new scene: no entries, no page and no window.
    void Reset();

    // The window

    /// Null once it has faded out.
    [[nodiscard]] const CBackLogWindow* window() const { return window_.get(); }
    [[nodiscard]] bool IsOpen() const;
    /// Ends auto and skip mode, and sets the message window and the frame menus aside until Close().
    void Open(bool to_oldest);
    void Close();
    /// The frame's input step. While the window is open, it makes `seconds` as good as 0.
    void Update(std::optional<math::point_t> pointer, double& seconds, bool& handled);
    /// Over the scene's pictures, in the states of a scope_2d_t.
    void Draw();

private:
    void take_keys(std::optional<math::point_t> pointer, double seconds, bool& handled);

    std::deque<CBackLogEntry> log_;
    CBackLogEntry current_;
    std::unique_ptr<CBackLogWindow> window_;
    key_repeater_t repeater_;
};

[[nodiscard]] CBackLog& msgwin_state();

} // namespace scenario
