// One JSON POST over TLS with libcurl, in the steps of the service client: each failing step
// writes its message to standard error and gives its step number. Certificates are always
// verified; nothing of the request (key included) is ever printed.
#pragma once
#include <cstddef>
#include <string>

namespace plugins::chat {

// The service answers one completion: a reply larger than this is no answer of it.
inline constexpr std::size_t kMaxReplyBytes = 4u * 1024 * 1024;

struct PostTimeouts {
  long connectMs = 60000;   // as long as a connection may take
  long idleSeconds = 30;    // as long as sending or receiving may stall
  // The whole exchange: connecting, sending and receiving added up, so a service that drips
  // its reply cannot hold the caller longer.
  long totalMs = 60000 + 30000 + 30000;
};

// The step code of an exchange that outlived its total time.
inline constexpr int kPostDeadlinePassed = 8;

// 0 with the reply (also one cut short while reading its body); 1 to 7 for the step that failed;
// kPostDeadlinePassed when the whole exchange took longer than its total time. A reply larger
// than kMaxReplyBytes fails in step 7.
int HttpsPostJson(const std::string& url, const std::string& key, const std::string& caFile,
                  const std::string& body, std::string& reply, const PostTimeouts& timeouts = {});

}  // namespace plugins::chat
