#include "app/last_run.h"

#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "platform/os/file.h"
#include "platform/os/path.h"

namespace app {

void keep_log_of_crashed_run() {
    const std::u16string log = LogFilePath();
    const std::u16string kept = os::with_extension(log, u".crash.log");
    if (log.empty() || !os::file_exists(log)) {
        return;
    }
    // Whatever goes wrong, the new log comes first: the old one is then lost, but the new run can be followed.
    if (const os::file_status_t moved = os::replace_file(log, kept, true); !moved) {
        DebugPrintW(u"The log of the run before, which did not end cleanly, could not be kept as \"%s\". %lu",
                    ShownPath(kept), moved.code());
    }
}

void remove_left_temporaries() {
    for (const std::u16string& folder : {CreateWriteFileName(WRITE_KIND::plain, u""),
                                         CreateWriteFileName(WRITE_KIND::plain, u"ss"), product_config_folder()}) {
        if (!folder.empty() && os::folder_exists(folder)) {
            os::remove_left_temporaries(folder);
        }
    }
}

} // namespace app
