/*
 * Saving is one sequence: a writer callback fills an open file, the file is flushed on request and
 * then closed, and a failure at any step stops the rest. SaveFile runs it on a temporary file and
 * then replaces the target, while SaveFileNoTmp runs it on the target itself. The byte and the
 * zipped variants only prepare a writer or a blob and end in the callback version of SaveFile, so
 * its clean-up covers them too.
 */
#include "foundation/files/save_file.h"

#include "foundation/files/file_lookup.h"
#include "foundation/files/zip.h"
#include "foundation/system/log.h"
#include "platform/os/path.h"

namespace {

// Calling an empty std::function would throw, so an empty writer is tested first and counts as
// failure. The file's own status comes last, which catches a failed write after which the writer
// still returned true.
bool call_writer(const file_writer_t& writer, _CFile& file) {
    try {
        return writer && writer(file) && file.status();
    } catch (...) {
        return false;
    }
}

/// Runs the writer, flushes and closes. A full disk may show at any of the three.
bool fill_and_close(const char* operation, _CFile& file, const file_writer_t& writer, bool flush) {
    if (!call_writer(writer, file)) {
        DebugPrint("%s:writer: error. --", operation);
        return false;
    }
    if (flush && !file.flush()) {
        DebugPrint("%s:_CFile::flush: error. %lu", operation, file.status().code());
        return false;
    }
    if (!file.close()) {
        DebugPrint("%s:_CFile::close: error. %lu", operation, file.status().code());
        return false;
    }
    return true;
}

// The flush choice goes to the replacement as well, since the promise made with flush covers the
// new name and not just the content.
bool move_over(std::u16string_view temporary, std::u16string_view target, bool flush) {
    const os::file_status_t status = os::replace_file(temporary, target, flush);
    if (!status) {
        DebugPrint("SaveFile:MoveFileEx: error. %lu", status.code());
    }
    return static_cast<bool>(status);
}

} // namespace

file_writer_t StandardWriter(os::byte_view_t bytes) {
    return [bytes](_CFile& file) {
        const bool written = file.write(bytes);
        // The code is logged here because call_writer reduces a failure to false, and its caller
        // prints none.
        if (!written) {
            DebugPrint("StandardWriter:_CFile::write: error. %lu", file.status().code());
        }
        return written;
    };
}

bool SaveFile(std::u16string_view path, const file_writer_t& writer, bool flush) {
    // A path that could not be built is empty, and must not put a temporary file into the current folder.
    if (os::file_name(path).empty()) {
        DebugPrint("SaveFile:_CFile::open: error. %lu", os::file_error_t::invalid_name);
        return false;
    }
    _CFile file;
    if (!file.open_temporary(os::folder_of(path))) {
        DebugPrint("SaveFile:_CFile::open: error. %lu", file.status().code());
        DebugPrintW(u" + \"%s\"", ShownPath(file.path()));
        return false;
    }
    // The name is needed after the file is closed, both for the move and for the removal.
    const std::u16string temporary = file.path();
    // The order matters: the move is reached only after a successful close, so a partly written
    // temporary file cannot replace the target.
    if (fill_and_close("SaveFile", file, writer, flush) && move_over(temporary, path, flush)) {
        return true;
    }
    // First the room is given back: the log may lie on the same full disk.
    file.close();
    os::remove_file(temporary);
    DebugPrintW(u" + \"%s\"", ShownPath(temporary));
    return false;
}

bool SaveFile(std::u16string_view path, os::byte_view_t bytes, bool flush) {
    return SaveFile(path, StandardWriter(bytes), flush);
}

bool SaveZippedFile(std::u16string_view path, os::byte_view_t bytes, bool flush) {
    // Packing happens wholly in memory, so when it fails no file has been touched yet.
    const std::optional<os::bytes_t> blob = ByteToZip(default_zip_level, bytes);
    if (!blob) {
        DebugWriteLine("SaveZippedFile:ByteToZip: error. --");
        return false;
    }
    if (!SaveFile(path, *blob, flush)) {
        DebugWriteLine("SaveZippedFile:SaveFile: error. --");
        return false;
    }
    return true;
}

bool SaveFileNoTmp(std::u16string_view path, const file_writer_t& writer, bool flush) {
    _CFile file;
    if (!file.open(path, os::open_mode_t::create)) {
        DebugPrint("SaveFileNoTmp:_CFile::open: error. %lu", file.status().code());
        return false;
    }
    return fill_and_close("SaveFileNoTmp", file, writer, flush);
}
