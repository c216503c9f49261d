// A table row whose source holds a picture, in the started program: the row shows it as its
// placeholder, and a target confirmed with Ctrl+K that leaves the placeholder out asks first,
// as the bilingual view's confirm does. No keeps the row and its file as they were; Yes writes
// the target without the picture; a target holding the placeholder is written without a question.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "ObjectsQuestion.h"
#include "common/CommandId.h"
#include "editor/ui/InPlaceRichEditWindow.h"
#include "platform/RecordingUi.h"
#include "richtext/RtfTextFunctions.h"
#include "table/ui/GridCtrl.h"
#include "table/ui/MyGridView.h"
// Last: the X headers it brings define names such as None.
#include "TableProgram.h"

namespace table_objects_test {

using app_test::FileRows;
using app_test::ObjectsLeftOut;

// The second sentence shows a picture in its source.
constexpr const char* kPictureFile =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\n\\pard\\f0\\fs20 "
    "\\{0>The pump starts.<\\}85\\{>Pump-target.<0\\} "
    "\\{0>Fig. {\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a0001} shows the valve.<\\}70"
    "\\{>Old target.<0\\}\\par\n}";

constexpr int kConfirmKey = 32795;  // Ctrl+K

std::size_t Pictures(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t count = 0;
  for (std::size_t at = bytes.find("\\pngblip"); at != std::string::npos;
       at = bytes.find("\\pngblip", at + 1))
    ++count;
  return count;
}

class TableObjectsTest : public app_test::TableModeProgramTest {
 public:
  TableObjectsTest() : TableModeProgramTest("valves_Bil.rtf", kPictureFile) {}
};

TEST_F(TableObjectsTest, AConfirmThatLeavesThePictureOutAsksFirst) {
  table::ui::CGridCtrl& grid = Table()->GridWindow();
  ASSERT_EQ(rt::RtfToPlainText(grid.Model().GetItemText(2, 1)), L"Fig. {Picture#1} shows the valve.");
  struct Case {
    const char* name;
    std::wstring typed;
    platform::Answer answer;
    bool asked;
    std::wstring writtenTarget;  // the row's target in the file afterwards, as plain text
    std::size_t pictures;        // in the file: the source's, and the target's where written
  };
  const Case cases[] = {
      {"left out, and No", L"阀门如图所示。", platform::Answer::No, true, L"Old target.", 1},
      {"left out, and Yes", L"阀门如图所示。", platform::Answer::Yes, true, L"阀门如图所示。", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.Clear();
    ui_.answers = {c.answer};
    grid.SetCurrentRow(2);
    grid.OnEditTargetCell();
    editor::ui::InPlaceRichEditWindow* target = grid.TargetEditor();
    ASSERT_NE(target, nullptr);
    target->Editor().SelectAll();
    ASSERT_TRUE(target->Editor().TypeText(c.typed));
    ASSERT_TRUE(frame_->ExecuteCommand(kConfirmKey));
    program_->Settle();
    EXPECT_EQ(ui_.Texts(), c.asked ? std::vector<std::wstring>{ObjectsLeftOut(L"{Picture#1}")}
                                   : std::vector<std::wstring>{});
    EXPECT_EQ(FileRows(Path())[1][2], c.writtenTarget);
    EXPECT_EQ(Pictures(path_), c.pictures);
  }
  // A target that names the placeholder is confirmed without a question.
  ui_.Clear();
  grid.SetCurrentRow(2);
  grid.OnEditTargetCell();
  ASSERT_NE(grid.TargetEditor(), nullptr);
  grid.TargetEditor()->Editor().SelectAll();
  ASSERT_TRUE(grid.TargetEditor()->Editor().TypeText(L"图{Picture#1}示出阀门。"));
  ASSERT_TRUE(frame_->ExecuteCommand(kConfirmKey));
  program_->Settle();
  EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{});
  EXPECT_NE(FileRows(Path())[1][2].find(L"示出阀门"), std::wstring::npos);
  EXPECT_EQ(Pictures(path_), 2u) << "the typed placeholder is written as the source's picture";
}

// Every road of the table to a confirm asks the same question once: No leaves the row
// unconfirmed in the file, Yes writes the typed target as confirmed.
TEST_F(TableObjectsTest, EveryConfirmOfTheTableAsksOnceForTheLeftOutPicture) {
  table::ui::CGridCtrl& grid = Table()->GridWindow();
  table::ui::CMyGridView& view = *Table();
  struct Road {
    const char* name;
    std::function<void()> confirm;
    bool movesOn;  // to the next row, whatever the answer: the row's edit is written as it leaves
  };
  const Road roads[] = {
      {"Ctrl+K", [&] { ASSERT_TRUE(frame_->ExecuteCommand(kConfirmKey)); }, false},
      {"the button bar's confirm", [&] { view.OnButtonBarCommand(2); }, false},
      {"the grid's menu", [&] { ASSERT_TRUE(grid.RunGridCommand(1205)); }, false},
      {"confirm and next",
       [&] { ASSERT_TRUE(grid.RunGridCommand(common::cmd::ID_TABLE_OKGONEXT)); }, true},
      {"the row editor's menu", [&] { ASSERT_TRUE(grid.TargetEditor()->OnCommand(1205)); }, false},
  };
  int typedCount = 0;
  // Every No first, over the row as the file has it; then every Yes.
  for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + (answer == platform::Answer::Yes ? ", Yes" : ", No"));
      const std::wstring typed = L"阀门如图所示" + std::to_wstring(++typedCount) + L"。";
      ui_.Clear();
      ui_.answers = {answer};
      grid.SetCurrentRow(2);
      grid.OnEditTargetCell();
      ASSERT_NE(grid.TargetEditor(), nullptr);
      grid.TargetEditor()->Editor().SelectAll();
      ASSERT_TRUE(grid.TargetEditor()->Editor().TypeText(typed));
      road.confirm();
      program_->Settle();
      EXPECT_EQ(ui_.Texts(), std::vector<std::wstring>{ObjectsLeftOut(L"{Picture#1}")});
      const std::array<std::wstring, 3> after = FileRows(Path())[1];
      if (answer == platform::Answer::No) {
        EXPECT_EQ(after[1], L"70") << "the row stays unconfirmed";
        if (!road.movesOn) EXPECT_NE(after[2], typed) << "the confirm wrote nothing";
      } else {
        EXPECT_EQ(after[2], typed);
        EXPECT_EQ(after[1], L"70K") << "the value shows the confirm";
        EXPECT_EQ(rt::RtfToPlainText(grid.Model().GetItemText(2, 3)), typed);
      }
      EXPECT_EQ(Pictures(path_), 1u);
    }
  }
}

// The row's target as the table's pre-translation writes it, plain text from the memory or an
// engine naming the source's placeholder: the file gets the picture in the target too.
TEST_F(TableObjectsTest, APreTranslatedPlainTargetWritesTheSourcesPicture) {
  table::ui::CMyGridView& view = *Table();
  view.Grid()->SetItemText(2, 3, L"图{Picture#1}示出阀门。");
  EXPECT_EQ(view.UpdateSegment(L"", L"70", L"图{Picture#1}示出阀门。", 2, L"23"),
            table::SegmentUpdate::Written);
  EXPECT_EQ(FileRows(Path())[1][2], L"图{Picture#1}示出阀门。");
  EXPECT_EQ(Pictures(path_), 2u) << "the placeholder is written as the source's picture";
}

}  // namespace table_objects_test
