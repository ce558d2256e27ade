/*
 * Gives the network tests a local server in place of the real ones. serve() starts it and points
 * the registry links at it, and consent_and_sign_up() fills the settings that requests depend on;
 * a test usually calls them in that order, then reads `requests` and `last_target`.
 */
#pragma once

#include "app/network/account.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/registry.h"
#include "platform/support/loopback_server.h"
#include "settings/settings.h"
#include "settings/start_up.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

namespace test {

/// The information site and the update server on a loopback HTTPS server that the game trusts, with consent given
/// and an account stored. `requests` counts what reached the server.
class site_fixture_t : public testing::Test {
protected:
    using security_t = loopback_server_t::security_t;

    // Consent and account are global settings, so they are emptied here to keep them from leaking
    // into the next test.
    ~site_fixture_t() override {
        settings::network() = {};
        settings::account_data().clear();
    }

    void serve(const std::function<void(httplib::Server&)>& routes, security_t security = security_t::trusted) {
        server = std::make_unique<loopback_server_t>(
            [this, routes](httplib::Server& server) {
                // Runs before routing, so requests without a matching route are counted too;
                // Unhandled then passes the request on to the test's routes.
                server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
                    ++requests;
                    last_target = request.target;
                    return httplib::Server::HandlerResponse::Unhandled;
                });
                routes(server);
            },
            security);
        RegistryWriteText(u"links", u"InfoSite", utf8_to_wide(server->url("/site/")));
        RegistryWriteText(u"links", u"UpdateServer", utf8_to_wide(server->url("/update/list.php")));
    }

    void consent_and_sign_up(bool consent = true) {
        settings::network().connect = consent;
        // The password contains & and =, which would split the account text if they were not
        // escaped.
        app::network::store_account({"ann", "s3cret&=pw"});
    }

    std::unique_ptr<loopback_server_t> server;
    std::atomic<int> requests = 0;
    std::string last_target;
};

} // namespace test
