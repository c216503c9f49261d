#include "services/ITermsClient.h"

#include <utility>

namespace terms {
namespace {

ITermsClient* installedClient = nullptr;

}  // namespace

ITermsClient* SetTermsClient(ITermsClient* client) {
  return std::exchange(installedClient, client);
}

ITermsClient* TermsClient() { return installedClient; }

}  // namespace terms
