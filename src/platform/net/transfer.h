#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

/// HTTP and HTTPS. Certificates are always verified: against the system's authorities, or against those in the file
/// that $SSL_CERT_FILE names. Redirects are followed, but a request made over HTTPS never leaves it.
namespace net {

/// Why a transfer failed. The numbers appear in the log.
enum class failure_t : std::uint32_t {
    none = 0,
    timed_out = 12002,
    bad_address = 12005,
    scheme_refused = 12006, ///< neither HTTP nor HTTPS, or not HTTPS where that is required
    host_not_found = 12007,
    bad_request = 12009,
    cancelled = 12017,
    cannot_connect = 12029,
    cut_short = 12031,
    untrusted_certificate = 12045,
    bad_reply = 12152,
    too_many_redirects = 12156,
    secure_channel = 12157,
};

struct options_t {
    bool https_only = false;
    /// The longest time in which nothing is sent or received.
    std::chrono::milliseconds timeout{30'000};
    /// A stop request, from any thread, ends the wait that is under way.
    std::stop_token cancel;
};

struct request_t {
    std::string url;
    /// Each "Name: value", without a line end.
    std::vector<std::string> headers;
    /// With a body the request is a POST, else a GET.
    std::optional<std::string> body;
};

/// One request, and its reply as a stream. Calls block, and one thread at a time may make them.
class transfer_t {
public:
    /// Sends the request and waits until the reply begins. A reply with an error status is a reply too.
    explicit transfer_t(request_t request, options_t options = {});
    ~transfer_t();

    [[nodiscard]] failure_t failure() const;
    [[nodiscard]] bool ok() const { return failure() == failure_t::none; }

    /// The reply's status, such as 200; 0 when there is no reply.
    [[nodiscard]] int status_code() const;
    /// The size that the reply announces.
    [[nodiscard]] std::optional<std::uint64_t> content_length() const;

    /// Waits for more of the body, and tells how much can be read at once: 0 only at the end of a complete reply,
    /// nothing on a failure.
    [[nodiscard]] std::optional<std::size_t> available();
    /// The same, and moves as much of that as fits into the buffer.
    [[nodiscard]] std::optional<std::size_t> read(std::span<std::uint8_t> buffer);

private:
    class state_t;
    std::unique_ptr<state_t> state_;
};

/// The address that a link leads to from a page. An absolute link needs no page. Nothing when either is malformed.
[[nodiscard]] std::optional<std::string> resolve_url(const std::string& page, const std::string& link);

} // namespace net
