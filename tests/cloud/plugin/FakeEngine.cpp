// A scripted engine plug-in for the cloud tests. Each copy reads "<its file>.script.json" at
// every call and writes what it received to "<its file>.seen.json"; tests install real copies
// under the engines' names, so every copy is an image of its own.
#include <cjson/cJSON.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "services/EngineAbi.h"

namespace {

// dladdr is given the address of this very function and reports the image that contains it, so
// each installed copy finds its own path and from it its own script and record files. The zeroed
// info makes a failed lookup give an empty path.
std::string OwnPath() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&OwnPath), &info);
  return info.dli_fname ? info.dli_fname : "";
}

// The script of this copy; an empty object when there is none.
struct Script {
  // Owned by this object and freed by its destructor.
  cJSON* json;
  Script() {
    std::ifstream in(OwnPath() + ".script.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    json = cJSON_Parse(text.str().c_str());
    // cJSON_Parse gives null both for a missing file, whose text is empty, and for malformed JSON;
    // with the empty object put in its place each getter returns its fallback.
    if (!json) json = cJSON_CreateObject();
  }
  ~Script() { cJSON_Delete(json); }
  // A value of another type counts as absent: "code" written as the string "5" gives the fallback,
  // not 5.
  double Number(const char* name, double fallback) const {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(json, name);
    return cJSON_IsNumber(item) ? item->valuedouble : fallback;
  }
  std::string Text(const char* name, const char* fallback) const {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(json, name);
    return cJSON_IsString(item) ? item->valuestring : fallback;
  }
  // Only a literal true counts; the number 1 or the string "true" reads as false.
  bool Flag(const char* name) const { return cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(json, name)); }
};

// A null pointer is recorded as JSON null, so a test can tell it from an empty string.
void AddText(cJSON* seen, const char* name, const char* text) {
  if (text) cJSON_AddStringToObject(seen, name, text);
  else cJSON_AddNullToObject(seen, name);
}

// Takes ownership of the tree and deletes it, so a caller must not touch it afterwards. The file
// is opened truncating, so it holds the latest call only, and the temporary stream closes within
// its statement, so the record is complete on return.
void Record(cJSON* seen) {
  char* text = cJSON_Print(seen);
  std::ofstream(OwnPath() + ".seen.json", std::ios::binary) << text;
  cJSON_free(text);
  cJSON_Delete(seen);
}

cJSON* Seen(const char* exportName) {
  cJSON* seen = cJSON_CreateObject();
  cJSON_AddStringToObject(seen, "export", exportName);
  return seen;
}

// A null config leaves just "config": false in the record, with none of the fields below.
void AddConfig(cJSON* seen, const TranslateConfig* config) {
  cJSON_AddBoolToObject(seen, "config", config != nullptr);
  if (!config) return;
  // strnlen takes at most 512 characters, so a field without a terminator still gives a bounded
  // string.
  cJSON_AddStringToObject(seen, "key", std::string(config->key, strnlen(config->key, 512)).c_str());
  cJSON_AddStringToObject(seen, "model",
                          std::string(config->model, strnlen(config->model, 512)).c_str());
  cJSON_AddNumberToObject(seen, "price", config->price);
  cJSON* prompts = cJSON_AddArrayToObject(seen, "prompts");
  // Null prompts are kept as JSON null, so positions in the recorded array match the slots of the
  // config.
  for (const char* prompt : config->prompts)
    cJSON_AddItemToArray(prompts, prompt ? cJSON_CreateString(prompt) : cJSON_CreateNull());
}

// The file is tried before the clock, so one that is already there gives true even with a wait of
// zero.
bool WaitForFile(const std::string& path, double milliseconds) {
  const auto end = std::chrono::steady_clock::now() +
                   std::chrono::milliseconds(static_cast<long>(milliseconds));
  while (!std::ifstream(path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Common body of the translate and chat exports: record the arguments, hold the call as scripted,
// then throw or fill in the answer and the config. A null answer or config is skipped.
uint16_t Answer(const char* exportName, const char* text, char* answer, int32_t src, int32_t dst,
                TranslateConfig* config) {
  // Read once on entry, so a script replaced while this call is held takes effect from the next
  // call on.
  const Script script;
  cJSON* seen = Seen(exportName);
  AddText(seen, "text", text);
  cJSON_AddNumberToObject(seen, "src", src);
  cJSON_AddNumberToObject(seen, "dst", dst);
  AddConfig(seen, config);
  // "sleepMs" holds the call; the seen record then tells when it ran (monotonic milliseconds).
  const auto now = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  // Taken before the sleep, so the span from "startMs" to "endMs" includes the scripted delay and
  // the wait for a file.
  cJSON_AddNumberToObject(seen, "startMs", static_cast<double>(now()));
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(script.Number("sleepMs", 0))));
  // "arrive" names a file made as the call starts, "await" one the call waits for ("met" false
  // when it did not come within "awaitMs"): tests hold a call until they let it go.
  const std::string arrive = script.Text("arrive", "");
  // Announced before the wait below: a test that creates the awaited file only after seeing this
  // one would otherwise run into the timeout.
  if (!arrive.empty()) std::ofstream(arrive) << "here";
  const std::string await = script.Text("await", "");
  if (!await.empty())
    cJSON_AddBoolToObject(seen, "met", WaitForFile(await, script.Number("awaitMs", 30000)));
  cJSON_AddNumberToObject(seen, "endMs", static_cast<double>(now()));
  // Written before the scripted throw and before the config is filled in, so the record exists for
  // a failing call too and shows the values that came in.
  Record(seen);
  if (script.Flag("throw")) throw std::runtime_error("scripted failure");
  std::string reply;
  const std::string piece = script.Text("answer", "fake answer");
  // "answer" "ab" with "repeat" 3 gives "ababab"; a repeat of 0 gives an empty reply.
  for (int i = static_cast<int>(script.Number("repeat", 1)); i > 0; --i) reply += piece;
  // Copies the terminator too; the caller's buffer must have room for the whole repeated reply
  // plus one byte.
  if (answer) std::memcpy(answer, reply.c_str(), reply.size() + 1);
  if (config) {
    config->cost = script.Number("cost", 0);
    config->charCount = static_cast<int32_t>(script.Number("count", 0));
    std::snprintf(config->engineTag, sizeof config->engineTag, "%s", script.Text("tag", "").c_str());
  }
  return static_cast<uint16_t>(script.Number("code", ENGINE_CODE_SUCCESS));
}

}  // namespace

#ifdef FAKE_ENGINE_CRASHES_ON_LOAD
// A copy that dies while the loader runs its constructors, as a damaged library does.
#include <csignal>
__attribute__((constructor)) static void DieOnLoad() { std::raise(SIGBUS); }
#endif

extern "C" {

#ifndef FAKE_ENGINE_WITHOUT_TRANSLATE
// The four translate exports differ only in the name they record, which tells a test which one was
// called. Defining FAKE_ENGINE_WITHOUT_TRANSLATE drops just these four and leaves the other
// exports in place.
ENGINE_EXPORT uint16_t EnterDLL_Translate(const char* text, char* answer, int32_t src, int32_t dst,
                                          TranslateConfig* config) {
  return Answer("EnterDLL_Translate", text, answer, src, dst, config);
}
ENGINE_EXPORT uint16_t EnterDLL_TranslateApi(const char* text, char* answer, int32_t src,
                                             int32_t dst, TranslateConfig* config) {
  return Answer("EnterDLL_TranslateApi", text, answer, src, dst, config);
}
ENGINE_EXPORT uint16_t EnterDLL_TranslateFree(const char* text, char* answer, int32_t src,
                                              int32_t dst, TranslateConfig* config) {
  return Answer("EnterDLL_TranslateFree", text, answer, src, dst, config);
}
ENGINE_EXPORT uint16_t EnterDLL_TranslateF2(const char* text, char* answer, int32_t src,
                                            int32_t dst, TranslateConfig* config) {
  return Answer("EnterDLL_TranslateF2", text, answer, src, dst, config);
}
#endif

// This call carries no languages, so the record shows 0 for both.
ENGINE_EXPORT uint16_t EnterDLL_Chat(const char* text, char* answer, TranslateConfig* config) {
  return Answer("EnterDLL_Chat", text, answer, 0, 0, config);
}

ENGINE_EXPORT int32_t Translate_GetTransCount(const char* text, int32_t unused) {
  const Script script;
  cJSON* seen = Seen("Translate_GetTransCount");
  AddText(seen, "text", text);
  cJSON_AddNumberToObject(seen, "extra", unused);
  Record(seen);
  return static_cast<int32_t>(script.Number("transCount", 0));
}

ENGINE_EXPORT uint16_t Translate_GetVersion(char* buffer) {
  const Script script;
  Record(Seen("Translate_GetVersion"));
  std::snprintf(buffer, ENGINE_ANSWER_SIZE_VERSION, "%s", script.Text("version", "v1.0.0").c_str());
  // "versionCode" wins over "code", so a script can let the version query succeed while
  // translations fail; with "code" alone both return the same value.
  return static_cast<uint16_t>(
      script.Number("versionCode", script.Number("code", ENGINE_CODE_SUCCESS)));
}

ENGINE_EXPORT int32_t Translate_GetWordsByPrice(double balance, double price) {
  const Script script;
  cJSON* seen = Seen("Translate_GetWordsByPrice");
  cJSON_AddNumberToObject(seen, "balance", balance);
  cJSON_AddNumberToObject(seen, "price", price);
  Record(seen);
  return static_cast<int32_t>(script.Number("wordsByPrice", 0));
}

ENGINE_EXPORT uint16_t Translate_GetInfo(TranslateInfoIn* in, TranslateInfoOut* out) {
  const Script script;
  cJSON* seen = Seen("Translate_GetInfo");
  AddText(seen, "text", in->text);
  cJSON_AddNumberToObject(seen, "extra", in->extra);
  // A missing balance is recorded as -1.
  cJSON_AddNumberToObject(seen, "balance", in->balance ? *in->balance : -1);
  cJSON_AddNumberToObject(seen, "price", in->price);
  Record(seen);
  out->charCount = static_cast<int32_t>(script.Number("count", 0));
  if (script.Flag("priced") && in->balance) {
    // Priced as a real engine: the price per 1000 characters against the balance given.
    const double perChar = in->price / 1000;
    const int32_t count = out->charCount;
    // The small addend saves quotients that land just under a whole number: 0.3 / 0.1 is slightly
    // less than 3 in doubles and would floor to 2. A price of zero or less makes the whole text
    // affordable.
    const double payable = perChar > 0 ? std::floor(*in->balance / perChar + 1e-9) : count;
    // Clamped to 0..count while still a double, so the cast sees only values in range. With price
    // 20, balance 0.05 and count 3, one character costs 0.02, 2.5 floors to 2 affordable, the cost
    // is 0.06, the rounded cost 0.04 and 0.01 remains.
    out->affordable = payable < 0 ? 0 : payable < count ? static_cast<int32_t>(payable) : count;
    // The cost covers the full count, while the rounded cost covers the affordable part only and
    // is what leaves the balance.
    out->cost = count * perChar;
    out->costRounded = std::round(out->affordable * perChar * 1000) / 1000;
    out->remaining = *in->balance - out->costRounded;
  } else {
    out->affordable = static_cast<int32_t>(script.Number("affordable", 0));
    out->cost = script.Number("cost", 0);
    out->costRounded = script.Number("costRounded", 0);
    out->remaining = script.Number("remaining", 0);
  }
  // Overwrites the caller's balance in both branches; an unpriced script without "remaining" sets
  // it to 0.
  if (in->balance) *in->balance = out->remaining;
  return static_cast<uint16_t>(script.Number("infoCode", script.Number("code", ENGINE_CODE_SUCCESS)));
}

}  // extern "C"
