/*
 * Holds the one installed aids client, which SetAidsClient puts in place and AidsClient hands out.
 */
#include "services/IAidsClient.h"

#include "common/Slot.h"

namespace aids {
namespace {

common::Slot<IAidsClient> installed;

}  // namespace

IAidsClient* SetAidsClient(IAidsClient* client) { return installed.Install(client); }

IAidsClient* AidsClient() { return installed.Get(); }

}  // namespace aids
