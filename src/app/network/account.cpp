/*
 * Keeps the player's account and asks the login page about it. The packed text in
 * settings::account_data() holds name and password for the session; store_account writes only the
 * name to the registry and gives the password to the keyring, from which restore_account brings it
 * back. A login test asks on a detached thread, but its answer is applied on the main thread: by
 * the delivered call, by wait or, if it has no handler, by the next login_confirmed or
 * GetLoginParam. The login state and the current worker have no lock, so they belong to the main
 * thread.
 */
#include "app/network/account.h"

#include "app/network/info_site.h"
#include "app/network/keyring.h"
#include "foundation/files/zip.h"
#include "foundation/net/url_encoding.h"
#include "foundation/system/registry.h"
#include "settings/start_up.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace app::network {
namespace {

constexpr std::u16string_view section = u"main";
constexpr std::u16string_view account_value = u"UserAccount";
constexpr std::string_view user_key = "username=";
constexpr std::string_view password_key = "password=";
constexpr int account_zip_level = 6;
constexpr std::size_t max_stored_account = 33792;
constexpr int signed_in_code = 100;
constexpr std::size_t most_login_parameters = 128;

struct login_state_t {
    bool confirmed = false;
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t search_at = 0;
    std::string search_key;
};

login_state_t& login_state() {
    static login_state_t state;
    return state;
}

void wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
}

void wipe(os::bytes_t& bytes) {
    std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
}

// The NUL goes into the record, and unpack stops at it. A failed compression gives an empty
// record, which unpack reads as no account.
os::bytes_t pack(std::string text) {
    text.push_back('\0');
    auto packed =
        ByteToZip(account_zip_level, os::byte_view_t(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    wipe(text);
    return packed ? std::move(*packed) : os::bytes_t();
}

account_t unpack(const os::bytes_t& record) {
    if (record.empty()) {
        return {};
    }
    std::optional<os::bytes_t> bytes = ZipToByte(record);
    if (!bytes) {
        return {};
    }
    std::string text(bytes->begin(), std::find(bytes->begin(), bytes->end(), std::uint8_t{0}));
    wipe(*bytes);
    account_t account = read_account_text(text);
    wipe(text);
    return account;
}

/// The value that follows the key, up to the next "&".
std::string field_after(std::string_view text, std::string_view key, std::size_t& from) {
    const std::size_t at = text.find(key, from);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::size_t start = at + key.size();
    const std::size_t end = std::min(text.find('&', start), text.size());
    // The next search starts behind this value: in "username=ann&password=x%26y" it goes on at 12,
    // the "&", and the password then decodes to "x&y".
    from = end;
    return url_decode(text.substr(start, end - start)).substr(0, max_account_field);
}

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

/// One step of the C tokeniser over a text that it cuts up.
class tokens_t {
public:
    explicit tokens_t(std::string& text) : text_(text) {}

    // Skips leading delimiters, so a run of them counts as one and no token is empty. The
    // delimiters may change from call to call.
    std::optional<std::string> next(std::string_view delimiters) {
        while (at_ < text_.size() && delimiters.find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        if (at_ >= text_.size()) {
            return std::nullopt;
        }
        const std::size_t end = std::min(text_.find_first_of(delimiters, at_), text_.size());
        std::string token = text_.substr(at_, end - at_);
        // One past the delimiter, not on it: after a key, following() sees the first character of
        // its value.
        at_ = std::min(end + 1, text_.size());
        return token;
    }

    /// The character after the last token's end, which the tokeniser overwrote.
    [[nodiscard]] char following() const { return at_ < text_.size() ? text_[at_] : '\0'; }

private:
    // Not owned, so the text has to outlive the tokeniser.
    std::string& text_;
    std::size_t at_ = 0;
};

// Held by the thread as well as by current_worker(), so it outlives a wait that gave up. The lock
// guards `answer` and `applied`; `on_answer` is set before the thread starts and needs none.
struct worker_state_t {
    std::mutex lock;
    std::condition_variable answered;
    std::optional<login_answer_t> answer;
    bool applied = false;
    std::function<void(const login_answer_t&)> on_answer;
};

std::shared_ptr<worker_state_t>& current_worker() {
    static std::shared_ptr<worker_state_t> worker;
    return worker;
}

// Applies an answer once, whichever caller comes first. Pass a copy of the pointer, never
// current_worker() itself: the reset below would empty the parameter while it is still needed.
void take_on_main(const std::shared_ptr<worker_state_t>& worker) {
    login_answer_t answer;
    {
        const std::scoped_lock guard(worker->lock);
        if (worker->applied || !worker->answer) {
            return;
        }
        worker->applied = true;
        answer = *worker->answer;
    }
    // A newer test may have started once this answer was in, and must keep its place.
    if (current_worker() == worker) {
        current_worker().reset();
    }
    apply_login_answer(answer);
    if (worker->on_answer) {
        // Called without the lock and after the reset, so that the handler may ask running() or
        // start another test.
        worker->on_answer(answer);
    }
}

/// The launcher's sign-in has no page to hand its answer to; when it came after the launcher stopped waiting, the
/// next reader on the main thread takes it.
void take_late_answer() {
    if (const std::shared_ptr<worker_state_t> worker = current_worker(); worker && !worker->on_answer) {
        take_on_main(worker);
    }
}

login_answer_t ask_login_page(const std::optional<std::string>& address) {
    std::optional<std::string> answer = address ? fetch_info_page(*address) : std::nullopt;
    if (!answer) {
        // Without an address or a page `reached` is not set, and apply_login_answer then leaves
        // the state as it was.
        return {};
    }
    login_answer_t parsed = parse_login_answer(std::move(*answer));
    parsed.reached = true;
    return parsed;
}

} // namespace

std::string make_account_text(const account_t& account) {
    std::string text;
    const auto add = [&](std::string_view key, std::string_view value) {
        // The text and its NUL fit the buffer; an escape is never cut in two.
        const std::size_t room = account_text_size - 1 - std::min(account_text_size - 1, text.size());
        text.append(key.substr(0, room));
        const std::string encoded = url_encode(value.substr(0, max_account_field));
        std::size_t length = std::min(encoded.size(), account_text_size - 1 - text.size());
        // Steps back over an escape that was begun: "%E3%81" cut at 5 would end in "%8", so the
        // length becomes 3; cut at 3 it stays.
        for (std::size_t back = 1; length < encoded.size() && back <= 2 && back <= length; ++back) {
            if (encoded[length - back] == '%') {
                length -= back;
                break;
            }
        }
        text.append(encoded, 0, length);
    };
    add(user_key, account.user);
    text += "&";
    add(password_key, account.password);
    return text;
}

account_t read_account_text(std::string_view text) {
    account_t account;
    std::size_t from = 0;
    if (text.find(user_key) == std::string_view::npos) {
        return account;
    }
    account.user = field_after(text, user_key, from);
    account.password = field_after(text, password_key, from);
    return account;
}

account_t current_account() {
    return unpack(settings::account_data());
}

bool store_account(const account_t& account) {
    // Read before the settings are overwritten below, as the old name is needed to remove its
    // password from the keyring.
    const account_t previous = current_account();
    if (!previous.user.empty() && previous.user != account.user) {
        forget_password(previous.user);
    }
    bool lasting = true;
    if (!account.password.empty()) {
        lasting = keep_password(account.user, account.password) == kept_t::in_keyring;
    } else {
        forget_password(account.user);
    }
    // The registry gets the name with an empty password field; only the session's copy has both.
    os::bytes_t stored = pack(make_account_text({account.user, {}}));
    RegistryWrite(section, account_value, REG_BINARY, stored);
    settings::account_data() = pack(make_account_text(account));
    login_state().confirmed = false;
    return lasting;
}

void clear_account() {
    // Comes first, as the name is in the data that is wiped next.
    forget_password(current_account().user);
    wipe(settings::account_data());
    settings::account_data().clear();
    RegistryDelete(section, account_value);
    login_state().parameters.clear();
    login_state().confirmed = false;
}

void restore_account() {
    const std::optional<os::bytes_t> stored = RegistryRead(section, account_value, max_stored_account);
    if (const account_t old = unpack(stored.value_or(os::bytes_t())); !old.password.empty()) {
        // An older run kept the password in the registry.
        store_account(old);
        return;
    }
    // This reads the settings and not the registry record above, so they must hold the account
    // already.
    account_t account = current_account();
    if (account.user.empty() || !account.password.empty()) {
        return;
    }
    if (std::optional<std::string> password = find_password(account.user)) {
        account.password = std::move(*password);
        settings::account_data() = pack(make_account_text(account));
        wipe(account.password);
    }
}

// Reads a code, a message and then key=value lines: "100 OK", "name=Ann" and "id=", each with its
// line end, give code 100, message "OK", "Ann" for name and an empty value for id. A code that is
// no number becomes 0.
login_answer_t parse_login_answer(std::string answer) {
    login_answer_t parsed;
    tokens_t tokens(answer);
    const std::optional<std::string> code = tokens.next(" ");
    if (!code) {
        parsed.message = "Error";
        return parsed;
    }
    parsed.code = std::atoi(code->c_str());
    parsed.message = tokens.next("\r\n").value_or(std::string());
    while (parsed.parameters.size() < most_login_parameters) {
        std::optional<std::string> key = tokens.next("=");
        if (!key) {
            break;
        }
        // The tokeniser leaves the line end before a key, so CR LF lines and empty values would give keys that
        // begin with it.
        key->erase(0, std::min(key->find_first_not_of("\r\n"), key->size()));
        std::string value;
        // Without this check the tokeniser would skip the line end and take the next line as the
        // value.
        if (!is_line_end(tokens.following())) {
            std::optional<std::string> found = tokens.next("\r\n");
            if (!found) {
                break;
            }
            value = std::move(*found);
        }
        parsed.parameters.emplace_back(std::move(*key), std::move(value));
    }
    wipe(answer);
    return parsed;
}

void apply_login_answer(const login_answer_t& answer) {
    if (!answer.reached) {
        return;
    }
    login_state().parameters = answer.parameters;
    login_state().search_at = 0;
    // Other codes bring their parameters too, but only this one confirms; store_account and
    // clear_account take that back.
    if (answer.code == signed_in_code) {
        login_state().confirmed = true;
    }
}

bool login_confirmed() {
    take_late_answer();
    return login_state().confirmed;
}

// A key starts a new search, and no key goes on with the last one: with a=1, b=2, A=3, asking for
// "a" gives 1, then no key gives 3, then nothing. Case does not matter.
std::optional<std::string> GetLoginParam(std::optional<std::string_view> key) {
    take_late_answer();
    login_state_t& state = login_state();
    if (key) {
        state.search_key = std::string(*key);
        state.search_at = 0;
    }
    const auto same = [&](const std::string& name) {
        return std::ranges::equal(name, state.search_key, [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    for (; state.search_at < state.parameters.size(); ++state.search_at) {
        if (same(state.parameters[state.search_at].first)) {
            return state.parameters[state.search_at++].second;
        }
    }
    return std::nullopt;
}

void login_test_t::start(deliver_t deliver, std::function<void(const login_answer_t&)> on_answer) {
    if (running()) {
        return;
    }
    auto worker = std::make_shared<worker_state_t>();
    worker->on_answer = std::move(on_answer);
    current_worker() = worker;
    // The settings are read here, on the main thread; the worker has only the address.
    std::thread([worker, deliver = std::move(deliver), address = info_site_address(login_path)] {
        login_answer_t answer = ask_login_page(address);
        {
            const std::scoped_lock guard(worker->lock);
            worker->answer = std::move(answer);
        }
        worker->answered.notify_all();
        // Without `deliver` the answer stays in the worker until wait or a late reader takes it.
        if (deliver) {
            deliver([worker] { take_on_main(worker); });
        }
    }).detach();
}

bool login_test_t::running() {
    const std::shared_ptr<worker_state_t> worker = current_worker();
    if (!worker) {
        return false;
    }
    const std::scoped_lock guard(worker->lock);
    return !worker->answer;
}

bool login_test_t::wait(std::chrono::milliseconds most) {
    const std::shared_ptr<worker_state_t> worker = current_worker();
    if (!worker) {
        return true;
    }
    {
        std::unique_lock guard(worker->lock);
        // The condition also covers an answer that came before the wait began.
        worker->answered.wait_for(guard, most, [&] { return worker->answer.has_value(); });
    }
    // The lock is released by now, as take_on_main locks it again. With no answer yet that call
    // returns at once, and the result is false.
    take_on_main(worker);
    return !running();
}

} // namespace app::network
