/*
 * Runs one HTTP transfer on the caller's thread through libcurl's multi interface, and resolves
 * links against a page's address. The constructor checks the address, sets up the handles and
 * drives the transfer until the first body bytes, the end or a failure. After that the network is
 * worked only inside available() and read(), and only once the buffered bytes are used up. The
 * first failure ends the work for good, since the wait loop runs only while none is recorded.
 */
#include "platform/net/transfer.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string_view>
#include <utility>

namespace net {
namespace {

using steady_clock = std::chrono::steady_clock;

// A long because curl_easy_setopt is variadic and reads this option as one; an int would be read
// wrongly.
constexpr long max_redirects = 10;
// Caps a single poll, so the check for a stalled transfer runs at least about this often.
constexpr int longest_wait_ms = 100;

// Makes a C clean-up function into a deleter type without state. unique_ptr calls it only for
// non-null handles.
template <auto release>
struct release_t {
    void operator()(auto* handle) const { release(handle); }
};

template <class T, auto release>
using handle_t = std::unique_ptr<T, release_t<release>>;

void start_library() {
    // A static local is initialised once, even when several threads arrive together.
    [[maybe_unused]] static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
}

failure_t failure_of(CURLcode code) {
    switch (code) {
    case CURLE_OK: return failure_t::none;
    case CURLE_OPERATION_TIMEDOUT: return failure_t::timed_out;
    case CURLE_URL_MALFORMAT: return failure_t::bad_address;
    case CURLE_UNSUPPORTED_PROTOCOL: return failure_t::scheme_refused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return failure_t::host_not_found;
    case CURLE_COULDNT_CONNECT: return failure_t::cannot_connect;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return failure_t::cut_short;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return failure_t::untrusted_certificate;
    case CURLE_TOO_MANY_REDIRECTS: return failure_t::too_many_redirects;
    case CURLE_SSL_CONNECT_ERROR: return failure_t::secure_channel;
    // Codes without a case of their own count as a bad reply.
    default: return failure_t::bad_reply;
    }
}

bool has_scheme(const std::string& url, std::string_view scheme) {
    return strncasecmp(url.c_str(), scheme.data(), scheme.size()) == 0;
}

} // namespace

// Holds the libcurl handles and all they point to. libcurl keeps raw pointers to the received
// string and the request body, so an object of this class must stay at one address while the
// transfer lives.
class transfer_t::state_t {
public:
    state_t(request_t request, options_t options) : request_(std::move(request)), options_(std::move(options)) {
        start_library();
        multi_.reset(curl_multi_init());
        easy_.reset(curl_easy_init());
        if (!multi_ || !easy_) {
            throw std::bad_alloc();
        }
        secure_ = has_scheme(request_.url, "https://");
        // libcurl reads the address as a C string and would stop at the first zero byte, leaving
        // the rest unseen.
        if (request_.url.find('\0') != std::string::npos) {
            failure = failure_t::bad_address;
        } else if (!secure_ && (options_.https_only || !has_scheme(request_.url, "http://"))) {
            failure = failure_t::scheme_refused;
        } else {
            configure_connection();
            configure_request();
            curl_multi_add_handle(multi_.get(), easy_.get());
        }
    }

    // The easy handle has to leave the multi handle before either is cleaned up, and the members
    // are destroyed only after this body.
    ~state_t() { curl_multi_remove_handle(multi_.get(), easy_.get()); }

    /// Works until there is something to read, the reply has ended, or the transfer has failed.
    void wait_for_body() {
        // The callback runs on the thread that requests the stop. curl_multi_wakeup may be called
        // from another thread and ends a poll in progress, so cancelling need not wait out the
        // interval.
        const std::stop_callback wake(options_.cancel, [this] { curl_multi_wakeup(multi_.get()); });
        // Restarts the clock, so time the caller spent between reads does not count as a stall.
        last_activity_ = steady_clock::now();
        for (bool first = true; failure == failure_t::none; first = false) {
            // Tested before the buffer, so a cancelled transfer fails even with unread bytes.
            if (options_.cancel.stop_requested()) {
                failure = failure_t::cancelled;
            } else if (!received.empty() || ended_) {
                return;
            } else {
                // The first round does not wait, since the transfer may have work ready at once.
                work(first ? 0 : longest_wait_ms);
            }
        }
    }

    template <class T>
    T info(CURLINFO what, T unknown) const {
        // On failure libcurl leaves the variable alone and the fallback is returned. T must be the
        // exact type this item is written as.
        curl_easy_getinfo(easy_.get(), what, &unknown);
        return unknown;
    }

    failure_t failure = failure_t::none;
    /// The bytes of the body that are not read yet. More are fetched only when these are gone.
    std::string received;

private:
    // The value is passed through a variadic call, so T must be the type the option expects, such
    // as long or curl_off_t.
    template <class T>
    void set(CURLoption option, T value) {
        if (curl_easy_setopt(easy_.get(), option, value) != CURLE_OK) {
            // A limit that cannot be set must not be passed over.
            failure = failure_t::secure_channel;
        }
    }

    // The list of protocols binds redirects too, so a transfer that starts on https does not
    // follow one to plain http. Host verification at 2 requires the certificate to match the host
    // name.
    void configure_connection() {
        set(CURLOPT_NOSIGNAL, 1L);
        // A cancelled transfer does not wait for a name look-up that hangs.
        curl_easy_setopt(easy_.get(), CURLOPT_QUICK_EXIT, 1L);
        set(CURLOPT_PROTOCOLS_STR, secure_ ? "https" : "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, max_redirects);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        // An unset or empty variable leaves libcurl's default authorities in place.
        if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
            set(CURLOPT_CAINFO, authorities);
        }
    }

    void configure_request() {
        set(CURLOPT_URL, request_.url.c_str());
        for (const std::string& header : request_.headers) {
            // Ownership is released before appending because the call usually returns the same
            // head, which reset would otherwise free while still in use.
            headers_.reset(curl_slist_append(headers_.release(), header.c_str()));
        }
        // No round trip to ask for leave before a large body: many servers never answer it.
        headers_.reset(curl_slist_append(headers_.release(), "Expect:"));
        set(CURLOPT_HTTPHEADER, headers_.get());
        // Setting the body makes the request a POST, even when it is empty. The explicit size
        // allows zero bytes in it. libcurl does not copy the data, so request_ has to outlive the
        // transfer.
        if (request_.body) {
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body->size()));
            set(CURLOPT_POSTFIELDS, request_.body->data());
        }
        set(CURLOPT_WRITEDATA, &received);
        set(CURLOPT_WRITEFUNCTION, &append_received);
    }

    // libcurl always passes 1 as the element size, so count is the number of bytes. Returning any
    // other number would abort the transfer.
    static std::size_t append_received(char* bytes, std::size_t, std::size_t count, void* received) {
        static_cast<std::string*>(received)->append(bytes, count);
        return count;
    }

    // One round: wait for activity, let libcurl move data, then look for the end. append_received
    // is called from within curl_multi_perform.
    void work(int wait_ms) {
        int count = 0;
        if (curl_multi_poll(multi_.get(), nullptr, 0, wait_ms, nullptr) != CURLM_OK ||
            curl_multi_perform(multi_.get(), &count) != CURLM_OK) {
            failure = failure_t::cannot_connect;
        } else if (const CURLMsg* message = curl_multi_info_read(multi_.get(), &count)) {
            // Set for failed transfers as well; for a good one failure stays none, and ended_ is
            // what stops the wait.
            ended_ = true;
            failure = failure_of(message->data.result);
        } else if (stalled()) {
            failure = failure_t::timed_out;
        }
    }

    bool stalled() {
        const curl_off_t traffic = info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T, 0) + info<long>(CURLINFO_HEADER_SIZE, 0);
        // The limit applies to silence, not to total time: a long upload goes on while its byte
        // count keeps changing. The exchange comes first so that the new total is stored even when
        // body bytes have arrived.
        if (std::exchange(traffic_, traffic) != traffic || !received.empty()) {
            last_activity_ = steady_clock::now();
        }
        return steady_clock::now() - last_activity_ > options_.timeout;
    }

    request_t request_;
    options_t options_;
    bool secure_ = false;
    bool ended_ = false;
    curl_off_t traffic_ = 0;
    steady_clock::time_point last_activity_;

    // Members are destroyed in reverse order, so the header list is freed after the easy handle
    // that refers to it.
    handle_t<curl_slist, curl_slist_free_all> headers_;
    handle_t<CURLM, curl_multi_cleanup> multi_;
    handle_t<CURL, curl_easy_cleanup> easy_;
};

transfer_t::transfer_t(request_t request, options_t options)
    : state_(std::make_unique<state_t>(std::move(request), std::move(options))) {
    // Blocks until the body starts, the reply ends or the transfer fails, so status and length can
    // be asked for straight away.
    state_->wait_for_body();
}

// Defined here because destroying the unique_ptr needs the complete state_t.
transfer_t::~transfer_t() = default;

failure_t transfer_t::failure() const {
    return state_->failure;
}

int transfer_t::status_code() const {
    // Gives 0 when no reply has arrived.
    return static_cast<int>(state_->info<long>(CURLINFO_RESPONSE_CODE, 0));
}

std::optional<std::uint64_t> transfer_t::content_length() const {
    // libcurl reports -1 when the server names no length.
    const curl_off_t length = state_->info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, -1);
    return length < 0 ? std::nullopt : std::optional<std::uint64_t>(length);
}

std::optional<std::size_t> transfer_t::available() {
    // The wait returns without failure only with bytes in hand or at the end, so a size of 0 means
    // the reply is complete.
    state_->wait_for_body();
    return ok() ? std::optional(state_->received.size()) : std::nullopt;
}

std::optional<std::size_t> transfer_t::read(std::span<std::uint8_t> buffer) {
    const std::optional<std::size_t> waiting = available();
    if (!waiting) {
        return std::nullopt;
    }
    // With 5000 bytes waiting and room for 4096, this call takes 4096 and the next can take the
    // other 904 without fetching. A result of 0 means the end, or an empty buffer.
    const std::size_t count = std::min(*waiting, buffer.size());
    std::copy_n(state_->received.begin(), count, buffer.begin());
    state_->received.erase(0, count);
    return count;
}

std::optional<std::string> resolve_url(const std::string& page, const std::string& link) {
    start_library();
    const handle_t<CURLU, curl_url_cleanup> url(curl_url());
    // Setting the page first gives the second set a base: a page at /docs/a.html and the link
    // b.html give /docs/b.html. With an empty page the link has to be absolute.
    if (!page.empty() && curl_url_set(url.get(), CURLUPART_URL, page.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* text = nullptr;
    if (curl_url_set(url.get(), CURLUPART_URL, link.c_str(), 0) != CURLUE_OK ||
        curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) {
        return std::nullopt;
    }
    // The text belongs to libcurl. The temporary handle frees it at the end of this statement,
    // after the returned string has been built from it.
    return handle_t<char, curl_free>(text).get();
}

} // namespace net
