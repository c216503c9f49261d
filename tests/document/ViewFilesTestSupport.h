// A document whose bilingual view runs the real segment operations on the document's text, a
// bilingual file written by the RTF writer and opened as the program opens it, and a Word
// converter that records what it was asked to write.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "document/DocConverter.h"
#include "document/FileCommandTable.h"
#include "document/FileCommands.h"
#include "richtext/RtfFile.h"
#include "richtext/segments/SegmentView.h"

namespace doc_test {

// The bilingual view's reductions and layouts over the document's own text.
class SegmentBackedView : public fakes::FakeVelumirView {
 public:
  doc::CVelumirDoc* doc = nullptr;
  std::function<void()> beforeTargetCut;  // what a test looks at while the pairs are cut
  bool ShowSourceOnly() override { return Segments().ShowSourceOnly(); }
  bool ShowTargetOnly(bool adjustBlanks) override {
    if (beforeTargetCut) beforeTargetCut();
    return Segments().ShowTargetOnly(adjustBlanks);
  }
  bool ConvertToLinePairs() override { return Segments().ConvertToLinePairs(); }
  bool ConvertToStackedLines() override { return Segments().ConvertToStackedLines(); }
  bool ConvertToParagraphSegments() override { return Segments().ConvertToParagraphSegments(); }
  bool ConvertToStackedParagraphs() override { return Segments().ConvertToStackedParagraphs(); }

 private:
  rt::seg::SegmentView Segments() { return rt::seg::SegmentView(doc->Text(), *doc); }
};

// Writes the RTF it is given as the Word file (so a test reads back what would be converted),
// or fails as a converter that cannot run.
class RecordingConverter : public doc::IDocConverter {
 public:
  bool fails = false;
  std::vector<std::wstring> written;  // paths of FromRtf

  std::optional<std::string> ToRtf(const std::wstring&) override { return std::nullopt; }
  bool FromRtf(const std::string& rtf, const std::wstring& path) override {
    written.push_back(path);
    if (fails) {
      platform::ShowMessage(L"converter missing");
      return false;
    }
    std::ofstream(platform::WideToUtf8(path), std::ios::binary) << rtf;
    return true;
  }
};

class ViewFilesTest : public DocTest {
 protected:
  ViewFilesTest() {
    Doc();
    segmentView_.doc = &Doc();
    Doc().DetachAllViews();
    Doc().AttachView(&segmentView_);
    Doc().SetWorkViews(&segmentView_, nullptr);
  }
  ~ViewFilesTest() override { client_.UseDocConverter(previousConverter_); }

  // The text (paragraphs by "\n") saved as the file by the document and opened as File Open
  // does, which binds the file's project.
  void OpenFile(const std::wstring& name, const std::wstring& text) {
    SetText(text);
    ASSERT_TRUE(Doc().OnSaveDocument(Path(name)));
    ASSERT_TRUE(doc::OpenDocumentFile(Doc(), Path(name)));
    ui_.Clear();
  }
  // The plain text of an RTF file as the program reads it; "<none>" when it cannot be read.
  std::wstring TextOf(const std::wstring& name) const {
    const auto loaded = rt::LoadDocumentFile(Path(name));
    return loaded ? std::wstring(loaded->Text()) : L"<none>";
  }
  bool Exists(const std::wstring& name) const { return platform::FileExists(Path(name)); }
  // Runs the command through the program's command table, as its menu item does.
  bool Run(int id) {
    doc::FileCommandTable table(Doc(), [&](int other) { return Run(other); });
    return table.OnCommand(id);
  }
  bool Enabled(int id) {
    doc::FileCommandTable table(Doc(), {});
    app::CommandState state;
    table.OnUpdateCommand(id, state);
    return state.enabled;
  }

  SegmentBackedView segmentView_;
  RecordingConverter converter_;
  doc::IDocConverter* previousConverter_ = client_.UseDocConverter(&converter_);
};

// Two pairs in one paragraph, as the translator left them.
inline const std::wstring kTwoPairs =
    L"{0>Hello world.<}00{>你好世界。<0} {0>Second one.<}50{>第二句。<0}";

}  // namespace doc_test
