#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace test {

/// A real web server on 127.0.0.1, on a free port, for as long as it lives.
class loopback_server_t {
public:
    enum class security_t {
        plain,
        trusted,    ///< HTTPS, with a certificate made for the occasion that the game is told to trust
        untrusted,  ///< HTTPS, with one that nobody vouches for
        wrong_name, ///< HTTPS, with a trusted one that names another host
    };

    /// The function adds the server's routes. Their handlers run on the server's threads.
    explicit loopback_server_t(const std::function<void(httplib::Server&)>& add_routes,
                               security_t security = security_t::plain);
    ~loopback_server_t();

    /// The address of a path, which begins with a slash.
    [[nodiscard]] std::string url(std::string_view path = "/") const { return origin_ + std::string(path); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string origin_;
    std::thread thread_;
};

} // namespace test
