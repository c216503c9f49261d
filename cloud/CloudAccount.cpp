/*
 * Keeps the single account record, built on the first call.
 */
#include "cloud/CloudAccount.h"

namespace cloud {

CloudAccount& Account() {
  static CloudAccount account;
  return account;
}

}  // namespace cloud
