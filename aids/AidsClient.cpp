#include "services/IAidsClient.h"

#include <utility>

namespace aids {
namespace {

IAidsClient* installedClient = nullptr;

}  // namespace

IAidsClient* SetAidsClient(IAidsClient* client) { return std::exchange(installedClient, client); }

IAidsClient* AidsClient() { return installedClient; }

}  // namespace aids
