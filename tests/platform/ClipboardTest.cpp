#include "platform/Clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipboardTest, ProcessClipboardHoldsTextBetweenOpenAndClose) {
  platform::Clipboard& clipboard = platform::GetClipboard();
  ASSERT_TRUE(platform::CopyTextToClipboard(L"第一 text"));
  EXPECT_EQ(clipboard.GetText(), L"第一 text");
  // Taken by someone else: a second open fails and nothing is written.
  ASSERT_TRUE(clipboard.Open());
  EXPECT_FALSE(platform::CopyTextToClipboard(L"lost"));
  clipboard.Close();
  EXPECT_EQ(clipboard.GetText(), L"第一 text");
  // Writing needs the clipboard open.
  EXPECT_FALSE(clipboard.SetText(L"closed"));
  EXPECT_EQ(clipboard.GetText(), L"第一 text");
}

}  // namespace
