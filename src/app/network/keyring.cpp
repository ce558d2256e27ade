#include "app/network/keyring.h"

#include "foundation/system/log.h"

#include <libsecret/secret.h>

#include <map>
#include <mutex>

namespace app::network {
namespace {

const SecretSchema* schema() {
    static const SecretSchema account_schema = {
        "com.harbelinworks.folgrin_3.account", SECRET_SCHEMA_NONE, {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING}}};
    return &account_schema;
}

/// Passwords that found no keyring.
struct run_memory_t {
    std::mutex lock;
    std::map<std::string, std::string, std::less<>> passwords;
};

run_memory_t& run_memory() {
    static run_memory_t memory;
    return memory;
}

void wipe(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

bool failed(GError* error) {
    if (error == nullptr) {
        return false;
    }
    DebugPrintUtf8("The keyring cannot be used (%s): the password is kept for this run only.\r\n",
                   std::u8string_view(reinterpret_cast<const char8_t*>(error->message)));
    g_error_free(error);
    return true;
}

} // namespace

kept_t keep_password(std::string_view user, std::string_view password) {
    const std::string name(user);
    const std::string secret(password);
    GError* error = nullptr;
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "folgrin_3 account", secret.c_str(), nullptr,
                               &error, "user", name.c_str(), nullptr);
    auto& memory = run_memory();
    const std::scoped_lock guard(memory.lock);
    if (auto kept = memory.passwords.find(name); kept != memory.passwords.end()) {
        wipe(kept->second);
        memory.passwords.erase(kept);
    }
    if (!failed(error)) {
        return kept_t::in_keyring;
    }
    memory.passwords.emplace(name, secret);
    return kept_t::for_this_run;
}

std::optional<std::string> find_password(std::string_view user) {
    const std::string name(user);
    {
        auto& memory = run_memory();
        const std::scoped_lock guard(memory.lock);
        if (const auto kept = memory.passwords.find(name); kept != memory.passwords.end()) {
            return kept->second;
        }
    }
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "user", name.c_str(), nullptr);
    if (failed(error) || found == nullptr) {
        return std::nullopt;
    }
    std::string password(found);
    secret_password_free(found);
    return password;
}

void forget_password(std::string_view user) {
    const std::string name(user);
    {
        auto& memory = run_memory();
        const std::scoped_lock guard(memory.lock);
        if (auto kept = memory.passwords.find(name); kept != memory.passwords.end()) {
            wipe(kept->second);
            memory.passwords.erase(kept);
        }
    }
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "user", name.c_str(), nullptr);
    std::ignore = failed(error);
}

} // namespace app::network
