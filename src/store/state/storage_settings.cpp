#include "store/state/storage_settings.h"

namespace velmora::data {
namespace {

storage_settings_t settings;
bool stale = true;

} // namespace

storage_settings_t storage_settings() {
    return settings;
}

void invalidate_storage_settings() {
    stale = true;
}

void set_storage_settings(const storage_settings_t& given) {
    settings = given;
    stale = false;
}

} // namespace velmora::data
