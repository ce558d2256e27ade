/*
 * Keeps the process stack as a vector of raw pointers and answers queries with shared ones. A
 * process enters in its constructor and leaves at its last Release(); in between, its own self_
 * keeps it alive.
 */
#include "process/process.h"

#include <algorithm>

namespace {

/// From the bottom up. Never destroyed, as a process that a static object holds may outlive any other static.
std::vector<CProcess*>& stack() {
    static auto& processes = *new std::vector<CProcess*>;
    return processes;
}

std::shared_ptr<CProcess> hold(CProcess* process) {
    return process->weak_from_this().lock();
}

} // namespace

CProcess::CProcess(std::string name) : name_(std::move(name)) {
    stack().push_back(this);
}

CProcess::~CProcess() {
    // After a last Release() there is nothing left to erase. This is for a process that dies while
    // still listed, such as one whose derived constructor throws.
    std::erase(stack(), this);
}

void CProcess::Release() {
    if (!on_stack() || --references_ > 0) {
        return;
    }
    // self_ may be the last owner. Held in a local, the object outlives on_release() and is
    // destroyed only on return.
    const auto until_return = std::move(self_);
    std::erase(stack(), this);
    on_release();
}

std::shared_ptr<CProcess> TopProcess() {
    return stack().empty() ? nullptr : hold(stack().back());
}

std::shared_ptr<CProcess> FindProcess(std::string_view name) {
    const auto found =
        std::find_if(stack().rbegin(), stack().rend(), [&](const CProcess* process) { return process->IsNamed(name); });
    return found == stack().rend() ? nullptr : hold(*found);
}

std::shared_ptr<CProcess> ProcessBelow(const CProcess& process) {
    const auto found = std::ranges::find(stack(), &process);
    return found == stack().end() || found == stack().begin() ? nullptr : hold(*(found - 1));
}

std::vector<std::shared_ptr<CProcess>> AllProcesses() {
    std::vector<std::shared_ptr<CProcess>> processes;
    for (CProcess* process : stack()) {
        if (auto held = hold(process)) {
            processes.push_back(std::move(held));
        }
    }
    return processes;
}

bool IsTopProcess(std::string_view name) {
    return !stack().empty() && stack().back()->IsNamed(name);
}

CProcess* RaiseProcess(CProcess* process) {
    const auto found = std::ranges::find(stack(), process);
    if (found == stack().end()) {
        return nullptr;
    }
    // Raising B in A B C D gives A C D B: the others keep their order.
    std::rotate(found, found + 1, stack().end());
    return process;
}

void ReleaseTopProcess() {
    if (!stack().empty()) {
        stack().back()->Release();
    }
}

void ReleaseAllProcesses() {
    // A shared process takes several rounds, as each gives up one claim.
    while (!stack().empty()) {
        ReleaseTopProcess();
    }
}
