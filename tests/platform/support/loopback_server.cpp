/*
 * Runs an HTTP or HTTPS server on a thread of its own, with certificates made on the spot. The
 * security mode decides whether there is a certificate, which host it names and whether it joins
 * the list of authorities. The constructor adds the routes, binds a port, starts the thread and
 * returns once the server runs; the destructor stops the server and joins the thread.
 */
#include "platform/support/loopback_server.h"

#include "support/sandbox.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace test {
namespace {

using security_t = loopback_server_t::security_t;
using key_ptr_t = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using certificate_t = std::unique_ptr<X509, decltype(&X509_free)>;

certificate_t make_self_signed(EVP_PKEY* key, const char* host) {
    constexpr long one_hour = 3600;
    static int serial = 0;
    certificate_t certificate(X509_new(), X509_free);
    X509* x509 = certificate.get();
    X509_set_version(x509, X509_VERSION_3);
    // Serial number and name differ for each certificate, so that several in one list can be told
    // apart.
    ASN1_INTEGER_set(X509_get_serialNumber(x509), ++serial);
    X509_gmtime_adj(X509_getm_notBefore(x509), -one_hour);
    X509_gmtime_adj(X509_getm_notAfter(x509), one_hour);
    X509_set_pubkey(x509, key);

    const std::string name = "test server " + std::to_string(serial);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(x509), "CN", MBSTRING_ASC, os::as_bytes(name).data(), -1, -1, 0);
    // Subject and issuer are the same, as befits a certificate signed with its own key.
    X509_set_issuer_name(x509, X509_get_subject_name(x509));
    X509_EXTENSION* hosts = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, host);
    X509_add_ext(x509, hosts, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(hosts);
    // The signature covers all the fields above, so it has to come last.
    X509_sign(x509, key, EVP_sha256());
    return certificate;
}

/// The list lies in the sandbox, so it is gone after the test.
void trust(X509* certificate) {
    const std::filesystem::path list = home_folder() / "authorities.pem";
    // Appending keeps earlier servers of the same test trusted. OpenSSL takes its default
    // authorities from the file that SSL_CERT_FILE names.
    std::FILE* file = std::fopen(list.c_str(), "a");
    PEM_write_X509(file, certificate);
    std::fclose(file);
    setenv("SSL_CERT_FILE", list.c_str(), 1);
}

std::unique_ptr<httplib::Server> make_server(security_t security) {
    if (security == security_t::plain) {
        return std::make_unique<httplib::Server>();
    }
    const key_ptr_t key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    const certificate_t certificate =
        make_self_signed(key.get(), security == security_t::wrong_name ? "DNS:elsewhere.invalid" : "IP:127.0.0.1");
    // A certificate with the wrong name is trusted too, so that only its name can be the reason
    // for a refusal.
    if (security != security_t::untrusted) {
        trust(certificate.get());
    }
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

} // namespace

loopback_server_t::loopback_server_t(const std::function<void(httplib::Server&)>& add_routes, security_t security)
    : server_(make_server(security)) {
    add_routes(*server_);
    // Binding apart from listening makes the free port known before the thread starts.
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port < 0) {
        throw std::runtime_error("cannot listen on the loopback interface");
    }
    origin_ = (security == security_t::plain ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A request or a stop right after construction must meet a server that is already running.
    while (!server_->is_running()) {
        std::this_thread::yield();
    }
}

loopback_server_t::~loopback_server_t() {
    server_->stop();
    // stop makes the listening call return, which ends the thread. Destroying a thread that was
    // not joined would end the program.
    thread_.join();
}

} // namespace test
