#include "cloud/EngineCredentials.h"

#include <cstdio>
#include <mutex>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Utf.h"

namespace cloud {

namespace {

constexpr wchar_t kSection[] = L"ENGINES";
// How long the secret service may take to answer one call.
constexpr std::uint64_t kSecretTimeoutMs = 10000;

struct Secrets {
  std::mutex lock;
  bool asked = false;
  std::unique_ptr<SecretStore> store;
};

Secrets& TheSecrets() {
  static Secrets secrets;
  return secrets;
}

// The store in use, the service asked for at the first call. The lock is held while it is
// used, so a store replaced meanwhile is not freed under a call.
const SecretStore* StoreLocked(Secrets& secrets) {
  if (!secrets.asked) {
    secrets.asked = true;
    secrets.store = ConnectSecretService(kSecretTimeoutMs);
    // Said once a run on standard error (the log file holds only its run separators), so a user
    // setting up an engine's key sees where it goes.
    std::fprintf(stderr, "Velumir: %s\n",
                 secrets.store ? "secrets kept by the desktop's secret service"
                               : "secrets kept in credentials.ini");
  }
  return secrets.store.get();
}

SecretStore::Attributes AttributesOf(std::wstring_view section, std::wstring_view name) {
  return {{"application", "velumir"},
          {"file", platform::WideToUtf8(CredentialsPath())},
          {"section", platform::WideToUtf8(section)},
          {"name", platform::WideToUtf8(name)}};
}

std::string LabelOf(std::wstring_view section, std::wstring_view name) {
  return "Velumir " + platform::WideToUtf8(section) + " " + platform::WideToUtf8(name);
}

std::wstring CredentialsFolder() { return platform::JoinPath(platform::UserConfigFolder(), L"velumir"); }

// Folder and file exist, private to the user, before any key is written into them; a rewrite
// keeps the file's mode.
bool PreparePrivateFile(const std::wstring& path) {
  const std::wstring folder = CredentialsFolder();
  if (!platform::CreateFolders(folder)) return false;
  platform::MakePrivate(folder);
  return platform::CreatePrivateFile(path);
}

std::wstring ReadFileCredential(std::wstring_view section, std::wstring_view name) {
  platform::ProfileFile file;
  if (!file.Load(CredentialsPath())) return {};
  return file.Get(section, name).value_or(L"");
}

bool WriteFileCredential(std::wstring_view section, std::wstring_view name, std::wstring_view value) {
  const std::wstring path = CredentialsPath();
  if (!PreparePrivateFile(path)) return false;
  platform::ProfileFile file;
  file.Load(path);
  return file.Set(section, name, value) && file.SaveAs(path);
}

// The value goes from the file once the service keeps it.
void RemoveFileCredential(std::wstring_view section, std::wstring_view name) {
  platform::ProfileFile file;
  if (file.Load(CredentialsPath()) && file.DeleteKey(section, name)) file.SaveAs(CredentialsPath());
}

}  // namespace

std::wstring CredentialsPath() { return platform::JoinPath(CredentialsFolder(), L"credentials.ini"); }

const SecretStore* SecretsInUse() {
  Secrets& secrets = TheSecrets();
  std::lock_guard guard(secrets.lock);
  return StoreLocked(secrets);
}

std::unique_ptr<SecretStore> UseSecretStore(std::unique_ptr<SecretStore> store) {
  Secrets& secrets = TheSecrets();
  std::lock_guard guard(secrets.lock);
  secrets.asked = true;
  std::swap(secrets.store, store);
  return store;
}

std::wstring ReadCredential(std::wstring_view section, std::wstring_view name) {
  Secrets& secrets = TheSecrets();
  std::lock_guard guard(secrets.lock);
  const SecretStore* store = StoreLocked(secrets);
  if (!store) return ReadFileCredential(section, name);
  const SecretStore::Attributes attributes = AttributesOf(section, name);
  std::string kept;
  const SecretStore::Found found = store->Lookup(attributes, kept);
  if (found == SecretStore::Found::Yes) return platform::Utf8ToWide(kept);
  const std::wstring inFile = ReadFileCredential(section, name);
  // A value written into the file before the service kept it moves into the service.
  if (found == SecretStore::Found::No && !inFile.empty() &&
      store->Store(attributes, LabelOf(section, name), platform::WideToUtf8(inFile)))
    RemoveFileCredential(section, name);
  return inFile;
}

bool WriteCredential(std::wstring_view section, std::wstring_view name, std::wstring_view value) {
  Secrets& secrets = TheSecrets();
  std::lock_guard guard(secrets.lock);
  const SecretStore* store = StoreLocked(secrets);
  if (store) {
    const SecretStore::Attributes attributes = AttributesOf(section, name);
    const bool kept = value.empty() ? store->Clear(attributes)
                                    : store->Store(attributes, LabelOf(section, name),
                                                   platform::WideToUtf8(value));
    if (kept) {
      RemoveFileCredential(section, name);
      return true;
    }
  }
  // Without a service, or when it refused: the private file, so that nothing is lost.
  return WriteFileCredential(section, name, value);
}

std::wstring ReadEngineKey(std::wstring_view engineCode) {
  return ReadCredential(kSection, engineCode);
}

bool WriteEngineKey(std::wstring_view engineCode, std::wstring_view key) {
  return WriteCredential(kSection, engineCode, key);
}

std::wstring ReadUserKey() { return ReadCredential(L"USER", L"UserKey"); }

bool WriteUserKey(std::wstring_view key) { return WriteCredential(L"USER", L"UserKey", key); }

}  // namespace cloud
