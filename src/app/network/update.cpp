#include "app/network/update.h"

#include "app/network/info_site.h"
#include "app/network/servers.h"
#include "data/locale/caption.h"
#include "data/locale/messages.h"
#include "foundation/net/http_client.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/byte_size.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "platform/dialog/dialog.h"
#include "platform/dialog/message_box.h"
#include "platform/os/file.h"
#include "platform/os/format.h"
#include "platform/os/launch.h"
#include "platform/os/path.h"
#include "process/message_box.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <thread>

namespace app::network {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dialog::icon_t;

constexpr int update_status = 101;
constexpr int ask_update_message = 150;
constexpr int switch_off_message = 151;
constexpr int downloading_message = 152;
constexpr int ask_abort_message = 153;
constexpr int download_failed_message = 154;
constexpr int write_failed_message = 155;
constexpr int progress_message = 156;

constexpr int progress_dialog_id = 174;
constexpr int progress_text = 1301;
constexpr int progress_bar = 1302;
constexpr int progress_range = 1000;
constexpr int download_done = IDOK;
constexpr int download_aborted = 3;
constexpr auto text_interval = 100ms;
constexpr auto pause_before_done = 1000ms;

constexpr caption_t progress_title{u"Downloading the update program", u"更新プログラムをダウンロードしています"};
constexpr caption_t cancel_caption{u"Cancel", u"キャンセル"};
constexpr caption_t start_failed{
    u"The downloaded update program could not be started:\n%s\nThe update has been stopped.",
    u"ダウンロードした更新プログラムを起動できませんでした:\n%s\n更新を中止しました。"};

constexpr std::array<std::string_view, update_key_count> key_words{"name",     "major", "minor",
                                                                   "revision", "file",  "exec"};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::ranges::equal(a, b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::uint16_t version_number(const std::optional<std::string>& text) {
    std::uint32_t number = 0;
    if (text) {
        std::from_chars(text->data(), text->data() + text->size(), number);
    }
    return static_cast<std::uint16_t>(number);
}

int first_token_number(std::string_view text) {
    const std::size_t end = std::min(text.find_first_of(" \r\n"), text.size());
    int number = 0;
    std::from_chars(text.data(), text.data() + end, number);
    return number;
}

std::u16string message(int number) {
    return std::u16string(message_text_or_builtin(message_group_t::system, number).value_or(u""));
}

fs::path native(std::u16string_view path) {
    return fs::path(os::to_native_path(path));
}

/// A file address as the log and the player may see it: the server may have put anything into its query.
std::string without_query(std::string_view address) {
    return std::string(address.substr(0, std::min(address.find_first_of("?#"), address.size())));
}

void log_connect_failure(net::failure_t failure, std::string_view address) {
    DebugPrint("Connect failed(%d) : %s\r\n", static_cast<int>(failure), without_query(address));
}

/// What the worker hands over: a message to show, and the dialog's end.
struct worker_end_t {
    int result = download_aborted;
    std::u16string error;
};

struct download_item_t {
    std::string address;
    std::string name;
    std::uint64_t size = 0;
};

/// The download, on a thread of its own. It reports to the dialog only through `post`.
class download_worker_t {
public:
    using post_t = std::function<void(std::function<void()>)>;

    download_worker_t(dialog::dialog_t& box, std::vector<std::string> files)
        : post_(box.poster()), files_(std::move(files)), box_(&box) {}

    void start() {
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }

    void cancel() {
        cancelled_ = true;
        thread_.request_stop();
    }

    void join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    /// The names of the files that arrived whole, once the worker has ended.
    [[nodiscard]] const std::vector<std::string>& complete() const { return complete_; }

private:
    void run(const std::stop_token& stop) {
        worker_end_t end = download(stop);
        if (cancelled_) {
            DeleteUpdateFiles();
            end = {download_aborted, {}};
        } else if (end.result == download_done) {
            std::this_thread::sleep_for(pause_before_done);
        }
        post_([this, end] { finish(end); });
    }

    void finish(const worker_end_t& end) {
        if (!end.error.empty()) {
            DebugPrintW(u"%s\r\n", end.error);
            dialog::message_box(end.error, system_message(message_caption::error), icon_t::error);
        }
        box_->end(end.result);
    }

    void show(std::u16string text, int per_mille) {
        post_([this, text = std::move(text), per_mille] {
            if (auto* control = box_->find(progress_text)) {
                control->text = text;
            }
            if (auto* bar = box_->find(progress_bar)) {
                bar->value = per_mille;
            }
        });
    }

    worker_end_t failed(int number, std::u16string_view subject) {
        return {download_aborted, os::format(message(number), subject)};
    }

    worker_end_t download(const std::stop_token& stop) {
        http_client client({.https_only = true, .cancel = stop});
        std::vector<download_item_t> items;
        std::uint64_t total = 0;
        for (const std::string& address : files_) {
            const std::string name = last_component(address);
            if (!is_plain_file_name(name)) {
                return failed(write_failed_message, utf8_to_wide(name));
            }
            const bool sized = client.http_open_url(address) && client.status_code() == 200;
            const std::optional<std::uint64_t> size = sized ? client.content_length() : std::nullopt;
            client.http_handle_close();
            if (!size) {
                log_connect_failure(client.failure(), address);
                return failed(download_failed_message, utf8_to_wide(without_query(address)));
            }
            items.push_back({address, name, *size});
            total += *size;
        }
        const std::u16string folder = update_folder();
        std::uint64_t received_all = 0;
        for (const download_item_t& item : items) {
            if (cancelled_) {
                break;
            }
            if (auto end = fetch(client, item, folder, total, received_all)) {
                return *end;
            }
        }
        return {download_done, {}};
    }

    /// Nothing when the file arrived whole.
    std::optional<worker_end_t> fetch(http_client& client, const download_item_t& item, std::u16string_view folder,
                                      std::uint64_t total, std::uint64_t& received_all) {
        const std::u16string path = os::combine_path(folder, utf8_to_wide(item.name));
        os::file_t file;
        // A fresh name in a folder that only this user can enter: nothing there can be a link.
        fs::remove(native(path));
        if (folder.empty() || !file.open(path, os::open_mode_t::create_new)) {
            return failed(write_failed_message, path);
        }
        if (!client.http_open_url(item.address) || client.status_code() != 200 ||
            client.content_length() != item.size) {
            return failed(download_failed_message, utf8_to_wide(without_query(item.address)));
        }
        std::vector<std::uint8_t> buffer(64 * 1024);
        std::uint64_t received = 0;
        auto last_text = std::chrono::steady_clock::now() - text_interval;
        for (;;) {
            if (cancelled_) {
                return std::nullopt;
            }
            const std::uint64_t done = total == 0 ? progress_range : received_all * progress_range / total;
            const int per_mille = static_cast<int>(std::min<std::uint64_t>(done, progress_range));
            const auto now = std::chrono::steady_clock::now();
            const std::optional<std::size_t> count = client.http_read_once(buffer);
            if (!count || (*count == 0 && received != item.size) || received + count.value_or(0) > item.size) {
                return failed(download_failed_message, utf8_to_wide(without_query(item.address)));
            }
            if (now - last_text >= text_interval || *count == 0) {
                show(os::format(message(progress_message), utf8_to_wide(item.name),
                                utf8_to_wide(FormatByteSizeU64(received)), utf8_to_wide(FormatByteSizeU64(item.size)),
                                per_mille / 10, per_mille % 10),
                     per_mille);
                last_text = now;
            }
            if (*count == 0) {
                break;
            }
            if (!file.write(os::byte_view_t(buffer.data(), *count))) {
                return failed(write_failed_message, path);
            }
            received += *count;
            received_all += *count;
        }
        if (!file.flush() || !file.close()) {
            return failed(write_failed_message, path);
        }
        client.http_handle_close();
        complete_.push_back(item.name);
        return std::nullopt;
    }

    post_t post_;
    std::vector<std::string> files_;
    dialog::dialog_t* box_;
    std::atomic<bool> cancelled_ = false;
    std::vector<std::string> complete_;
    std::jthread thread_;
};

/// The progress dialog; its result is download_done when every file arrived whole.
int run_download(std::u16string_view title, const std::vector<std::string>& files, std::vector<std::string>& complete) {
    dialog::dialog_t box(progress_dialog_id, title, {220, 64});
    box.add(dialog::kind_t::label, progress_text, {8, 8, 204, 20}).align = dialog::align_t::centre;
    auto& bar = box.add(dialog::kind_t::progress, progress_bar, {8, 30, 204, 8});
    bar.maximum = progress_range;
    box.add(dialog::kind_t::button, IDCANCEL, {82, 44, 56, 14}, cancel_caption.text());
    auto worker = std::make_unique<download_worker_t>(box, files);
    box[IDCANCEL].on_click = [&] {
        if (dialog::message_box(message(ask_abort_message), system_message(message_caption::question), icon_t::question,
                                dialog::buttons_t::yes_no_default_no) == IDYES) {
            dialog::message_box(message(switch_off_message), system_message(message_caption::information),
                                icon_t::information);
            worker->cancel();
        }
    };
    box.on_cancel = box[IDCANCEL].on_click;
    worker->start();
    const int result = box.run();
    if (!box.ended()) {
        worker->cancel();
    }
    worker->join();
    complete = worker->complete();
    return result;
}

bool start_update_program(const update_list_t& list, const std::vector<std::string>& complete) {
    const std::string exec = last_component(list.values[static_cast<std::size_t>(update_key_t::exec)].value_or(""));
    const bool downloaded = is_plain_file_name(exec) && std::ranges::find(complete, exec) != complete.end();
    const std::u16string path = os::combine_path(update_folder(), utf8_to_wide(exec));
    if (downloaded) {
        std::error_code ignored;
        fs::permissions(native(path), fs::perms::owner_exec, fs::perm_options::add, ignored);
        if (os::start_program(path)) {
            return true;
        }
    }
    dialog::message_box(os::format(start_failed.text(), downloaded ? path : utf8_to_wide(exec)),
                        system_message(message_caption::error), icon_t::error);
    return false;
}

} // namespace

std::vector<std::string> update_list_t::files() const {
    std::vector<std::string> found;
    for (const auto& [key, value] : entries) {
        if (key == update_key_t::file) {
            found.push_back(value);
        }
    }
    return found;
}

update_list_t parse_update_list(std::string_view text) {
    update_list_t list;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        for (std::size_t key = 0; key < update_key_count; ++key) {
            const std::string_view word = key_words[key];
            if (line.size() <= word.size() || line[word.size()] != '=' ||
                !equal_ignoring_case(line.substr(0, word.size()), word)) {
                continue;
            }
            std::string value(line.substr(word.size() + 1));
            list.entries.emplace_back(static_cast<update_key_t>(key), value);
            auto& kept = list.values[key];
            const bool first_counts = key == static_cast<std::size_t>(update_key_t::name) ||
                                      key == static_cast<std::size_t>(update_key_t::exec);
            if (!kept || !first_counts) {
                kept = std::move(value);
            }
        }
    }
    return list;
}

char16_t version_letter(std::uint16_t revision) {
    return revision == 0 ? u' ' : static_cast<char16_t>(96 + revision);
}

std::optional<std::string> RequestUpdateList(http_client& client) {
    const std::string server = server_address(server_t::update_server);
    if (server.empty()) {
        return std::nullopt;
    }
    if (!client.http_open_url(server + "?" + BuildInfoQuery(false))) {
        log_connect_failure(client.failure(), server);
        return std::nullopt;
    }
    std::optional<std::string> answer = read_at_most(client, update_list_size + 1);
    if (!answer || answer->size() > update_list_size) {
        log_connect_failure(answer ? net::failure_t::bad_reply : client.failure(), server);
        return std::nullopt;
    }
    if (first_token_number(*answer) != update_status) {
        return std::nullopt;
    }
    return answer;
}

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name.front() != '.' && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == '_';
    });
}

std::string last_component(std::string_view address) {
    address = address.substr(0, std::min(address.find_first_of("?#"), address.size()));
    const std::size_t slash = address.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? address : address.substr(slash + 1));
}

std::u16string update_folder() {
    const std::u16string folder = os::combine_path(product_config_folder(), u"update");
    const fs::path path = native(folder);
    std::error_code error;
    fs::create_directories(path, error);
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || status.type() != fs::file_type::directory) {
        return {};
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, error);
    return error ? std::u16string() : folder;
}

void DeleteUpdateFiles() {
    const std::u16string folder = update_folder();
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(native(folder), error)) {
        if (!entry.is_directory(error) || entry.is_symlink(error)) {
            fs::remove(entry.path(), error);
        }
    }
}

bool RunUpdateCheck() {
    DeleteUpdateFiles();
    std::optional<std::string> answer;
    {
        http_client client({.https_only = true});
        answer = RequestUpdateList(client);
    }
    if (!answer) {
        return false;
    }
    const update_list_t list =
        parse_update_list(std::string_view(*answer).substr(std::min(answer->find_first_of(" \r\n"), answer->size())));
    const auto value = [&](update_key_t key) { return list.values[static_cast<std::size_t>(key)]; };
    const std::uint16_t major = version_number(value(update_key_t::major));
    const std::uint16_t minor = version_number(value(update_key_t::minor));
    const char16_t letter = version_letter(version_number(value(update_key_t::revision)));
    const std::u16string name = acp_to_wide(value(update_key_t::name).value_or(""));
    if (dialog::message_box(os::format(message(ask_update_message), name, major, minor, letter),
                            system_message(message_caption::question), icon_t::question,
                            dialog::buttons_t::yes_no) != IDYES) {
        dialog::message_box(message(switch_off_message), system_message(message_caption::information),
                            icon_t::information);
        return false;
    }
    std::vector<std::string> complete;
    const std::u16string title = os::format(message(downloading_message), name, major, minor, letter);
    if (run_download(title.empty() ? progress_title.text() : title, list.files(), complete) != download_done) {
        return false;
    }
    return start_update_program(list, complete);
}

} // namespace app::network
