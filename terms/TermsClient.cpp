/*
 * One process-wide slot holds the ITermsClient that SetTermsClient installs and TermsClient hands
 * back to callers.
 */
#include "services/ITermsClient.h"

#include "common/Slot.h"

namespace terms {
namespace {

common::Slot<ITermsClient> installed;

}  // namespace

ITermsClient* SetTermsClient(ITermsClient* client) { return installed.Install(client); }

ITermsClient* TermsClient() { return installed.Get(); }

}  // namespace terms
