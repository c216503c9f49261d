#include "cloud/SecretService.h"

#include <dlfcn.h>
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"

namespace cloud {

namespace {

// The few calls of libsecret used here, loaded at run time: a system without it (or without a
// desktop) keeps its secrets in the file instead. Each schema-less call takes the attributes as
// a table of UTF-8 texts.
struct Library {
  using LookupProc = gchar* (*)(const void*, GHashTable*, GCancellable*, GError**);
  using StoreProc = gboolean (*)(const void*, GHashTable*, const gchar*, const gchar*, const gchar*,
                                 GCancellable*, GError**);
  using ClearProc = gboolean (*)(const void*, GHashTable*, GCancellable*, GError**);
  using FreeProc = void (*)(gchar*);
  void* handle = nullptr;
  LookupProc lookup = nullptr;
  StoreProc store = nullptr;
  ClearProc clear = nullptr;
  FreeProc free = nullptr;
};

// libsecret loaded once and never unloaded: the object types it registers outlive any unload,
// and a second load would register them again over code that is gone. nullptr without it.
const Library* LoadedLibrary() {
  static const Library* const loaded = []() -> const Library* {
    Library library;
    library.handle = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library.handle) return nullptr;
    library.lookup = reinterpret_cast<Library::LookupProc>(::dlsym(library.handle, "secret_password_lookupv_sync"));
    library.store = reinterpret_cast<Library::StoreProc>(::dlsym(library.handle, "secret_password_storev_sync"));
    library.clear = reinterpret_cast<Library::ClearProc>(::dlsym(library.handle, "secret_password_clearv_sync"));
    library.free = reinterpret_cast<Library::FreeProc>(::dlsym(library.handle, "secret_password_free"));
    if (!library.lookup || !library.store || !library.clear || !library.free) return nullptr;
    return new Library(library);
  }();
  return loaded;
}

// The session bus is there to be asked: an address in the environment, or the bus socket of
// the session's runtime folder. Without either nothing is asked, so no bus is started for it.
bool SessionBusKnown() {
  if (!platform::EnvironmentValue("DBUS_SESSION_BUS_ADDRESS").empty()) return true;
  const std::string runtime = platform::EnvironmentValue("XDG_RUNTIME_DIR");
  return !runtime.empty() && platform::SocketExists(platform::Utf8ToWide(runtime + "/bus"));
}

GHashTable* AttributeTable(const SecretStore::Attributes& attributes) {
  GHashTable* table = g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free);
  for (const auto& [name, value] : attributes)
    g_hash_table_insert(table, g_strdup(name.c_str()), g_strdup(value.c_str()));
  return table;
}

// One call on a thread of its own, waited for at most timeoutMs: then it is cancelled, and
// left to end by itself when even the cancel goes unanswered. nullopt when it did not end in
// time. The call gets its own copies of what it uses, so a call left behind touches nothing
// of the caller's.
template <class Result>
std::optional<Result> WithinTime(std::function<Result(GCancellable*)> call, std::uint64_t timeoutMs) {
  struct Shared {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    Result result{};
    GCancellable* cancel = g_cancellable_new();
    ~Shared() { g_object_unref(cancel); }
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, call = std::move(call)] {
    Result result = call(shared->cancel);
    std::lock_guard guard(shared->lock);
    shared->result = std::move(result);
    shared->done = true;
    shared->ended.notify_all();
  }).detach();
  std::unique_lock guard(shared->lock);
  if (shared->ended.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return shared->done; }))
    return std::move(shared->result);
  g_cancellable_cancel(shared->cancel);
  // A cancelled call ends at once; one that does not is left behind.
  shared->ended.wait_for(guard, std::chrono::seconds(2), [&] { return shared->done; });
  return std::nullopt;
}

struct LookupResult {
  SecretStore::Found found = SecretStore::Found::Failed;
  std::string value;
};

LookupResult LookupWith(const Library& library,
                        const SecretStore::Attributes& attributes, GCancellable* cancel) {
  GHashTable* table = AttributeTable(attributes);
  GError* error = nullptr;
  gchar* secret = library.lookup(nullptr, table, cancel, &error);
  g_hash_table_unref(table);
  LookupResult result;
  if (error) {
    g_error_free(error);
    return result;
  }
  result.found = secret ? SecretStore::Found::Yes : SecretStore::Found::No;
  if (secret) {
    result.value = secret;
    library.free(secret);  // libsecret wipes the copy it made
  }
  return result;
}

class SecretService : public SecretStore {
 public:
  SecretService(const Library* library, std::uint64_t timeoutMs)
      : library_(library), timeoutMs_(timeoutMs) {}

  Found Lookup(const Attributes& attributes, std::string& value) const override {
    value.clear();
    const auto result = WithinTime<LookupResult>(
        [library = library_, attributes](GCancellable* cancel) {
          return LookupWith(*library, attributes, cancel);
        },
        timeoutMs_);
    if (!result) return Found::Failed;
    if (result->found == Found::Yes) value = result->value;
    return result->found;
  }

  bool Store(const Attributes& attributes, const std::string& label,
             const std::string& value) const override {
    return WithinTime<bool>(
               [library = library_, attributes, label, value](GCancellable* cancel) {
                 GHashTable* table = AttributeTable(attributes);
                 GError* error = nullptr;
                 const bool stored = library->store(nullptr, table, nullptr, label.c_str(),
                                                    value.c_str(), cancel, &error);
                 g_hash_table_unref(table);
                 if (error) g_error_free(error);
                 return stored && !error;
               },
               timeoutMs_)
        .value_or(false);
  }

  bool Clear(const Attributes& attributes) const override {
    return WithinTime<bool>(
               [library = library_, attributes](GCancellable* cancel) {
                 GHashTable* table = AttributeTable(attributes);
                 GError* error = nullptr;
                 library->clear(nullptr, table, cancel, &error);
                 g_hash_table_unref(table);
                 const bool failed = error != nullptr;
                 if (error) g_error_free(error);
                 return !failed;
               },
               timeoutMs_)
        .value_or(false);
  }

 private:
  const Library* library_;  // loaded for the whole run
  std::uint64_t timeoutMs_;
};

}  // namespace

std::unique_ptr<SecretStore> ConnectSecretService(std::uint64_t timeoutMs) {
  if (!SessionBusKnown()) return nullptr;
  const Library* library = LoadedLibrary();
  if (!library) return nullptr;
  // A lookup of nothing kept tells whether a service answers.
  const auto probe = WithinTime<LookupResult>(
      [library](GCancellable* cancel) {
        return LookupWith(*library, {{"application", "velumir"}, {"probe", "1"}}, cancel);
      },
      timeoutMs);
  if (!probe || probe->found == SecretStore::Found::Failed) return nullptr;
  return std::make_unique<SecretService>(library, timeoutMs);
}

}  // namespace cloud
