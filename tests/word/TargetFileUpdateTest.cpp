// The target file written from the saved bilingual file in a second application of the Word
// layer: its targets in the bilingual file's own format, and every failure reported with an
// old target file left as it was and never one holding the bilingual markup.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "richtext/Editor.h"
#include "ViewFilesTest.h"
#include "word/WordFormView.h"

namespace {

namespace fs = std::filesystem;

// A segment is {0>source<}number{>target<0}, and the target file keeps the target part alone: the
// second paragraph becomes "甲。 乙。", with the space between the segments kept. The segment marked
// with * is carried over whole, markup included.
constexpr wchar_t kBilingual[] =
    L"Title\r{0>A.<}00{>甲。<0} {0>B.<}100{>乙。<0}\r{*>C.<}00{>丙。<*}";
// Its text shares nothing with the new targets, so comparing the bytes tells whether the file was
// replaced or left.
constexpr char kOldTarget[] = "{\\rtf1 old target\\par}";

// Adds a listing of the scratch folder to the started view, so that a test can notice a leftover
// file as well as a wrong one.
class TargetFileUpdateTest : public word_test::ViewFilesTest {
 protected:
  // The files left in the folder besides config.ini.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_.Path()))
      if (e.is_regular_file() && e.path().filename() != "config.ini")
        names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared
    // with a list.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The update reads the saved file and leaves the view alone: the same document stays active, with
// its text unchanged and unmodified.
TEST_F(TargetFileUpdateTest, TheTargetsOfTheSavedBilingualFile) {
  const std::string bilingual = word_test::Rtf(kBilingual);
  // The order matters. The first pass needs a folder without a target file, and its own result
  // would already be there if the pass with an old target ran first.
  for (bool oldTarget : {false, true}) {
    SCOPED_TRACE(oldTarget ? "over an old target file" : "a new target file");
    WriteFile(L"a_Bil.rtf", bilingual);
    if (oldTarget) WriteFile(L"a_Tar.rtf", kOldTarget);
    // The bilingual document open in the view is not touched.
    ui_.files.push_back(Path(L"a_Bil.rtf"));
    view_->RunFileOpen();
    EXPECT_TRUE(view_->UpdateTargetFile(Path(L"a_Bil.rtf")));
    // Success is silent; a message appears just for a failure.
    EXPECT_TRUE(ui_.Texts().empty());
    EXPECT_EQ(FileText(L"a_Tar.rtf"), L"Title\r甲。 乙。\r{*>C.<}00{>丙。<*}");
    EXPECT_EQ(Bytes(L"a_Bil.rtf"), bilingual);
    EXPECT_EQ(view_->Application()->GetActiveDocument()->GetName(), L"a_Bil.rtf");
    EXPECT_EQ(view_->ActiveEditor()->Text(), kBilingual);
    EXPECT_FALSE(view_->ActiveEditor()->IsModified());
    // Nothing but the two documents may remain, so a temporary file left by the update would fail
    // here.
    EXPECT_EQ(Files(), (std::vector<std::string>{"a_Bil.rtf", "a_Tar.rtf"}));
  }
}

// Each failure returns false, shows exactly one message and leaves the old target byte for byte.
TEST_F(TargetFileUpdateTest, FailuresAreToldAndLeaveTheOldTargetFile) {
  struct Case {
    const char* name;
    const wchar_t* bilingual;  // the path given, in the folder
    std::wstring text;          // what the bilingual file holds; empty: no file
    bool secondWordStarts;
    // A folder standing at the target's path makes the write fail without any change of access
    // rights.
    bool targetIsAFolder;
    std::wstring message;
  };
  const Case cases[] = {
      {"not a bilingual file", L"a.rtf", kBilingual, true, false, L"此文件不是双语文件！"},
      {"a folder named like a bilingual file", L"x_Bil.y/a.rtf", kBilingual, true, false,
       L"此文件不是双语文件！"},
      {"a hidden opening mark", L"a_Bil.rtf",
       L"{0>A.<}00{>甲。<0} \x01{0>B.<}00{>\x02乙。\x01<0}\x02", true, false,
       L"此文件中存在隐藏内容，不能进行此操作！"},
      {"no second application", L"a_Bil.rtf", kBilingual, false, false,
       L"启动Word应用服务失败，请检查是否已经正常安装！"},
      {"no bilingual file", L"a_Bil.rtf", L"", true, false, L"译文文件更新不成功！"},
      {"a target that cannot be written", L"a_Bil.rtf", kBilingual, true, true,
       L"译文文件更新不成功！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target may be a file or a folder, and remove_all takes either. Both names are cleared so
    // that no case sees what the one before it left.
    fs::remove_all(folder_.Path() / "a_Tar.rtf");
    fs::remove(folder_.Path() / "a_Bil.rtf");
    // The folder has "_Bil." in its name but the file a.rtf in it does not, so a check of the
    // whole path would wrongly accept it.
    fs::create_directories(folder_.Path() / "x_Bil.y");
    const std::wstring name = c.bilingual;
    if (!c.text.empty()) WriteFile(name, word_test::Rtf(c.text));
    if (c.targetIsAFolder) {
      fs::create_directory(folder_.Path() / "a_Tar.rtf");
    } else {
      WriteFile(L"a_Tar.rtf", kOldTarget);
    }
    // An empty factory stands for the layer's own application. The other one returns null, as if
    // the second application could not start.
    word::SetApplicationFactory(
        c.secondWordStarts ? word::ApplicationFactory{}
                           : [] { return std::unique_ptr<word::IWordApplication>(); });
    ui_.Clear();
    EXPECT_FALSE(view_->UpdateTargetFile(Path(name)));
    // The factory is global, so the default is put back as soon as the call is over.
    word::SetApplicationFactory({});
    EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{c.message});
    if (!c.targetIsAFolder) EXPECT_EQ(Bytes(L"a_Tar.rtf"), kOldTarget);
    // Bytes gives an empty string for a file that is not there, so this says that no target was
    // written into the folder.
    EXPECT_EQ(Bytes(L"x_Bil.y/a_Tar.rtf"), "");
  }
}

TEST_F(TargetFileUpdateTest, AWordFileGetsItsTargetInItsOwnFormat) {
  word_test::ScopedLibreOffice converter;
  if (!converter.Available()) GTEST_SKIP() << "LibreOffice is not installed";
  WriteFile(L"src.rtf", word_test::Rtf(L"{0>A.<}00{>甲。<0} {0>B.<}00{>乙。<0}"));
  {
    // The application that makes the .doc lives in this block alone and is gone before the update
    // opens the file.
    auto app = word::CreateWordApplication();
    app->GetDocuments().Open(Path(L"src.rtf")).SaveAs(Path(L"a_Bil.doc"), word::format::Doc);
  }
  // These are RTF bytes under a .doc name. They begin with {\rtf, so the check of the first four
  // bytes below cannot pass on the old file.
  WriteFile(L"a_Tar.doc", kOldTarget);
  EXPECT_TRUE(view_->UpdateTargetFile(Path(L"a_Bil.doc")));
  EXPECT_TRUE(ui_.Texts().empty());
  EXPECT_EQ(Bytes(L"a_Tar.doc").substr(0, 4), "\xD0\xCF\x11\xE0");
  EXPECT_NE(FileText(L"a_Tar.doc").find(L"甲。 乙。"), std::wstring::npos);
}

}  // namespace
