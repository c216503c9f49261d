// Installs copies of the scripted fake plug-in into a program folder and reads back what each
// copy received.
#pragma once
#include <cjson/cJSON.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/Paths.h"
#include "platform/Utf.h"

namespace cloud_test {

// What a copy's last call received.
struct SeenCall {
  // Stays false when no record of a call was found, which tells that apart from a call with empty
  // values.
  bool called = false;
  std::string exportName, text, key, model;
  int src = 0, dst = 0;
  double price = 0;
  bool config = false;
  // A slot without a value means the plug-in got no string there; an empty string is a value.
  std::array<std::optional<std::string>, 10> prompts;
};

class FakePlugin {
 public:
  // A real copy of the fake (FAKE_ENGINE, or FAKE_ENGINE_BARE without the translate exports)
  // as folder/<stem>.so.
  FakePlugin(const std::filesystem::path& folder, const std::string& soName,
             const char* built = FAKE_ENGINE)
      : path_(folder / soName) {
    // Throws if the copy fails, so a test does not go on without its plug-in.
    std::filesystem::copy_file(built, path_, std::filesystem::copy_options::overwrite_existing);
  }
  const std::filesystem::path& Path() const { return path_; }

  // Written beside the copy, for example deepl.so.script.json, so each copy has its own script; a
  // later call replaces the earlier one.
  void Script(const std::string& json) const {
    std::ofstream(path_.string() + ".script.json", std::ios::binary) << json;
  }

  // Reading uses the record up: a second call without a new plug-in call in between returns called
  // == false.
  SeenCall Seen() const {
    SeenCall call;
    std::ifstream in(path_.string() + ".seen.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    cJSON* json = cJSON_Parse(text.str().c_str());
    // A file that does not exist reads as empty text, which does not parse.
    if (!json) return call;
    call.called = true;
    call.exportName = Text(json, "export");
    call.text = Text(json, "text");
    call.key = Text(json, "key");
    call.model = Text(json, "model");
    call.src = Number(json, "src");
    call.dst = Number(json, "dst");
    call.price = cJSON_GetObjectItem(json, "price") ? cJSON_GetObjectItem(json, "price")->valuedouble : 0;
    call.config = cJSON_IsTrue(cJSON_GetObjectItem(json, "config"));
    const cJSON* prompts = cJSON_GetObjectItem(json, "prompts");
    // Past the end of a shorter array cJSON returns null, which is no string, so the remaining
    // slots stay empty.
    for (int i = 0; i < 10 && prompts; ++i) {
      const cJSON* slot = cJSON_GetArrayItem(prompts, i);
      if (cJSON_IsString(slot)) call.prompts[i] = slot->valuestring;
    }
    // The strings were copied into call above; the pointers into the tree end here.
    cJSON_Delete(json);
    std::filesystem::remove(path_.string() + ".seen.json");
    return call;
  }

 private:
  static std::string Text(const cJSON* json, const char* name) {
    const cJSON* item = cJSON_GetObjectItem(json, name);
    return cJSON_IsString(item) ? item->valuestring : "";
  }
  static int Number(const cJSON* json, const char* name) {
    const cJSON* item = cJSON_GetObjectItem(json, name);
    return cJSON_IsNumber(item) ? item->valueint : 0;
  }

  std::filesystem::path path_;
};

}  // namespace cloud_test
