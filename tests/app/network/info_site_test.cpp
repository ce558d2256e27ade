/*
 * Checks the query sent to the information site and the conditions under which a request leaves at
 * all. The fixture's loopback server plays the site, and its request count proves that a refused
 * call sent nothing, which the return value alone could not show.
 */
#include "app/network/info_site.h"

#include "app/network/site_fixture.h"
#include "foundation/net/url_encoding.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;
using namespace app::network;
using InfoSite = test::site_fixture_t;

TEST_F(InfoSite, NamesTheGameAndCarriesTheAccountOnlyWhenAsked) {
    consent_and_sign_up();
    EXPECT_THAT(BuildInfoQuery(false), StartsWith("product=folgrin_3&type=release&major=1&minor=0&revision=0"));
    EXPECT_THAT(BuildInfoQuery(false, "utf-8"), HasSubstr("&encoding=utf-8"));
    EXPECT_THAT(BuildInfoQuery(false), Not(HasSubstr("account=")));
    const os::bytes_t& record = settings::account_data();
    // The expected token is worked out from the record that store_account has just made, without
    // its first 12 bytes, so it follows the record instead of repeating a fixed text.
    const std::string token = base64_encode(os::byte_view_t(record).subspan(12), true);
    EXPECT_THAT(BuildInfoQuery(true), EndsWith("&account=" + token));
}

TEST_F(InfoSite, AsksOverVerifiedHttpsAndKeepsToTheAnswerSize) {
    std::string seen_account;
    serve([&](httplib::Server& routes) {
        routes.Get("/site/login.html", [&](const httplib::Request& request, httplib::Response& reply) {
            seen_account = request.get_param_value("account");
            reply.set_content("100 welcome\nnickname=Ann\n", "text/plain");
        });
        routes.Get("/site/big", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(std::string(5000, 'x'), "text/plain");
        });
    });
    consent_and_sign_up();
    EXPECT_EQ(InfoSiteGet(login_path, "extra=1"), "100 welcome\nnickname=Ann\n");
    EXPECT_THAT(last_target, HasSubstr("&extra=1"));
    EXPECT_FALSE(seen_account.empty());
    // The served body has 5000 characters; an answer over the limit is cut to info_answer_size and
    // still returned.
    EXPECT_EQ(InfoSiteGet("../big")->size(), info_answer_size);
}

TEST_F(InfoSite, SendsNothingWithoutConsentAccountOrTrust) {
    // Each round lacks one thing: the trusted server is met without consent, the plain and the
    // untrusted one with it.
    for (const security_t security : {security_t::trusted, security_t::plain, security_t::untrusted}) {
        serve(
            [](httplib::Server& routes) {
                routes.Get("/site/login.html", [](const httplib::Request&, httplib::Response& reply) {
                    reply.set_content("100 ok", "text/plain");
                });
            },
            security);
        // The count belongs to the fixture and outlives a server, so each round starts it again
        // from zero.
        requests = 0;
        consent_and_sign_up(security != security_t::trusted);
        EXPECT_EQ(InfoSiteGet(login_path), std::nullopt);
        EXPECT_EQ(InfoSitePost({}), std::nullopt);
        // The account's password never travels in the clear, nor to a server that is not vouched for.
        EXPECT_EQ(requests, 0);
    }
    settings::network().connect = true;
    app::network::clear_account();
    EXPECT_EQ(InfoSiteGet(login_path), std::nullopt);
}

} // namespace
