#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// A named scene on the process stack. Main thread only.
///
/// A process is the new top from its construction on, and stays on the stack until its last Release(). Its memory
/// lives on while anyone holds a shared pointer, so a process may be released from inside its own update or draw.
/// Make one with StartProcess.
class CProcess : public std::enable_shared_from_this<CProcess> {
public:
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;
    virtual ~CProcess();

    /// Answers whether the process below may run too. The frame heeds only the system menu's answer.
    virtual bool update(double /*seconds*/) { return true; }
    virtual void draw() {}
    /// Offers a message of the main window. True consumes it.
    virtual bool message(std::uint32_t /*message*/, std::uintptr_t /*wparam*/, std::intptr_t /*lparam*/) {
        return false;
    }
    virtual void notification() {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool IsNamed(std::string_view name) const { return name_ == name; }

    /// An inactive process is not updated, and an invisible one is not drawn.
    [[nodiscard]] bool active() const { return active_; }
    void set_active(bool active) { active_ = active; }
    [[nodiscard]] bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }

    /// Keeps the process on the stack through one more Release().
    void share() { ++references_; }
    /// Gives up one claim on the stack. The last takes the process off it at once.
    void Release();
    [[nodiscard]] bool on_stack() const { return references_ > 0; }

protected:
    explicit CProcess(std::string name);

    /// Runs once the process is off the stack, for what must not wait until the last holder lets go.
    virtual void on_release() {}

private:
    template <class Process, class... Arguments>
    friend std::shared_ptr<Process> StartProcess(Arguments&&... arguments);

    std::string name_;
    std::shared_ptr<CProcess> self_;
    int references_ = 1;
    bool active_ = true;
    bool visible_ = true;
};

/// Makes a process, which is the new top. The stack keeps it alive until it is released.
template <class Process, class... Arguments>
std::shared_ptr<Process> StartProcess(Arguments&&... arguments) {
    auto process = std::make_shared<Process>(std::forward<Arguments>(arguments)...);
    if (CProcess& base = *process; base.on_stack()) {
        base.self_ = process;
    }
    return process;
}

// The queries answer null when there is no such process, or while its constructor is still running.

[[nodiscard]] std::shared_ptr<CProcess> TopProcess();
/// The uppermost process of exactly this name.
[[nodiscard]] std::shared_ptr<CProcess> FindProcess(std::string_view name);
[[nodiscard]] std::shared_ptr<CProcess> ProcessBelow(const CProcess& process);
/// The whole stack as it is now, from the bottom up.
[[nodiscard]] std::vector<std::shared_ptr<CProcess>> AllProcesses();
[[nodiscard]] bool IsTopProcess(std::string_view name);

/// Moves a process to the top and returns it; null when it is not on the stack.
CProcess* RaiseProcess(CProcess* process);
/// One Release() of the top process, whatever it is.
void ReleaseTopProcess();
/// Empties the stack from the top down, for shut-down.
void ReleaseAllProcesses();
