#include "LibsecretStore.h"

#include <libsecret/secret.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace engine {
namespace {

constexpr const char* kCredentialName = "password";

const SecretSchema* CredentialSchema() {
    static const SecretSchema schema = {
        "org.discsoccer.Credential",
        SECRET_SCHEMA_NONE,
        {
            {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"name", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &schema;
}

// Frees a GError when it goes out of scope; its message names the failure, never the secret.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error != nullptr) g_error_free(error);
    }
    const char* Message() const { return error != nullptr ? error->message : "unknown error"; }
};

bool NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a known bus address GLib would try to autolaunch one through X11; that is not a quick answer.
bool SessionBusKnown() {
    if (NonEmptyEnv("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// Runs on a worker thread so that the caller can give up on a service that never answers.
bool ProbeService(GCancellable* cancellable) {
    ErrorHolder err;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, &err.error);
    if (service == nullptr) {
        spdlog::debug("credential: no Secret Service ({})", err.Message());
        return false;
    }
    SecretCollection* collection = secret_collection_for_alias_sync(
        service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, &err.error);
    bool usable = false;
    if (collection == nullptr) {
        // Creating the first keyring needs a password prompt.
        spdlog::debug("credential: the Secret Service has no default collection ({})",
                      err.error != nullptr ? err.Message() : "none");
    } else {
        // A locked keyring asks for its password in a window, which needs a desktop to show it on.
        usable = !secret_collection_get_locked(collection) || NonEmptyEnv("DISPLAY") ||
                 NonEmptyEnv("WAYLAND_DISPLAY");
        g_object_unref(collection);
    }
    g_object_unref(service);
    return usable;
}

}  // namespace

LibsecretStore::LibsecretStore(std::string folder) : folder_(std::move(folder)) {}

std::optional<std::string> LibsecretStore::Load() {
    ErrorHolder err;
    gchar* secret = secret_password_lookup_sync(CredentialSchema(), nullptr, &err.error, "folder",
                                                folder_.c_str(), "name", kCredentialName, nullptr);
    if (err.error != nullptr) {
        spdlog::error("credential: could not read it from the Secret Service: {}", err.Message());
        return std::nullopt;
    }
    if (secret == nullptr) return std::nullopt;
    std::string value(secret);
    secret_password_free(secret);
    return value;
}

bool LibsecretStore::Save(std::string_view secret) {
    ErrorHolder err;
    const std::string label = "Disc Soccer credential (" + folder_ + ")";
    const std::string value(secret);
    gboolean stored = secret_password_store_sync(CredentialSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                 value.c_str(), nullptr, &err.error, "folder",
                                                 folder_.c_str(), "name", kCredentialName, nullptr);
    if (!stored) {
        spdlog::error("credential: could not save it in the Secret Service: {}", err.Message());
        return false;
    }
    return true;
}

bool LibsecretStore::Erase() {
    ErrorHolder err;
    secret_password_clear_sync(CredentialSchema(), nullptr, &err.error, "folder", folder_.c_str(), "name",
                               kCredentialName, nullptr);
    if (err.error != nullptr) {
        spdlog::error("credential: could not remove it from the Secret Service: {}", err.Message());
        return false;
    }
    return true;
}

bool SecretServiceAnswers(std::chrono::milliseconds timeout) {
    if (!SessionBusKnown()) return false;

    // Shared with the worker, which may outlive this call if it ignores its cancellation.
    struct Probe {
        GCancellable* cancellable = g_cancellable_new();
        std::promise<bool> result;
        ~Probe() { g_object_unref(cancellable); }
    };
    auto probe = std::make_shared<Probe>();
    std::future<bool> answer = probe->result.get_future();
    std::thread worker([probe] { probe->result.set_value(ProbeService(probe->cancellable)); });

    if (answer.wait_for(timeout) == std::future_status::ready) {
        worker.join();
        return answer.get();
    }
    spdlog::warn("credential: the Secret Service did not answer within {} ms; using the file store",
                 timeout.count());
    g_cancellable_cancel(probe->cancellable);
    if (answer.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
        worker.join();
    } else {
        worker.detach();
    }
    return false;
}

}  // namespace engine
