#include "ui/menu2/root/lock.h"

namespace menu2 {

std::recursive_mutex& menu2_lock() {
    static std::recursive_mutex lock;
    return lock;
}

} // namespace menu2
