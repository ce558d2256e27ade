/*
 * URL and base64 encoding are checked on literals, and the HTTP client against a server on the
 * loopback interface. The server offers a slow reply in two halves, which can be cut, and an echo
 * that shows what a post carried. Tests open or post first and read afterwards, as a read needs an
 * open reply. The count of posts tells a request refused locally from one that reached the server.
 */
#include "foundation/net/http_client.h"

#include "foundation/files/base_folders.h"
#include "foundation/net/url_encoding.h"
#include "foundation/support/game_files.h"
#include "foundation/support/log_capture.h"
#include "platform/support/loopback_server.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using namespace std::literals;
using httplib::Request;
using httplib::Response;

// The literals are split because a hex escape would swallow the A after it. The A after \xb1
// stands alone and stays plain, while the A after \x83 is a trail byte and becomes %41.
TEST(UrlEncoding, EscapesAndRestores) {
    // The last two bytes are one character of code page 932.
    EXPECT_EQ(url_encode("a b/~\"%\x7f\xb1"
                         "A\x83"
                         "A"),
              "a%20b%2F~%22%25\x7f%B1A%83%41");
    // Plus signs stay as they are, and a percent sign without two hex digits is copied unchanged.
    EXPECT_EQ(url_decode("a+%41%e9%4g%-1%4"), "a+A\xe9%4g%-1%4");
}

TEST(Base64, PadsBreaksLinesAndEscapes) {
    const auto zeros = [](std::size_t count) { return base64_encode(os::bytes_t(count), false); };
    const std::string line = std::string(76, 'A') + "\r\n";
    EXPECT_EQ(base64_encode(os::as_bytes("Many"), false), "TWFueQ==");
    EXPECT_EQ(zeros(0), "");
    // 57 bytes make exactly 76 characters, and a full line gets its break even when nothing
    // follows.
    EXPECT_EQ(zeros(57), line);
    EXPECT_EQ(zeros(58), line + "AA==");
    // 114 bytes make 152 characters. The two characters of the first break count towards the
    // second line, so the lines hold 76, 74 and 2.
    EXPECT_EQ(zeros(114), line + line.substr(2) + "AA");
    // Only + and / are escaped, with lowercase hex digits; the padding is not.
    EXPECT_EQ(base64_encode(os::bytes_t{0xfb, 0xff}, true), "%2b%2f8=");
}

struct HttpClient : testing::Test {
    /// Announces eight bytes, sends four, and after a pause sends the rest or hangs up.
    static void send_in_halves(const Request& request, Response& reply) {
        reply.set_content_provider(8, "text/plain",
                                   [cut = request.has_param("cut")](std::size_t, std::size_t, httplib::DataSink& sink) {
                                       sink.write("slow", 4);
                                       // Keeps the halves apart, so a client that settles for the
                                       // first piece to arrive is found out.
                                       std::this_thread::sleep_for(200ms);
                                       // With cut set, the second write is skipped and the
                                       // returned false ends the connection four bytes short.
                                       return !cut && sink.write("poke", 4);
                                   });
    }

    void echo(const Request& request, Response& reply) {
        ++posts;
        std::string seen = request.get_header_value("Accept-Language") + " " + request.body;
        for (const auto& [field, part] : request.files) {
            seen += "[" + field + "|" + part.filename + "|" + part.content + "]";
        }
        reply.set_content(seen, "application/octet-stream");
    }

    test::game_files_t files;
    test::log_capture_t log;
    // Raised on the server's side and read by the test, hence atomic. Declared before the server,
    // so it outlives the handlers that use it.
    std::atomic<int> posts;
    test::loopback_server_t server{[this](httplib::Server& routes) {
        routes.Get("/", send_in_halves);
        routes.Post("/echo", [this](const Request& request, Response& reply) { echo(request, reply); });
    }};
    http_client client;
};

TEST_F(HttpClient, ReadsAReplyWholeOrNotAtAll) {
    EXPECT_EQ(client.http_read(8), std::nullopt);

    ASSERT_TRUE(client.http_open_url(server.url()));
    // One byte less than the reply holds, so nothing is returned rather than the first seven
    // bytes.
    EXPECT_EQ(client.http_read(7), std::nullopt);

    // The cut may show while opening or while reading, so either one failing is enough.
    EXPECT_FALSE(client.http_open_url(server.url("/?cut=1")) && client.http_read(8));
    EXPECT_EQ(client.failure(), net::failure_t::cut_short);

    ASSERT_TRUE(client.http_open_url(server.url()));
    EXPECT_EQ(client.content_length(), 8u);
    EXPECT_EQ(client.http_read(8), "slowpoke");
}

TEST_F(HttpClient, PostsParametersAndThenAcceptsAPathOnTheSameServer) {
    // A bare path needs a server from an earlier request, and there is none yet.
    EXPECT_FALSE(client.http_post_form("/echo", {}));
    ASSERT_TRUE(client.http_post_form(server.url("/echo"), {{{"a b", "1&2"}, {"c", ""}}}));
    EXPECT_EQ(client.http_read(99), "ja-JP a%20b=1%262&c=");

    // "k=" adds two characters, so 2083 are accepted and 2084 refused. The refused post never
    // reaches the server, which leaves the count at 2.
    EXPECT_TRUE(client.http_post_form("/echo", {{{"k", std::string(2081, 'v')}}}));
    EXPECT_FALSE(client.http_post_form("/echo", {{{"k", std::string(2082, 'v')}}}));
    EXPECT_EQ(posts, 2);
}

TEST_F(HttpClient, PostsFilesUnderTheirBaseNames) {
    files.write("private/sh\"ot.png", "PNG\0\r\n"sv);
    http_form form{{{"comment", "a&b"}}, {{"disk", ProgramFolder() + u"private\\sh\"ot.png"}, {"memory", u"", {'x'}}}};
    ASSERT_TRUE(client.http_post_form(server.url("/echo"), form));
    // The disk file loses its folder and has its quote escaped, while the nameless one in memory
    // goes out under its field name. Form values are not URL-encoded here.
    EXPECT_EQ(client.http_read(999), "ja-JP [comment||a&b][disk|sh%22ot.png|PNG\0\r\n][memory|memory|x]"s);

    // One missing file stops the whole post before anything is sent.
    form.files.push_back({"missing", u"missing.png"});
    EXPECT_FALSE(client.http_post_form(server.url("/echo"), form));
    EXPECT_EQ(posts, 1);
}

} // namespace
