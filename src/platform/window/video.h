#pragma once

/// The connection to the desktop. For use inside the platform layer.
namespace window {

/// Connects on first use; false when that fails. The connection then lasts as long as the process, because the
/// OpenGL entry points are looked up once and must stay valid.
bool start_video();
[[nodiscard]] bool video_started();

/// False when windows are drawn off screen, where nobody sees or operates them.
[[nodiscard]] bool has_desktop();

} // namespace window
