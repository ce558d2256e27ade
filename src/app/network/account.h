#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The player's account on the information site, and what signing in brings back.
///
/// The registry value "UserAccount" keeps the packed account text with the user name alone; the password lies in the
/// keyring. In memory the account record holds both, as the site's requests carry them.
namespace app::network {

struct account_t {
    std::string user;     ///< In the thread code page, at most max_account_field characters.
    std::string password; ///< Likewise.
};

inline constexpr std::size_t max_account_field = 79;
inline constexpr std::size_t account_text_size = 1024;

/// "username=" and the escaped name, "&password=" and the escaped password, within account_text_size with its NUL.
[[nodiscard]] std::string make_account_text(const account_t& account);
/// Reads what make_account_text makes. A text without "username=" gives an empty account.
[[nodiscard]] account_t read_account_text(std::string_view text);

/// The account in memory, unpacked; empty when none is stored.
[[nodiscard]] account_t current_account();

/// Stores it from the two edits: the name in the registry, the password in the keyring. Signing in counts as not
/// confirmed afterwards. False when the password found no keyring and lasts for this run only.
bool store_account(const account_t& account);
/// Forgets the account, the login parameters and the confirmation.
void clear_account();
/// Puts the password from the keyring beside the stored name. A password that an older run stored in the registry
/// moves to the keyring.
void restore_account();

/// The answer of the site's login page.
struct login_answer_t {
    int code = -1;
    std::string message; ///< In code page 932.
    std::vector<std::pair<std::string, std::string>> parameters;
    bool reached = false; ///< False when the site could not be asked at all.
};

/// The first line "CODE MESSAGE", then up to 128 "key=value" lines.
[[nodiscard]] login_answer_t parse_login_answer(std::string answer);
/// On the main thread: takes the parameters and, for code 100, the confirmation.
void apply_login_answer(const login_answer_t& answer);

[[nodiscard]] bool login_confirmed();
/// With a key, the first value of that key, which is remembered; without one, the next value of the remembered key.
[[nodiscard]] std::optional<std::string> GetLoginParam(std::optional<std::string_view> key);

/// The sign-in on a thread of its own. It touches nothing but its answer, which it hands to the main thread.
class login_test_t {
public:
    using deliver_t = std::function<void(std::function<void()>)>;

    /// One at a time. `on_answer` runs on the main thread, through `deliver`, after the answer was applied.
    static void start(deliver_t deliver, std::function<void(const login_answer_t&)> on_answer);
    [[nodiscard]] static bool running();
    /// Handles the main thread's messages until the answer is applied or the time is up. True when none runs then.
    static bool wait(std::chrono::milliseconds most);
};

} // namespace app::network
