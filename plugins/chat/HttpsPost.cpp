/*
 * Sends one JSON body by POST and collects the reply, with the URL rewritten to https and both
 * size and time limited. HttpsPostJson prepares a fresh libcurl handle; curl_easy_perform then
 * drives three callbacks that share one Transfer on the stack. OnBody and OnProgress stop a
 * transfer through their return value and leave a flag that tells why, and these flags are read
 * before the libcurl result is interpreted. The HTTP status is not examined, so an error response
 * that arrives whole also returns 0 and is left to the caller.
 */
#include "plugins/chat/HttpsPost.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace plugins::chat {

namespace {

// These values are the codes HttpsPostJson returns, so their order matters: kReceiveResponse is 7,
// and kPostDeadlinePassed takes the 8 after it.
enum Step {
  kParseUrl = 1,
  kOpenSession,
  kConnect,
  kOpenRequest,
  kAddHeaders,
  kSendRequest,
  kReceiveResponse,
};

int Fail(int step, const char* message) {
  std::fprintf(stderr, "%s\n", message);
  return step;
}

// The URL sent: always https, host, port (the written one or its scheme's) and the path to the
// end of the URL.
bool SecureUrl(const std::string& url, std::string& secure) {
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
  if (!parts || curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  auto part = [&](CURLUPart which, unsigned flags, std::string& out) {
    char* text = nullptr;
    if (curl_url_get(parts.get(), which, &text, flags) != CURLUE_OK) return false;
    out = text;
    curl_free(text);
    return true;
  };
  std::string scheme, host, port, path, query;
  // CURLU_DEFAULT_PORT is needed because the port lookup would otherwise fail for a URL that names
  // none.
  if (!part(CURLUPART_SCHEME, 0, scheme) || (scheme != "https" && scheme != "http") ||
      !part(CURLUPART_HOST, 0, host) || !part(CURLUPART_PORT, CURLU_DEFAULT_PORT, port) ||
      !part(CURLUPART_PATH, 0, path))
    return false;
  // Building from the parts leaves out a user name, password or fragment that the URL carried.
  secure = "https://" + host + ":" + port + path;
  // A URL without a query makes this lookup fail, which is no error here.
  if (part(CURLUPART_QUERY, 0, query)) secure += "?" + query;
  return true;
}

using Clock = std::chrono::steady_clock;

struct Transfer {
  std::string* reply;
  Clock::time_point deadline;
  bool headersDone = false;
  bool bodyFailed = false;
  bool tooLarge = false;
  bool late = false;
};

// libcurl calls it while bytes move and about once a second when none do.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  if (Clock::now() < transfer->deadline) return 0;
  transfer->late = true;
  return 1;  // aborts the transfer
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  // The blank line that ends the header block of the final response.
  if (length <= 2 && (length == 0 || data[0] == '\r' || data[0] == '\n'))
    transfer->headersDone = true;
  return length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  // Subtracting cannot wrap, because a chunk that would pass the limit is refused whole and the
  // reply never exceeds it. With 4194300 of 4194304 bytes held, 4 more fit and 5 do not. Returning
  // 0 for a chunk that has bytes makes libcurl stop with a write error.
  if (size * count > kMaxReplyBytes - transfer->reply->size()) {
    transfer->tooLarge = true;
    return 0;
  }
  // No C++ exception may travel through libcurl's C code, so a failed append ends here.
  try {
    transfer->reply->append(data, size * count);
  } catch (...) {
    transfer->bodyFailed = true;
    return 0;
  }
  return size * count;
}

bool Setup(CURL* curl, const std::string& secureUrl, const std::string& caFile,
           const PostTimeouts& timeouts) {
  // The options are only stored; no connection opens before curl_easy_perform, so step 3 stands
  // for a refused option. The low-speed pair ends a transfer that stays under 1 byte per second
  // for idleSeconds. CURLOPT_NOSIGNAL keeps libcurl from using signals in a host that may run
  // several threads.
  return curl_easy_setopt(curl, CURLOPT_URL, secureUrl.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https") == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_USERAGENT, "WinHTTP Example/1.0") == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
         (caFile.empty() || curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str()) == CURLE_OK) &&
         curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeouts.idleSeconds) == CURLE_OK;
}

}  // namespace

int HttpsPostJson(const std::string& url, const std::string& key, const std::string& caFile,
                  const std::string& body, std::string& reply, const PostTimeouts& timeouts) {
  std::string secureUrl;
  if (!SecureUrl(url, secureUrl)) return Fail(kParseUrl, "Failed to parse URL.");
  const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return Fail(kOpenSession, "Failed to initialize WinHTTP session.");
  if (!Setup(curl.get(), secureUrl, caFile, timeouts))
    return Fail(kConnect, "Failed to connect to server.");
  Transfer transfer{&reply, Clock::now() + std::chrono::milliseconds(timeouts.totalMs)};
  // CURLOPT_POSTFIELDS keeps the pointer and makes no copy, so body must stay unchanged until the
  // transfer ends. The explicit size allows zero bytes in it. CURLOPT_NOPROGRESS has to be 0, or
  // libcurl would not call OnProgress and the deadline would have no effect.
  if (curl_easy_setopt(curl.get(), CURLOPT_POST, 1L) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data()) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(body.size())) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, &OnHeader) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &OnBody) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, &OnProgress) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &transfer) != CURLE_OK ||
      curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L) != CURLE_OK)
    return Fail(kOpenRequest, "Failed to create HTTP request.");
  // The two headers and nothing that libcurl would add of its own (Accept, Expect).
  curl_slist* headers = nullptr;
  for (const std::string& line : {"Authorization: Bearer " + key,
                                  std::string("Content-Type: application/json"),
                                  std::string("Accept:"), std::string("Expect:")}) {
    curl_slist* more = curl_slist_append(headers, line.c_str());
    // On failure curl_slist_append returns null and leaves the old list alone, so it is freed
    // here; headerList does not own it yet.
    if (!more) {
      curl_slist_free_all(headers);
      return Fail(kAddHeaders, "Failed to add request headers.");
    }
    headers = more;
  }
  const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers, &curl_slist_free_all);
  if (curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers) != CURLE_OK)
    return Fail(kAddHeaders, "Failed to add request headers.");
  // OnBody appends and measures the limit on the whole string, so text left from before would
  // count.
  reply.clear();
  const CURLcode result = curl_easy_perform(curl.get());
  if (result == CURLE_OK) return 0;
  // This and the deadline are tested before headersDone: a transfer stopped in its body has its
  // headers as well and would otherwise return 0 with a partial reply.
  if (transfer.tooLarge) {
    reply.clear();
    return Fail(kReceiveResponse, "Failed to read data.");
  }
  // Past the total time, what was read so far is no reply.
  if (transfer.late) {
    reply.clear();
    return Fail(kPostDeadlinePassed, "Failed to receive HTTP response in time.");
  }
  if (transfer.headersDone) {
    // The reply read so far is what there is.
    std::fprintf(stderr, "%s\n", "Failed to read data.");
    return 0;
  }
  curl_off_t sent = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
  // The bytes sent choose between steps 6 and 7: 300 of 1000 means that sending failed. The result
  // codes are tested too, because with an empty body the comparison is never true.
  if (sent < static_cast<curl_off_t>(body.size()) || result == CURLE_COULDNT_CONNECT ||
      result == CURLE_SSL_CONNECT_ERROR || result == CURLE_PEER_FAILED_VERIFICATION ||
      result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_SEND_ERROR)
    return Fail(kSendRequest, "Failed to send HTTP request.");
  return Fail(kReceiveResponse, "Failed to receive HTTP response.");
}

}  // namespace plugins::chat
