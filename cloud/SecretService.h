// Where secrets are kept when the desktop has a keyring: a small interface, so that the code
// that keeps the login code and the engine keys does not depend on the desktop, and the
// desktop's secret service (the Secret Service of the session bus, reached through libsecret
// when the system has it) behind it. Nothing here logs or prints a value.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace cloud {

class SecretStore {
 public:
  using Attributes = std::map<std::string, std::string>;  // UTF-8 names and values
  enum class Found { Yes, No, Failed };

  virtual ~SecretStore() = default;
  // The value kept under exactly these attributes into value (Yes), none kept (No), or the
  // store failed or did not answer in time (Failed).
  virtual Found Lookup(const Attributes& attributes, std::string& value) const = 0;
  // Keeps value under the attributes (replacing one kept before) with a label the desktop's
  // keyring shows; false when the store refused or did not answer in time.
  virtual bool Store(const Attributes& attributes, const std::string& label,
                     const std::string& value) const = 0;
  // Removes what is kept under the attributes; true also when nothing was kept.
  virtual bool Clear(const Attributes& attributes) const = 0;
};

// The session's secret service, asked once whether it answers; nullptr when there is none to
// reach: no session bus (no address in the environment, no bus socket in the session's runtime
// folder; no bus is started for the question), no libsecret, no service on the bus, or no answer
// within timeoutMs. Every later call is held to the same limit, so a service that stops
// answering costs at most that much and never hangs the caller.
std::unique_ptr<SecretStore> ConnectSecretService(std::uint64_t timeoutMs);

}  // namespace cloud
