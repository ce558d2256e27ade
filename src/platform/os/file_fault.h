#pragma once

#include "platform/os/file.h"

#include <functional>
#include <string_view>

/// Lets tests fail the operations of file.h, to show what a failing disk does to the player's files.
namespace os {

enum class file_operation_t { open_to_read, open_to_write, read, write, flush, close, replace, remove, make_folder };

/// Asked before each operation, with its path (of a replace, the target). Any answer but none is the operation's
/// error. A write that fails this way has written half of its bytes, as on a full disk. Only files opened for writing
/// are asked about on closing.
using file_fault_t = std::function<file_error_t(file_operation_t, std::u16string_view path)>;

/// An empty function ends the faults. Call it while no other thread works on files.
void set_file_fault(file_fault_t fault);

} // namespace os
