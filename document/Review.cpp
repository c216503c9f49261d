// Review, the second pass over a translated file: each sentence (or grid row) is checked with
// the QC checks of the current sentence, its target goes into the current-sentence editor for
// correction and the reviewer confirms it with the checks forced on; the full-text review
// walks every sentence silently and writes the project's <stem>.qat report.
#include "document/Review.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/AppSettings.h"
#include "common/CommandId.h"
#include "services/ICommandTarget.h"
#include "services/IDocumentClient.h"
#include "services/IMainFrame.h"
#include "common/Globals.h"
#include "common/StringUtil.h"
#include "document/DocGlobals.h"
#include "document/FileCommands.h"
#include "document/Projects.h"
#include "document/ReviewRun.h"
#include "document/VelumirDoc.h"
#include "services/editor/ICurSent.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/System.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/RtfTextFunctions.h"
#include "richtext/Placeholders.h"
#include "services/editor/ITargets.h"
#include "services/table/IGridCtrl.h"
#include "services/table/IMyGridView.h"
#include "services/terms/IQualityControl.h"
#include "services/terms/ITermTables.h"

namespace cmd = common::cmd;

namespace doc {
namespace {

constexpr std::size_t kReviewNpos = std::wstring::npos;
constexpr wchar_t kReviewTip[] = L"温馨提示";

void SetStatus(std::wstring_view text) { Client().Frame().SetStatusText(0, text); }

// The plain text of the current-sentence editor as the check reads it.
std::wstring EditorPlainText(editor::ICurSent* curSent) {
  std::wstring text;
  if (curSent) curSent->GetTranslation(text, false);
  common::ReplaceAllWide(text, L"\\par\r\n}", L"}");
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
  return text;
}

// What the translator has in the current-sentence editor for the sentence last taken, not yet
// confirmed; empty when the editor holds nothing but blanks.
struct TypedTarget {
  std::wstring source;
  std::wstring rtf;
  bool For(std::wstring_view sentence) const { return !source.empty() && source == sentence; }
};

TypedTarget TakeTypedTarget(editor::ICurSent* curSent, const std::wstring& source) {
  TypedTarget typed;
  if (!curSent || source.empty() || common::TrimmedWhiteSpace(EditorPlainText(curSent)).empty())
    return typed;
  typed.source = source;
  curSent->GetTranslation(typed.rtf, true);
  return typed;
}

}  // namespace

// ---------------------------------------------------------------- the translate prompt

DlgNextPromptTrans::DlgNextPromptTrans(CVelumirDoc& doc)
    : doc_(doc), autoTranslate(doc.Review().autoTranslate) {}

void DlgNextPromptTrans::ToggleAutoTranslate() {
  autoTranslate = !autoTranslate;
  doc_.SetReviewAutoTranslate(autoTranslate);
}

bool AskTranslateFirst(CVelumirDoc& doc) {
  DlgNextPromptTrans prompt(doc);
  if (const std::optional<bool> answer = Client().ShowNextPromptTrans(prompt)) return *answer;
  // Without the window the question goes through the message box (no check box there).
  return platform::ShowMessage(DlgNextPromptTrans::kText, L"VELUMIR", platform::Buttons::YesNo,
                               platform::Icon::Question) == platform::Answer::Yes;
}

// ---------------------------------------------------------------- the two picks

// An untranslated sentence: translated into the editor (its text becomes the target to check),
// or declined: then the message of its units. A target the translator typed
// for this sentence and has not confirmed yet is put back into the editor and checked as it
// stands: it is neither asked about nor translated over.
std::optional<std::wstring> CVelumirDoc::TranslateForReview(bool show,
                                                            const std::wstring& typedRtf) {
  if (!typedRtf.empty() && links_.curSent) {
    links_.curSent->LoadTranslationRtf(typedRtf);
    sentence_.curTargetMasked = EditorPlainText(links_.curSent);
    return std::nullopt;
  }
  if (!review_.autoTranslate && !AskTranslateFirst(*this)) {
    const std::size_t units = memory::SentenceUnitList().size();
    return units == 1 ? sentence_.curSource + L"未翻译" : std::to_wstring(units) + L"个单元未翻译";
  }
  // A silent walk never sends a sentence to the paid engines: it would drop their answers.
  translation_.TranslateWithoutPair(show);
  sentence_.curTargetMasked = EditorPlainText(links_.curSent);
  return std::nullopt;
}

void CVelumirDoc::ListSentenceTerms() {
  const auto& entries = transLocal_->Entries;
  if (entries.empty() || !links_.termsSent) return;
  links_.termsSent->Clear();
  std::wstring seen;
  for (const common::CDictEntry& entry : entries) {
    if (entry.partOfSpeech.find(L'S') == kReviewNpos) continue;
    if (seen.find(entry.head + L"|") != kReviewNpos) continue;
    links_.termsSent->AddTerm(entry.head + L"^" + entry.translations + L"^" + entry.association +
                              L"^" + entry.partOfSpeech + L"^" + entry.remark);
    seen += entry.head + L"|";
  }
  if (links_.termTables) links_.termTables->PostShowTab(terms::kSentenceTermsTab);
}

ReviewPick CVelumirDoc::CheckReviewTarget(bool show) {
  sentenceQaText_.clear();
  if (common::TrimmedWhiteSpace(sentence_.curTargetMasked).empty())
    sentence_.curTargetMasked = GetPairField(sentence_.curPair, 3);
  std::wstring qa;
  const bool findings = links_.qc && links_.qc->QcCurrentSentence(transLocal_->Entries,
                                                                  sentence_.curTargetMasked, qa);
  if (findings) {
    if (show && links_.targets) links_.targets->ShowQaError(qa);
    ReviewPick pick{kReviewProblem, qa};
    common::ReplaceAllWide(pick.message, L"\n\n", L"\n");
    return pick;
  }
  if (show && links_.targets) links_.targets->ShowQaInfo(links_.qc ? qa : L"未发现质量问题");
  return {kReviewClean, L"QA未发现问题"};
}

ReviewPick CVelumirDoc::ReviewCaretSentence(bool show) {
  if (common::TableMode()) return {};
  const TypedTarget typed = TakeTypedTarget(links_.curSent, sentence_.curSource);
  ClearResultPanes();
  ResetCurrentSentence();
  LeaveSegmentMarks();
  SetStatus(L"GetASentOrPair");
  const bool found = GetASentOrPair(sentence_.caretOnPair, true);
  // The confirm of the reviewed sentence tells a pair from a plain sentence by this copy.
  SetCaretOnPairCopy(sentence_.caretOnPair);
  if (!found) return {};
  if (sentence_.curSource.empty()) return {kReviewProblem, L"原文为空"};
  const std::size_t limit = switches_.paragraphMode ? 4801 : 2001;
  if (sentence_.curSource.size() > limit)
    return {kReviewProblem, L"句子不能超过2001字符！ / 段落不能超过4801字符！"};
  sentence_.curWorkSource = sentence_.curSource;
  SetStatus(L"ParseCurSent...");
  NormalizePhrase(rt::HasPlaceholders(sentence_.curAnalysisSource) ? sentence_.curAnalysisSource
                                                              : sentence_.curWorkSource,
                  0, show ? 1 : 0);
  if (!sentence_.caretOnPair) {
    if (auto declined = TranslateForReview(show, typed.For(sentence_.curSource) ? typed.rtf : L""))
      return {kReviewUntranslated, std::move(*declined)};
  } else if (show && links_.curSent) {
    const std::wstring t = GetPairField(sentence_.curPair, 3);
    if (!t.empty() && t != L" ") {
      sentence_.curTargetRtf = rt::GetSegmentPart(sentence_.curPairRtf, 3);
      sentence_.curTargetMasked = rt::MaskRtfObjects(
          sentence_.curTargetRtf, sentence_.curTargetRtfMasked, sentence_.curSourceRtf);
      links_.curSent->SetTranslation(sentence_.curTargetRtfMasked, editor::kRtfContent);
    } else {
      links_.curSent->SetTranslation(t, editor::kRtfContent);
    }
  }
  if (show) {
    sentence_.SetReviewable(true);
    ListSentenceTerms();
    translation_.FinishTranslate();
  }
  return CheckReviewTarget(show);
}

ReviewPick CVelumirDoc::ReviewGridRow(int row, bool show) {
  const TypedTarget typed = TakeTypedTarget(links_.curSent, sentence_.curSource);
  ClearResultPanes();
  ResetCurrentSentence();
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (!common::TableMode() || !grid) return {};
  if (row < 0 || row >= grid->RowCount()) return {};
  if (!show) grid->SetCurrentRow(row);
  auto [source, middle, target] = grid->GetCurrentSegment().value_or(table::SegmentTexts{});
  sentence_.curSource = sentence_.curWorkSource = source;
  sentence_.matchField = middle;
  sentence_.curPair = sentence_.curWorkPair =
      L"{0>" + source + L"<}" + middle + L"{>" + target + L"<0}";
  NormalizePhrase(sentence_.curWorkSource);
  sentence_.curTargetMasked = common::TrimmedWhiteSpace(target);
  if (sentence_.curTargetMasked.empty()) {
    if (show && links_.curSent) links_.curSent->LoadTranslationRtf(L"");
    if (auto declined = TranslateForReview(show, typed.For(source) ? typed.rtf : L""))
      return {kReviewUntranslated, std::move(*declined), row};
  } else if (show && links_.curSent) {
    links_.curSent->LoadTranslationRtf(target);
  }
  if (show) {
    sentence_.SetReviewable(true);
    ListSentenceTerms();
  }
  ReviewPick pick = CheckReviewTarget(show);
  pick.row = row;
  return pick;
}

// ---------------------------------------------------------------- commands

void CVelumirDoc::OnReviewCurrentSentence() {
  if (!CheckTranslatableDocument()) return;
  if (common::TableMode()) {
    table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
    ReviewGridRow(grid ? grid->CurrentRow() : -1, true);
  } else {
    ReviewCaretSentence(true);
  }
}

namespace {

// The document's one-sentence picks and caret steps, as a review walk takes them.
class DocumentReviewSteps final : public IReviewSteps {
 public:
  explicit DocumentReviewSteps(CVelumirDoc& doc) : doc_(doc) {}
  bool CheckTranslatableDocument() override { return doc_.CheckTranslatableDocument(); }
  void LeaveSegmentMarks() override { doc_.LeaveSegmentMarks(); }
  void MoveCaretToStart() override { doc_.MoveCaretToStart(); }
  void CollapseSelectionToEnd() override { doc_.CollapseSelectionToEnd(); }
  ReviewPick ReviewCaretSentence(bool show) override { return doc_.ReviewCaretSentence(show); }
  ReviewPick ReviewGridRow(int row, bool show) override { return doc_.ReviewGridRow(row, show); }

 private:
  CVelumirDoc& doc_;
};

}  // namespace

void CVelumirDoc::OnReviewNextSentence() {
  if (!CheckTranslatableDocument()) return;
  if (!common::TableMode()) {
    // The search leaves the caret on the first sentence that needs the reviewer.
    DocumentReviewSteps steps(*this);
    ReviewRun run(steps, links_.gridView, review_.report);
    run.NextStop();
    review_.report = run.Report();
    // The pick below finds the same sentence again with the caret at its start.
    const rt::Range sel = text_.GetSel();
    if (!InDocMode()) text_.SetSel(sel.start, sel.start);
  } else {
    DocumentReviewSteps steps(*this);
    ReviewRun run(steps, links_.gridView, review_.report);
    run.NextStop();
    review_.report = run.Report();
  }
  OnReviewCurrentSentence();
}

void CVelumirDoc::OnReviewConfirm() {
  common::Switch& qcOnConfirm = common::TheSettings().qcOnConfirm;
  const common::Switch saved = qcOnConfirm;
  if (review_.confirmWithQc) qcOnConfirm.Set(true);
  commands_.OnCommand(cmd::ID_TRANS_OK);
  qcOnConfirm = saved;
  sentence_.SetReviewable(false);
}

void CVelumirDoc::OnReviewConfirmNext() {
  review_.confirmWithQc = false;
  OnReviewConfirm();
  review_.confirmWithQc = true;
  OnReviewNextSentence();
}

void CVelumirDoc::OnReviewAll() {
  table::IGridCtrl* grid = links_.gridView ? links_.gridView->Grid() : nullptr;
  if (common::TableMode()) {
    if (!grid) return;
    const int row = std::max(1, grid->CurrentRow());
    DocumentReviewSteps steps(*this);
    ReviewRun run(steps, links_.gridView, review_.report);
    run.AllRows();
    review_.report = run.Report();
    grid->SetCurrentRow(row);
  } else {
    if (!CheckTranslatableDocument()) {
      platform::ShowMessage(L"只有在双语文件（_Bil)中才能进行此项操作", kReviewTip, platform::Buttons::Ok,
                            platform::Icon::Information);
      return;
    }
    const rt::Range sel = text_.GetSel();
    DocumentReviewSteps steps(*this);
    ReviewRun run(steps, links_.gridView, review_.report);
    run.AllSentences();
    review_.report = run.Report();
    text_.SetSel(sel.start, sel.end);
  }
  WriteReviewReport();
}

void CVelumirDoc::WriteReviewReport() {
  const std::wstring path = ProjectFilePath(L".qat");
  if (!path.empty() && platform::FileExists(path) &&
      platform::ShowMessage(L"该项目质检报告文件(.qat)已经存在，是否替换？", L"Velumir",
                            platform::Buttons::YesNo,
                            platform::Icon::Question) != platform::Answer::Yes) {
    return;
  }
  if (path.empty() ||
      !platform::WriteFileAtomic(path, "\xFF\xFE" + platform::WideToUtf16LE(review_.report))) {
    platform::ShowMessage(L"无法创建项目质检报告（.qat）文件！");
    return;
  }
  OpenInTextViewer(path);
}

void CVelumirDoc::OnMergeTableParagraphs() {
  if (!common::TableMode() || !links_.gridView) return;
  links_.gridView->MergeSegmentsIntoParagraphs();
  if (table::IGridCtrl* grid = links_.gridView->Grid()) grid->SetCurrentRow(1);
}

void CVelumirDoc::AddReviewCommands() {
  commands_.Add(cmd::ID_QA_ASENT, [this] { OnReviewCurrentSentence(); });
  commands_.Add(cmd::ID_QA_CURRENT, [this] { OnReviewCurrentSentence(); });
  commands_.Add(cmd::ID_QA_GONEXT, [this] { OnReviewNextSentence(); });
  commands_.Add(cmd::ID_QA_OK, [this] { OnReviewConfirm(); },
                [this](app::CommandState& state) { state.enabled = sentence_.reviewFlagA; });
  commands_.Add(cmd::ID_QA_OKGONEXT, [this] { OnReviewConfirmNext(); },
                [this](app::CommandState& state) { state.enabled = sentence_.reviewFlagB; });
  commands_.Add(cmd::ID_QA_ALLSENTS, [this] { OnReviewAll(); },
                [](app::CommandState& state) { state.enabled = OpenFileKind() == FileKind::Bilingual; });
  commands_.Add(cmd::ID_TABLE_MERGE_PARAGRAPHS, [this] { OnMergeTableParagraphs(); });
}

}  // namespace doc
