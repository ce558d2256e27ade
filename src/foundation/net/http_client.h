#pragma once

#include "foundation/net/http_form.h"
#include "platform/net/transfer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

/// A blocking HTTP conversation, for one thread at a time. Each request ends the one before. A failure logs nothing,
/// as an address may hold a secret, and leaves the client fit for another attempt.
class http_client {
public:
    explicit http_client(net::options_t options = {}) : options_(std::move(options)) {}

    /// GET. True when the server answers, whatever its status.
    [[nodiscard]] bool http_open_url(std::string_view url);
    /// POST. After the first one, the address may be just a path on the same server.
    [[nodiscard]] bool http_post_form(std::string_view url, const http_form& form);

    /// The rest of the reply. Nothing when it breaks off, or is longer than the limit.
    [[nodiscard]] std::optional<std::string> http_read(std::size_t limit);
    /// The next piece of the reply, for a download with progress: its size, which is 0 only at the end of a complete
    /// reply; nothing on a failure.
    [[nodiscard]] std::optional<std::size_t> http_read_once(std::span<std::uint8_t> buffer);
    /// How large that piece would be.
    [[nodiscard]] std::optional<std::size_t> http_available();

    /// Ends the request and forgets the server.
    void http_handle_close();

    /// The reply's status, such as 200; 0 when there is no reply.
    [[nodiscard]] int status_code() const;
    [[nodiscard]] std::optional<std::uint64_t> content_length() const;
    /// Why the latest request failed.
    [[nodiscard]] net::failure_t failure() const;

private:
    bool refuse(net::failure_t reason);
    bool send(net::request_t request);

    net::options_t options_;
    std::string posted_url_;
    std::optional<net::transfer_t> transfer_;
    net::failure_t refusal_ = net::failure_t::none;
};
