// A plug-in's own settings: an ini file named after the loaded library, beside it
// ("MarbeckDS.so" reads "MarbeckDS.ini"). Every value defaults to empty.
#pragma once
#include <string>
#include <string_view>

namespace plugins::frame {

struct PluginSettings {
  std::string endpoint;  // [Service] Endpoint: the chat-completions URL
  std::string caFile;    // [Service] CaFile: an extra CA file to trust
  std::string relay1;    // [Relay] Relay1: dotted IPv4 address
  std::string relay2;    // [Relay] Relay2
  std::string relayPort; // [Relay] Port: the relays' TCP port; empty for the usual one
  std::string model;     // [Service] Model: the model named in every request; empty for the engine's own
  std::string relayWait; // [Relay] ReplyWait: milliseconds a relay has to answer; empty for the usual ten seconds
};

// The value of key in section of an ini text: names compared without regard to ASCII case,
// blanks around names and values trimmed, lines starting with ";" or "#" skipped; the first
// occurrence wins. Empty when absent.
std::string IniValue(std::string_view iniText, std::string_view section, std::string_view key);

PluginSettings ReadPluginSettings(const std::string& iniPath);
// The settings file of the library that holds address: its path with the extension made ".ini".
std::string SettingsPathOf(const void* address);
// The settings of the plug-in this code is linked into.
PluginSettings OwnSettings();

}  // namespace plugins::frame
