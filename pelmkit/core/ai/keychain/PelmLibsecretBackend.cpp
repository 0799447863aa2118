/*
 * Stores secrets through libsecret, turning each of the four operations into synchronous calls on
 * a Secret Service opened afresh each time. Every operation first builds a CallDeadline whose
 * cancellable goes to each keyring call, so one time limit covers the whole operation rather than
 * each call. Items are found by the schema's service and account attributes; searches never ask to
 * unlock, so locked items are seen but skipped. GLib objects sit in unique_ptrs with matching
 * release deleters, so every early return or throw frees them.
 */
#include "pelmkit/core/ai/keychain/PelmLibsecretBackend.h"

#include "pelmkit/core/ai/keychain/PelmKeychainError.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace pelm {
namespace {

const SecretSchema* pelmSecretSchema() {
    // Built once on first use; every call passes the same schema address.
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "com.fennimor.PelmKit.Secret";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        // The entry with a null name ends the attribute list, so exactly two attributes are
        // matched.
        made.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Deleters for unique_ptr, each calling the release function GLib or libsecret gives for its type;
// ItemListFree drops every item's reference and then frees the list.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GObjectPointer = std::unique_ptr<T, ObjectUnref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
struct ItemListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

// Cancels the keyring's calls once the limit has passed, so that a Secret Service that never
// answers cannot hold the caller.
class CallDeadline {
  public:
    // The watcher thread starts in the initializer, so cancellable_ and the lock, condition and
    // flag declared before watcher_ must already exist: watcher_ has to stay the last member.
    explicit CallDeadline(std::chrono::milliseconds limit)
        : cancellable_(g_cancellable_new()), watcher_([this, limit] {
              std::unique_lock hold(lock_);
              // Waits until the destructor sets done_ or the limit passes; only a timeout cancels,
              // after which GLib calls given this cancellable fail as cancelled.
              if (!finished_.wait_for(hold, limit, [this] { return done_; })) {
                  g_cancellable_cancel(cancellable_.get());
              }
          }) {}
    // Setting done_ under the lock before notifying means the watcher cannot miss the wake-up, so
    // join returns promptly once the operation ends.
    ~CallDeadline() {
        {
            const std::lock_guard hold(lock_);
            done_ = true;
        }
        finished_.notify_all();
        watcher_.join();
    }
    CallDeadline(const CallDeadline&) = delete;
    CallDeadline& operator=(const CallDeadline&) = delete;

    GCancellable* cancellable() const { return cancellable_.get(); }

  private:
    GObjectPointer<GCancellable> cancellable_;
    std::mutex lock_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread watcher_;
};

// Takes ownership of the error and frees it on return, after its domain and message are copied
// into the exception. A null error still gives the failed case, with an empty domain and code 0.
PelmKeychainError keyringError(GError* error) {
    const std::unique_ptr<GError, ErrorFree> owned(error);
    if (error == nullptr) {
        return PelmKeychainError(PelmKeychainError::Case::failed, "", 0,
                                 "The keyring failed without saying why");
    }
    return PelmKeychainError(PelmKeychainError::Case::failed, g_quark_to_string(error->domain),
                             error->code, error->message);
}

// Without a session bus GLib would try to launch one (dbus-launch, X11), which can wait for a
// long time on a headless machine; we say "unavailable" instead.
bool hasSessionBus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // An empty address counts as no bus, the same as an unset one.
    return address != nullptr && address[0] != '\0';
}

// The Secret Service with an open session, so that secrets can travel; absent without one.
// A session bus that goes away later must not end the whole program, as GLib's shared
// connection would by default.
GObjectPointer<SecretService> openService(GCancellable* cancellable, GError** error) {
    // Returns null without setting the error, so callers check the error before using it.
    if (!hasSessionBus()) {
        return nullptr;
    }
    GObjectPointer<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, error));
    if (!bus) {
        return nullptr;
    }
    g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    return GObjectPointer<SecretService>(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, cancellable, error));
}

std::unique_ptr<GHashTable, HashTableUnref> attributesOf(const std::string& service,
                                                         const std::string& account) {
    // Keys are string literals and never freed (null key destructor); values are g_strdup copies
    // freed with g_free when the table goes.
    std::unique_ptr<GHashTable, HashTableUnref> attributes(
        g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free));
    g_hash_table_insert(attributes.get(), const_cast<char*>("service"), g_strdup(service.c_str()));
    g_hash_table_insert(attributes.get(), const_cast<char*>("account"), g_strdup(account.c_str()));
    return attributes;
}

// The items of the pair, locked or not; `flags` says whether secrets are loaded. Never unlocks.
std::unique_ptr<GList, ItemListFree> findItems(SecretService* service,
                                               const std::string& serviceName,
                                               const std::string& account, SecretSearchFlags flags,
                                               GCancellable* cancellable) {
    const auto attributes = attributesOf(serviceName, account);
    // SECRET_SEARCH_ALL returns every match instead of only the first, and no unlock flag is
    // added. Errors are discarded: a failed search gives a null list, which is also how an empty
    // GList looks.
    return std::unique_ptr<GList, ItemListFree>(secret_service_search_sync(
        service, pelmSecretSchema(), attributes.get(),
        static_cast<SecretSearchFlags>(flags | SECRET_SEARCH_ALL), cancellable, nullptr));
}

}  // namespace

// The limit applies per operation: opening, searching and storing together must finish within it.
PelmLibsecretBackend::PelmLibsecretBackend(std::chrono::milliseconds callLimit)
    : callLimit_(callLimit) {}

void PelmLibsecretBackend::save(const std::string& secret, const std::string& service,
                                const std::string& account) {
    const CallDeadline deadline(callLimit_);
    GError* error = nullptr;
    const auto secretService = openService(deadline.cancellable(), &error);
    if (!secretService) {
        // openService may fail without setting error (no session bus), so it is freed only when
        // present; both cases report unavailable.
        if (error != nullptr) {
            g_error_free(error);
        }
        throw PelmKeychainError(PelmKeychainError::Case::unavailable, "", 0,
                                "No Secret Service is available on the session bus");
    }
    // SECRET_COLLECTION_NONE leaves the collection's items unloaded, since only its locked state
    // is needed. A null collection without an error means the alias names no collection.
    const GObjectPointer<SecretCollection> collection(
        secret_collection_for_alias_sync(secretService.get(), SECRET_COLLECTION_DEFAULT,
                                         SECRET_COLLECTION_NONE, deadline.cancellable(), &error));
    if (!collection) {
        if (error != nullptr) {
            throw keyringError(error);
        }
        throw PelmKeychainError(PelmKeychainError::Case::unavailable, "", 0,
                                "The Secret Service has no default keyring");
    }
    // Unlocking would prompt; the stored secret stays as it is.
    if (secret_collection_get_locked(collection.get())) {
        throw PelmKeychainError(PelmKeychainError::Case::locked, "", 0,
                                "The default keyring is locked");
    }
    // The secret is copied by its size, so embedded NUL bytes are kept.
    const std::unique_ptr<SecretValue, ValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
    const auto attributes = attributesOf(service, account);
    // Item label, for example service "api" and account "me" give "api (me)".
    const std::string label = service + " (" + account + ")";
    // REPLACE changes a matching item in place: there is no moment without the old secret.
    const GObjectPointer<SecretItem> item(secret_item_create_sync(
        collection.get(), pelmSecretSchema(), attributes.get(), label.c_str(), value.get(),
        SECRET_ITEM_CREATE_REPLACE, deadline.cancellable(), &error));
    if (!item) {
        // The failing create call sets error, and keyringError frees it.
        throw keyringError(error);
    }
}

std::optional<std::string> PelmLibsecretBackend::load(const std::string& service,
                                                      const std::string& account) {
    const CallDeadline deadline(callLimit_);
    GError* error = nullptr;
    const auto secretService = openService(deadline.cancellable(), &error);
    if (!secretService) {
        // A missing service reads as no secret; g_clear_error also accepts a null error.
        g_clear_error(&error);
        return std::nullopt;
    }
    const auto items = findItems(secretService.get(), service, account, SECRET_SEARCH_LOAD_SECRETS,
                                 deadline.cancellable());
    for (GList* entry = items.get(); entry != nullptr; entry = entry->next) {
        auto* item = static_cast<SecretItem*>(entry->data);
        // Locked items are passed over, so a locked first match falls through to a later unlocked
        // item with the same pair.
        if (secret_item_get_locked(item)) {
            continue;
        }
        // Null when the search did not load this item's secret; such items are skipped too.
        const std::unique_ptr<SecretValue, ValueUnref> value(secret_item_get_secret(item));
        if (!value) {
            continue;
        }
        gsize length = 0;
        const gchar* bytes = secret_value_get(value.get(), &length);
        const std::string text(bytes, length);
        // The first unlocked item with a secret decides: text that is not valid UTF-8 gives absent
        // without looking at further items.
        return unicode::isValidUTF8(text) ? std::optional<std::string>(text) : std::nullopt;
    }
    return std::nullopt;
}

bool PelmLibsecretBackend::exists(const std::string& service, const std::string& account) {
    const CallDeadline deadline(callLimit_);
    GError* error = nullptr;
    const auto secretService = openService(deadline.cancellable(), &error);
    if (!secretService) {
        g_clear_error(&error);
        return false;
    }
    // SECRET_SEARCH_NONE loads no secrets; a non-null list means at least one item, locked ones
    // included, while a failed search also reads as false.
    return findItems(secretService.get(), service, account, SECRET_SEARCH_NONE,
                     deadline.cancellable()) != nullptr;
}

void PelmLibsecretBackend::remove(const std::string& service, const std::string& account) {
    const CallDeadline deadline(callLimit_);
    GError* error = nullptr;
    const auto secretService = openService(deadline.cancellable(), &error);
    if (!secretService) {
        g_clear_error(&error);
        return;
    }
    const auto items = findItems(secretService.get(), service, account, SECRET_SEARCH_NONE,
                                 deadline.cancellable());
    for (GList* entry = items.get(); entry != nullptr; entry = entry->next) {
        auto* item = static_cast<SecretItem*>(entry->data);
        // A locked item could only be removed after a prompt.
        if (!secret_item_get_locked(item)) {
            // Every unlocked match is deleted, so duplicates of one pair all go; a failed delete
            // is ignored.
            secret_item_delete_sync(item, deadline.cancellable(), nullptr);
        }
    }
}

}  // namespace pelm
