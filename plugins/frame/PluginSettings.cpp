/*
 * Finds the ini file beside the loaded library and reads the settings from it. OwnSettings hands
 * its own address to SettingsPathOf, which asks the dynamic loader for the library's path, and
 * ReadPluginSettings loads that file whole and looks up each field with IniValue. A missing file,
 * section or key ends as an empty string, so no step reports an error.
 */
#include "plugins/frame/PluginSettings.h"

#include <dlfcn.h>

#include <fstream>
#include <sstream>

namespace plugins::frame {

namespace {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Past this return a non-blank character exists, so find_last_not_of cannot give npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string IniValue(std::string_view iniText, std::string_view section, std::string_view key) {
  if (iniText.substr(0, 3) == "\xEF\xBB\xBF") iniText.remove_prefix(3);
  bool inSection = false;
  while (!iniText.empty()) {
    const std::size_t end = iniText.find('\n');
    const std::string_view line = Trim(iniText.substr(0, end));
    // A last line without a line feed empties iniText, which ends the loop.
    iniText = end == std::string_view::npos ? std::string_view() : iniText.substr(end + 1);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A header without "]" leaves no section open: its keys are skipped until the next good
      // header.
      inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    // The first "=" splits the line, so "a=b=c" gives the key "a" the value "b=c".
    const std::size_t equals = line.find('=');
    if (inSection && equals != std::string_view::npos && SameName(Trim(line.substr(0, equals)), key))
      return std::string(Trim(line.substr(equals + 1)));
  }
  return {};
}

PluginSettings ReadPluginSettings(const std::string& iniPath) {
  std::ifstream in(iniPath, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string ini = text.str();
  // The values go in by position and are all strings, so their order must stay that of the fields
  // in PluginSettings.
  return PluginSettings{IniValue(ini, "Service", "Endpoint"), IniValue(ini, "Service", "CaFile"),
                        IniValue(ini, "Relay", "Relay1"), IniValue(ini, "Relay", "Relay2"),
                        IniValue(ini, "Relay", "Port"), IniValue(ini, "Service", "Model"),
                        IniValue(ini, "Relay", "ReplyWait")};
}

std::string SettingsPathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname) return {};
  std::string path = info.dli_fname;
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // Only a dot after the last slash starts an extension: "/opt/v1.2/engine" becomes
  // "/opt/v1.2/engine.ini", not "/opt/v1.ini".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
  return path + ".ini";
}

PluginSettings OwnSettings() {
  return ReadPluginSettings(SettingsPathOf(reinterpret_cast<const void*>(&OwnSettings)));
}

}  // namespace plugins::frame
