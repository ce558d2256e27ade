/*
 * Settles where the log goes: a path already set is kept, otherwise a default made from product_id
 * is stored, so that later callers get the same file until it is detached.
 */
#include "foundation/files/file_kinds.h"
#include "foundation/system/log.h"
#include "foundation/system/log_file.h"
#include "foundation/system/product.h"

std::u16string LogFilePathUnnamed() {
    std::u16string path = log_file::path();
    return path.empty() ? CreateWriteFileName(WRITE_KIND::plain, os::format(u"%s.log", product_id)) : path;
}

std::u16string LogFilePath() {
    if (log_file::path().empty()) {
        log_file::set_path(LogFilePathUnnamed());
    }
    return log_file::path();
}

void DetachLogFile() {
    log_file::set_path({});
}

void KeepLogUntilNamed() {
    log_file::keep_until_named();
}
