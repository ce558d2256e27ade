#include "ui/menu2/root/lock.h"

namespace menu2 {

std::recursive_mutex& menu2_lock() {
    // Never destroyed: widgets that statics hold still leave the root at exit.
    static auto* const lock = new std::recursive_mutex;
    return *lock;
}

} // namespace menu2
