// A document over a scratch program folder, with fakes of the views and panes it works
// through, a recording UI and a client over a null main frame; the process-wide values start fresh.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/TheApp.h"
#include "services/IMainFrame.h"
#include "app/MainFrameServices.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "document/DocGlobals.h"
#include "document/LibDialogs.h"
#include "document/VelumirDoc.h"
#include "fakes/FakeDocumentClient.h"
#include "fakes/FakeEditor.h"
#include "fakes/FakeServices.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/PlainText.h"
#include "services/table/IGridCtrl.h"
#include "services/table/SegmentUpdate.h"

namespace doc_test {

// A grid of rows (row 0 the header) behind a table view that records its segment updates.
class RowGrid : public table::IGridCtrl {
 public:
  struct Row {
    std::wstring source, match, target;
  };
  std::vector<Row> rows{{}};
  int current = 1;
  int autoSized = 0;
  std::optional<table::SegmentTexts> GetCurrentSegment() override {
    return table::SegmentTexts{rows[current].source, rows[current].match, rows[current].target};
  }
  void GetCurrentRowText(std::wstring&, int) override {}
  bool confirmPasses = true;  // false: the QC prompt stops the confirm
  int nexts = 0;
  std::optional<table::SegmentTexts> ConfirmCurrentSentence(table::SegmentTexts given) override {
    if (!confirmPasses) return std::nullopt;
    return table::SegmentTexts{rows[current].source, given.matchField, rows[current].target};
  }
  void GoToNextSentence() override { ++nexts; }
  void OnMergeNextSentence() override {}
  void SetItemText(int row, int column, const std::wstring& text) override {
    (column == 2 ? rows[row].match : rows[row].target) = text;
  }
  void AutoSizeRows() override { ++autoSized; }
  int CurrentRow() const override { return current; }
  void SetCurrentRow(int row) override { current = row; }
  int RowCount() const override { return static_cast<int>(rows.size()); }
};

class RowGridView : public fakes::FakeGridView {
 public:
  RowGrid grid;
  std::vector<std::wstring> updates;
  table::IGridCtrl* Grid() override { return &grid; }
  table::SegmentUpdate UpdateSegment(const std::wstring& source, const std::wstring& match,
                                     const std::wstring& target, int row,
                                     std::wstring_view fields) override {
    updates.push_back(std::to_wstring(row) + L":" + std::wstring(fields) + L":" + source + L"|" +
                      match + L"|" + target);
    return table::SegmentUpdate::Written;
  }
};

inline void ResetProcessValues() {
  doc::ResetDocumentGlobals();
  common::SetDirection(common::Direction::FromCode(L"12"));
  common::TheSettings().workMode = common::WorkMode::Rtf;
  common::TheSettings().ribbonStyle = L"0";
  common::TheSettings().matchRate = {};
}

class DocTest : public ::testing::Test {
 protected:
  DocTest() {
    ResetProcessValues();
    common::SetProgramFolder(folder_.Wide());
  }
  ~DocTest() override {
    app::TheApp().recentFiles.Clear();
    ResetProcessValues();
  }

  // Creates the document (after a test has written config.ini), attached to the fakes.
  doc::CVelumirDoc& Doc() {
    if (!doc_) {
      doc::DocumentLinks links;
      links.curSent = &curSent_;
      links.targets = &targets_;
      links.cloud = &cloud_;
      links.matchPopup = &popup_;
      links.qc = &qc_;
      CompleteLinks(links);
      doc_ = std::make_unique<doc::CVelumirDoc>(links);
      doc_->AttachView(&view_);
      doc_->SetWorkViews(&view_, nullptr);
      DocumentMade(*doc_);
    }
    return *doc_;
  }
  // A fixture may hand the new document to the subsystems it tests.
  virtual void DocumentMade(doc::CVelumirDoc& document) { (void)document; }
  // A fixture may put its own services into the links before the document is made.
  virtual void CompleteLinks(doc::DocumentLinks& links) { (void)links; }
  // Plain text into the bilingual text; "\n" makes a paragraph.
  void SetText(const std::wstring& text) {
    rt::ProtectMarkupOff unprotected;
    ASSERT_TRUE(Doc().Text().SetText(text));
  }
  void Select(rt::Pos start, rt::Pos end) { Doc().Text().SetSel(start, end); }
  rt::Pos At(const std::wstring& part) const {
    return static_cast<rt::Pos>(doc_->Text().Text().find(part));
  }

  std::wstring Path(const std::wstring& name) const { return folder_.Wide(name); }
  std::string ReadBytes(const std::wstring& name) const {
    std::ifstream in(platform::WideToUtf8(Path(name)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::wstring& name, const std::string& bytes) const {
    std::ofstream(platform::WideToUtf8(Path(name)), std::ios::binary) << bytes;
  }
  // A one-paragraph RTF file, its folders made as needed.
  void WriteRtf(const std::wstring& name, const std::string& text) const {
    std::filesystem::create_directories(
        std::filesystem::path(platform::WideToUtf8(Path(name))).parent_path());
    WriteBytes(name, "{\\rtf1\\ansi " + text + "\\par\r\n}");
  }
  // A small English dictionary (the given entries, or three nouns), and a knowledge base made
  // over it through the document.
  void CreateEnglishKnowledgeBase(std::vector<std::wstring> entries = {
                                      L"device^设备^|^n^|", L"housing^外壳^|^n^|", L"layer^层^|^n^|"}) {
    std::string bytes;
    std::wstring error;
    ASSERT_TRUE(dict::PackBaseList(entries, bytes, &error));
    WriteBytes(L"engkx.bnd", bytes);
    for (const wchar_t* name : {L"KXtrans.APS", L"KX-ChnAOI.sao", L"KX-EngAOI.sao"})
      WriteBytes(name, "\xFF\xFE");
    client_.libNew = [](doc::LibNewPresenter&) { return true; };
    ASSERT_TRUE(Doc().Bases().Create(common::Direction::FromCode(L"12"), true));
    client_.libNew = nullptr;
  }
  std::wstring Config(std::wstring_view section, std::wstring_view key) const {
    return platform::ReadProfileString(section, key, L"<missing>", 2000, Path(L"config.ini"));
  }
  void SetConfig(std::wstring_view section, std::wstring_view key, std::wstring_view value) const {
    platform::WriteProfileString(section, key, value, Path(L"config.ini"));
  }

  platform_test::ScratchFolder folder_;
  platform::ScopedRecordingUi ui_;
  app::NullMainFrame frame_;
  fakes::FrameClient client_{frame_};
  fakes::ScopedDocumentClient installed_{client_};
  fakes::FakeVelumirView view_;
  fakes::FakeCurSent curSent_;
  fakes::FakeTargets targets_;
  fakes::FakeCloudServices cloud_;
  fakes::FakeMatchPopup popup_;
  fakes::FakeQualityControl qc_;
  std::unique_ptr<doc::CVelumirDoc> doc_;
};

}  // namespace doc_test
