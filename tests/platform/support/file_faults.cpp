/*
 * Makes file operations fail on purpose, either all of one kind or each in turn by its number. The
 * loop runs act once per number and counts the operations as they come, which also tells it when
 * to stop.
 */
#include "platform/support/file_faults.h"

#include <gtest/gtest.h>

namespace test {

file_faults_t::file_faults_t(os::file_operation_t failing, os::file_error_t error)
    : file_faults_t([=](os::file_operation_t operation, std::u16string_view) {
          return operation == failing ? error : os::file_error_t::none;
      }) {}

int fail_each_file_operation(const std::function<void()>& prepare, const std::function<void()>& act,
                             const std::function<void()>& check, fault_span_t span) {
    for (int failing = 0;; ++failing) {
        SCOPED_TRACE(testing::Message() << "with file operation " << failing << " failing");
        prepare();
        int count = 0;
        {
            // The fault is set only within this block, so prepare and check work on an undisturbed
            // disk.
            const file_faults_t faults([&](os::file_operation_t, std::u16string_view path) {
                if (path.ends_with(u".log")) {
                    return os::file_error_t::none;
                }
                const int number = count++;
                const bool fails = span == fault_span_t::once ? number == failing : number >= failing;
                return fails ? os::file_error_t::device_error : os::file_error_t::none;
            });
            act();
        }
        check();
        // If act makes 7 operations, rounds 0 to 6 each fail one. Round 7 counts 7 without
        // reaching its number, and 7 is returned.
        if (count <= failing) {
            return failing;
        }
    }
}

} // namespace test
