/*
 * Checks that the version text begins with a capital "V".
 */
#include <gtest/gtest.h>

#include "common/Version.h"

TEST(Version, StartsWithV) { EXPECT_EQ(common::kSoftVersion[0], L'V'); }
