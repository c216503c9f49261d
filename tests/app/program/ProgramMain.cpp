// The tests' own main: wx is started by the test that starts the program, so listing the tests
// works without a display.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
