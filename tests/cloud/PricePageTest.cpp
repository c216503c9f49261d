/*
 * Exercises FetchPricePage against a scripted HTTP server and a scratch program folder, checking
 * both the returned state and the file left on disk. The fixture points the program folder at the
 * scratch folder, so the page lands there as lang_cost.html. A test must write the server address
 * into the settings and script a reply before it fetches. The tests cover a first download,
 * unchanged and changed pages, falling back to an earlier copy, and a path that cannot be written.
 */
#include "cloud/PricePage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/Globals.h"
#include "common/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "support/FakeAccountServer.h"

namespace {

using cloud::FetchPricePage;
using cloud::PricePageState;
using test_support::Reply;
namespace paths = test_support::account_paths;

class PricePageTest : public testing::Test {
 protected:
  void SetUp() override { common::SetProgramFolder(folder_.Wide()); }
  void TearDown() override { common::SetProgramFolder(L""); }

  void UseServer() {
    common::settings::WriteText(common::settings::keys::ServerUrl, server_.Url(""));
  }
  std::filesystem::path Stored() const { return folder_.Path() / "lang_cost.html"; }
  // The temporary stream closes at the end of the statement, so the bytes are on disk before a
  // fetch looks for them.
  void Store(const std::string& bytes) const { std::ofstream(Stored(), std::ios::binary) << bytes; }
  std::string Read() const {
    std::ifstream in(Stored(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Identifies the file itself rather than its content: a new file moved over the old one shows up
  // as a different number even when the bytes are equal.
  ino_t Inode() const {
    struct stat info {};
    stat(Stored().c_str(), &info);
    return info.st_ino;
  }

  platform_test::ScratchFolder folder_;
  test_support::FakeHttpServer server_;
};

// The page as the server writes it: UTF-8 HTML.
const std::string kPage = "<html><meta charset=\"utf-8\"><table><tr><td>DeepL</td><td>0.05元/千字符"
                          "</td></tr></table></html>";

TEST_F(PricePageTest, NewPageIsStored) {
  UseServer();
  server_.Script(paths::kPrice, Reply::Html(200, kPage));
  const cloud::PricePage page = FetchPricePage();
  EXPECT_EQ(page.state, PricePageState::Ready);
  EXPECT_EQ(page.path, folder_.Wide(L"lang_cost.html"));
  EXPECT_EQ(Read(), kPage);
  // ASSERT stops the test here if nothing was requested, so the indexing below stays in range.
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].method, "GET");
  EXPECT_EQ(server_.Requests()[0].path, paths::kPrice);
}

TEST_F(PricePageTest, UnchangedPageLeavesTheFileAndAChangedOneReplacesIt) {
  UseServer();
  Store(kPage);
  const ino_t before = Inode();
  server_.Script(paths::kPrice, Reply::Html(200, kPage));
  EXPECT_EQ(FetchPricePage().state, PricePageState::Ready);
  EXPECT_EQ(Inode(), before);  // not rewritten

  // The first page is 8 bytes longer than the stored one. The second is as long as kPage, thus 8
  // bytes shorter than the copy stored by then, so a leftover tail would fail the comparison.
  for (const std::string& changed : {kPage + "<!-- -->", kPage.substr(0, kPage.size() - 1) + "X"}) {
    server_.Script(paths::kPrice, Reply::Html(200, changed));
    EXPECT_EQ(FetchPricePage().state, PricePageState::Ready);
    EXPECT_EQ(Read(), changed);
  }
}

TEST_F(PricePageTest, WithoutThePageAnEarlierCopyServes) {
  struct Case {
    const char* name;
    bool server;  // configured (then it closes the connection unanswered)
    bool copy;
    PricePageState state;
  };
  const Case cases[] = {
      {"no server, copy", false, true, PricePageState::Ready},
      {"no server, no copy", false, false, PricePageState::Unavailable},
      {"unreachable, copy", true, true, PricePageState::Ready},
      {"unreachable, no copy", true, false, PricePageState::Unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows share one folder and one settings store; without this reset, the copy from the first
    // row would still serve the second.
    std::filesystem::remove(Stored());
    common::settings::WriteText(common::settings::keys::ServerUrl, L"");
    if (c.server) {
      UseServer();
      server_.Script(paths::kPrice, Reply::Close());
    }
    if (c.copy) Store("old page");
    EXPECT_EQ(FetchPricePage().state, c.state);
    if (c.copy) {
      EXPECT_EQ(Read(), "old page");
    }
    // Without an earlier copy, a failed fetch must not leave even an empty file behind.
    EXPECT_EQ(std::filesystem::exists(Stored()), c.copy);
  }
}

TEST_F(PricePageTest, PageThatCannotBeStoredIsReported) {
  UseServer();
  // A directory at the target path makes opening it for writing fail, whatever the user's
  // permissions.
  std::filesystem::create_directory(Stored());  // a folder of the file's name
  server_.Script(paths::kPrice, Reply::Html(200, kPage));
  EXPECT_EQ(FetchPricePage().state, PricePageState::OpenFailed);
  EXPECT_TRUE(std::filesystem::is_directory(Stored()));
}

}  // namespace
