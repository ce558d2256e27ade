#include "store/life_cycle.h"

#include "foundation/files/base_folders.h"
#include "foundation/system/product.h"
#include "store/import/import_source.h"
#include "store/save/save_game.h"
#include "store/save/slot_files.h"
#include "store/save/slot_recovery.h"
#include "store/state/reset.h"

namespace velmora::data {

void start_store() {
    // Until a script names an earlier title, the game imports from itself.
    SetImportBaseFolder(find_newest_save(product_id));
    restore_interrupt_backup();
    recover_save_folder();
}

void shut_down_store() {
    clear_store();
    reset_saves();
    reset_import();
}

} // namespace velmora::data
