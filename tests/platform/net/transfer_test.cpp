/*
 * Runs net::transfer_t against HTTP and HTTPS servers on the local machine. Most tests go through
 * fetch, which reads a reply to its end and gives either the body or the failure as a number, so
 * one comparison covers both outcomes.
 */
#include "platform/net/transfer.h"

#include "platform/support/loopback_server.h"

#include <gtest/gtest.h>

#include <array>
#include <future>

namespace {

using namespace std::chrono_literals;
using httplib::Request;
using httplib::Response;
using net::failure_t;
using security_t = test::loopback_server_t::security_t;

void add_routes(httplib::Server& server) {
    server.Get("/", [](const Request&, Response& reply) { reply.set_content("hello", "text/plain"); });
    server.Get("/go",
               [](const Request& request, Response& reply) { reply.set_redirect(request.get_param_value("to")); });
    server.Get("/loop", [](const Request&, Response& reply) { reply.set_redirect("/loop"); });
}

/// The whole body, or the number of the failure.
std::string fetch(const std::string& url, net::options_t options = {}) {
    net::transfer_t transfer({url}, std::move(options));
    std::string body;
    std::array<std::uint8_t, 1000> piece;
    // A read gives 0 or no value when the reply is over or has failed; ok() afterwards tells the
    // two apart, and a partial body is dropped.
    while (const std::size_t size = transfer.read(piece).value_or(0)) {
        body.append(piece.begin(), piece.begin() + size);
    }
    return transfer.ok() ? body : std::to_string(static_cast<int>(transfer.failure()));
}

std::string failed(failure_t failure) {
    return std::to_string(static_cast<int>(failure));
}

TEST(Transfer, StreamsALargeReplyAndTellsItsSize) {
    // The route refers to this text, so it is declared before the server and outlives it. Running
    // numbers make a lost or repeated piece show.
    std::string large;
    for (int i = 0; large.size() < 1'000'000; ++i) {
        large += std::to_string(i);
    }
    const test::loopback_server_t server([&](httplib::Server& routes) {
        routes.Get("/", [&](const Request&, Response& reply) { reply.set_content(large, "application/zip"); });
    });
    // EXPECT_TRUE keeps a megabyte of digits out of a failure message.
    EXPECT_TRUE(fetch(server.url()) == large);
    EXPECT_EQ(net::transfer_t({server.url()}).content_length(), large.size());
    EXPECT_EQ(net::transfer_t({server.url("/missing")}).status_code(), 404);
}

TEST(Transfer, VerifiesCertificates) {
    const test::loopback_server_t trusted(add_routes, security_t::trusted);
    const test::loopback_server_t untrusted(add_routes, security_t::untrusted);
    const test::loopback_server_t misnamed(add_routes, security_t::wrong_name);

    EXPECT_EQ(fetch(trusted.url(), {.https_only = true}), "hello");
    // The last address starts at a trusted server and redirects to an untrusted one, so the
    // certificate is checked at each hop and not just the first.
    for (const std::string& url : {untrusted.url(), misnamed.url(), trusted.url("/go?to=" + untrusted.url())}) {
        EXPECT_EQ(fetch(url), failed(failure_t::untrusted_certificate)) << url;
    }
}

TEST(Transfer, FollowsRedirectsButKeepsToItsSchemes) {
    const test::loopback_server_t plain(add_routes);
    const test::loopback_server_t secure(add_routes, security_t::trusted);

    EXPECT_EQ(fetch(plain.url("/go?to=" + secure.url())), "hello");
    EXPECT_EQ(fetch(plain.url("/loop")), failed(failure_t::too_many_redirects));
    EXPECT_EQ(fetch(plain.url(), {.https_only = true}), failed(failure_t::scheme_refused));
    // Going from HTTPS to plain HTTP is refused even without https_only, and a file address is
    // refused both as a redirect and as the first address.
    for (const std::string& url : {secure.url("/go?to=" + plain.url()), plain.url("/go?to=file:///etc/passwd"),
                                   std::string("file:///etc/passwd")}) {
        EXPECT_EQ(fetch(url), failed(failure_t::scheme_refused)) << url;
    }
    // The space and line break would end the request line early and add a header of their own.
    EXPECT_EQ(fetch(plain.url("/ HTTP/1.1\r\nX: y")), failed(failure_t::bad_address));
}

TEST(Transfer, ASilentServerTimesOutOrIsCancelled) {
    std::stop_source stop;
    std::promise<void> finished;
    // Both handlers wait on this at once, hence a shared future. It is declared before the server
    // because they refer to it.
    const std::shared_future<void> wait = finished.get_future();
    const test::loopback_server_t server([&](httplib::Server& routes) {
        routes.Get("/", [&](const Request& request, Response&) {
            if (request.has_param("cancel")) {
                stop.request_stop();
            }
            wait.wait();
        });
    });
    EXPECT_EQ(fetch(server.url(), {.timeout = 50ms}), failed(failure_t::timed_out));
    // The handler asks for the stop, so the request is already under way by then. With a limit of
    // an hour, only the cancellation can end it in time.
    EXPECT_EQ(fetch(server.url("/?cancel=1"), {.timeout = 1h, .cancel = stop.get_token()}),
              failed(failure_t::cancelled));
    // Both handlers are still blocked here, and the promise outlives the server, so nothing else
    // would let them return.
    finished.set_value();
}

} // namespace
