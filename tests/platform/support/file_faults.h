#pragma once

#include "platform/os/file_fault.h"

#include <functional>
#include <utility>

namespace test {

/// Fails file operations while it lives.
class file_faults_t {
public:
    explicit file_faults_t(os::file_fault_t fault) { os::set_file_fault(std::move(fault)); }
    /// Fails every operation of one kind.
    explicit file_faults_t(os::file_operation_t failing, os::file_error_t error = os::file_error_t::disk_full);
    file_faults_t(const file_faults_t&) = delete;
    file_faults_t& operator=(const file_faults_t&) = delete;
    ~file_faults_t() { os::set_file_fault({}); }
};

enum class fault_span_t {
    once,    ///< the disk recovers after the failed operation
    for_good ///< all later operations fail too, which also leaves the files as a killed process would
};

/// Runs prepare, act and check again and again, with the first file operation of act failing, then the second, and so
/// on, until act gets through without a fault. Operations on the log are left alone. Returns the number of faults.
int fail_each_file_operation(const std::function<void()>& prepare, const std::function<void()>& act,
                             const std::function<void()>& check, fault_span_t span = fault_span_t::once);

} // namespace test
