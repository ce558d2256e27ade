#pragma once

namespace app {

/// Takes down whatever start-up has reached, and leaves nothing behind that another start could notice.
void shut_down();

} // namespace app
