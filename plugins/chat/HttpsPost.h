// One JSON POST over TLS with libcurl, in the steps of the service client: each failing step
// writes its message to standard error and gives its step number. Certificates are always
// verified; nothing of the request (key included) is ever printed.
#pragma once
#include <string>

namespace chat {

struct PostTimeouts {
  long connectMs = 60000;   // as long as a connection may take
  long idleSeconds = 30;    // as long as sending or receiving may stall
};

// 0 with the reply (also one cut short while reading its body); 1 to 7 for the step that failed.
int HttpsPostJson(const std::string& url, const std::string& key, const std::string& caFile,
                  const std::string& body, std::string& reply, const PostTimeouts& timeouts = {});

}  // namespace chat
