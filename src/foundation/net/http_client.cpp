/*
 * Runs one transfer at a time: a GET or POST becomes a request, send puts it in place of the
 * previous transfer, and reading and status calls then go to that transfer. Without one they
 * answer nothing or 0, and failure gives the reason kept in refusal_. The posted address outlives
 * its transfer as the base for the next one, until http_handle_close clears it.
 */
#include "foundation/net/http_client.h"

#include <array>

bool http_client::refuse(net::failure_t reason) {
    // The transfer has to go, because failure() asks an existing transfer first and would not show
    // this reason.
    transfer_.reset();
    refusal_ = reason;
    return false;
}

bool http_client::send(net::request_t request) {
    request.headers.emplace_back("Cache-Control: no-cache");
    refusal_ = net::failure_t::none;
    return transfer_.emplace(std::move(request), options_).ok();
}

bool http_client::http_open_url(std::string_view url) {
    // This also clears the posted address, so after a GET a bare path has no server to refer to.
    http_handle_close();
    return send({std::string(url)});
}

bool http_client::http_post_form(std::string_view url, const http_form& form) {
    const std::optional<std::string> address = net::resolve_url(posted_url_, std::string(url));
    if (!address || url.size() > max_url_length) {
        return refuse(net::failure_t::bad_address);
    }
    std::optional<encoded_form_t> encoded = encode_form(form);
    if (!encoded) {
        return refuse(net::failure_t::bad_request);
    }
    // Stored only once the address and the form are both accepted, so a refused POST leaves the
    // earlier base in place.
    posted_url_ = *address;
    return send(
        {*address,
         {"Accept:*/*", "Accept-Language: ja-JP", "Connection: Keep-Alive", "Content-Type: " + encoded->content_type},
         std::move(encoded->body)});
}

std::optional<std::string> http_client::http_read(std::size_t limit) {
    std::string reply;
    std::array<std::uint8_t, 16384> piece;
    while (const std::optional<std::size_t> size = http_read_once(piece)) {
        if (*size == 0) {
            return reply;
        }
        // The reply never exceeds the limit, so the subtraction cannot wrap, whereas a sum could
        // overflow for a huge limit. With a limit of 100 and 90 bytes held, a piece of 11 is
        // refused.
        if (*size > limit - reply.size()) {
            refuse(net::failure_t::bad_reply);
            break;
        }
        reply.append(piece.begin(), piece.begin() + *size);
    }
    return std::nullopt;
}

std::optional<std::size_t> http_client::http_read_once(std::span<std::uint8_t> buffer) {
    return transfer_ ? transfer_->read(buffer) : std::nullopt;
}

std::optional<std::size_t> http_client::http_available() {
    return transfer_ ? transfer_->available() : std::nullopt;
}

void http_client::http_handle_close() {
    transfer_.reset();
    posted_url_.clear();
}

int http_client::status_code() const {
    return transfer_ ? transfer_->status_code() : 0;
}

std::optional<std::uint64_t> http_client::content_length() const {
    return transfer_ ? transfer_->content_length() : std::nullopt;
}

net::failure_t http_client::failure() const {
    return transfer_ ? transfer_->failure() : refusal_;
}
