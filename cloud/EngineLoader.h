// Loads an engine plug-in from the program folder for one call and frees it again. Only a
// plain library file name is loadable; a name of the ".dll" form loads the ".so" of the same stem.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/System.h"

namespace cloud {

// The program folder, "/" and the file name, a final ".dll" (any case) made ".so"; nullopt
// unless the name is a plain library name: it ends in ".so" (after that mapping), does not
// start with ".", and holds no "/", "\", "..", control or shell-special character.
std::optional<std::wstring> PluginPath(std::wstring_view fileName);

// The version the plug-in of that file name reports; nullopt when it does not load, lacks the
// export or fails.
std::optional<std::string> PluginVersion(std::wstring_view fileName);

// True when bytes form a whole 64-bit shared object of this machine: an ELF header of that kind,
// and every header table and every segment and section the headers place in the file lies
// inside the bytes. A cut or damaged download fails here instead of in the system loader.
bool IsWholeSharedObject(std::string_view bytes);

// The version the plug-in at path (one PluginPath made) reports, asked in a short-lived child
// process that is killed after timeoutMs: a library that faults or hangs while loading takes
// only the child along. nullopt when it does not load, lacks the export, fails or times out.
std::optional<std::string> PluginVersionApart(const std::wstring& path, std::uint64_t timeoutMs);

class EnginePlugin {
 public:
  // False when the name is not plain or the file does not load (reason in Error()).
  bool Load(std::wstring_view fileName);
  // Loads a path that PluginPath made (the engine lists keep it as "cp").
  bool LoadPath(const std::wstring& path) { return library_.Open(path); }
  // The export of exactly that name; nullptr when the library lacks it.
  template <class Proc>
  Proc Bind(const char* name) {
    return reinterpret_cast<Proc>(library_.Symbol(name));
  }
  const std::string& Error() const { return library_.Error(); }

 private:
  platform::DynamicLibrary library_;  // freed with the object, on every way out
};

}  // namespace cloud
