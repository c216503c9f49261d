// The process-wide values the document resets for itself and for the other subsystems: the
// tests and tools start from ResetDocumentGlobals, so a value it misses leaks from one run into
// the next.
#include <gtest/gtest.h>

#include <functional>

#include "document/DocGlobals.h"

namespace {

// Walks a table of process-wide values: each row names one, moves it off its start with one lambda
// and tells with another whether it is back. The test alternates change and reset row by row, so a
// value that ResetDocumentGlobals forgets fails under its own name. A new shared value needs its
// own row, since nothing here notices a value the table leaves out.
struct SharedValue {
  const char* name;
  std::function<void()> change;  // moves the value off its start
  std::function<bool()> atStart;
};

TEST(DocGlobalsTest, ResetPutsEverySharedValueBackToItsStart) {
  // Three starts are neither empty, false nor zero: the markup guard starts on, so its change
  // switches it off, the statistics sentence starts at -1, and the file kind at Other.
  const SharedValue values[] = {
      {"table mode", [] { common::SetTableMode(true); }, [] { return !common::TableMode(); }},
      {"project info path", [] { common::SetProjectInfoPath(L"/p/a.vlp"); },
       [] { return common::ProjectInfoPath().empty(); }},
      {"project term path", [] { common::SetProjectTermPath(L"/p/a.ter"); },
       [] { return common::ProjectTermPath().empty(); }},
      {"last view key", [] { common::SetLastViewKey(27); }, [] { return common::LastViewKey() == 0; }},
      {"open file kind", [] { doc::SetOpenFileKind(doc::FileKind::Bilingual); },
       [] { return doc::OpenFileKind() == doc::FileKind::Other; }},
      {"knowledge base name", [] { doc::SetLibDisplayName(L"英中"); },
       [] { return doc::LibDisplayName().empty(); }},
      {"sentence delimiters", [] { doc::SetSentenceDelimiters({L";"}); },
       [] { return doc::SentenceDelimiters().empty(); }},
      {"cloud flag of the sentence", [] { doc::SetCloudCurrentSentenceFlag(true); },
       [] { return !doc::CloudCurrentSentenceFlag(); }},
      {"project name", [] { doc::SetProjectName(L"a"); }, [] { return doc::ProjectName().empty(); }},
      {"selected pair text", [] { doc::SetSelectedPairText(L"{0>a<}0{>b<0}"); },
       [] { return doc::SelectedPairText().empty(); }},
      {"grid command", [] { doc::SetGridCommandRunning(true); }, [] { return !doc::GridCommandRunning(); }},
      {"caret on pair", [] { doc::SetCaretOnPairCopy(true); }, [] { return !doc::CaretOnPairCopy(); }},
      {"no-split words", [] { dict::SetNspList({L"Fig."}); }, [] { return dict::NspList().empty(); }},
      {"re-analysis", [] { dict::SetReanalysisFlag(true); }, [] { return !dict::ReanalysisFlag(); }},
      {"statistics run", [] { memory::SetStatisticsRun(true); }, [] { return !memory::StatisticsRun(); }},
      {"batch run", [] { memory::SetBatchRun(true); }, [] { return !memory::BatchRun(); }},
      {"sentence under statistics", [] { memory::AdvanceStatisticsSentence(); },
       [] { return memory::StatisticsSentenceNumber() == -1; }},
      {"project library", [] { memory::SetProjectLibraryPath(L"/p/a.idx"); },
       [] { return memory::ProjectLibraryPath().empty(); }},
      {"markup guard", [] { rt::SetProtectMarkup(false); }, [] { return rt::ProtectMarkup(); }},
      {"sentence start", [] { rt::seg::SetLastSelStart(5); }, [] { return rt::seg::LastSelStart() == 0; }},
      {"sentence end", [] { rt::seg::SetLastSelEnd(9); }, [] { return rt::seg::LastSelEnd() == 0; }},
  };
  // Earlier tests of the same process may have left values changed, so the first row must not rely
  // on what it finds.
  doc::ResetDocumentGlobals();
  for (const SharedValue& value : values) {
    SCOPED_TRACE(value.name);
    value.change();
    // Without this check a setter that does nothing would let its row pass, because the value
    // would be at its start whether or not the reset handles it.
    ASSERT_FALSE(value.atStart()) << "the change did not take";
    doc::ResetDocumentGlobals();
    EXPECT_TRUE(value.atStart());
  }
}

}  // namespace
