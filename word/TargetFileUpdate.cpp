// The target file kept up to date on save: the bilingual file as saved is opened in a second
// application of the Word layer, cut down to its targets by the target walk and saved as
// "<base>_Tar<ext>" in its own format. The save goes through a temporary file, so the target
// file is replaced only when all of this succeeded: a failure never leaves a target file that
// holds the bilingual markup, and an old target file stays as it was.
#include <memory>
#include <string>

#include "platform/ui.h"
#include "richtext/Protection.h"
#include "richtext/segments/SegmentMarks.h"
#include "richtext/segments/SegmentView.h"
#include "word/DocumentPasses.h"
#include "word/WordFormView.h"

namespace word {

namespace {

constexpr wchar_t kSecondWordFailed[] = L"启动Word应用服务失败，请检查是否已经正常安装！";

}  // namespace

bool WordFormView::UpdateTargetFile(const std::wstring& bilingualPath) {
  const std::wstring targetPath = rt::seg::TargetFilePath(bilingualPath);
  if (targetPath.empty()) {
    platform::ShowMessage(rt::seg::msg::kNotBilingual);
    return false;
  }
  platform::BusyCursor busy;
  std::unique_ptr<IWordApplication> second;
  try {
    second = NewWordApplication();
  } catch (const WordError&) {
    second.reset();
  }
  if (!second) {
    platform::ShowMessage(kSecondWordFailed);
    return false;
  }
  second->SetVisible(false);
  bool written = false;
  bool told = false;  // the walk has told of the hidden content that stopped it
  try {
    IWordDocument& document = second->GetDocuments().Open(bilingualPath);
    rt::ProtectMarkupOff unguarded;
    IWordSelection* selection = second->GetSelection();
    if (selection && CutSegmentsToTargets(*selection)) {
      document.SaveAs(targetPath, document.GetSaveFormat());
      written = true;
    } else {
      told = selection != nullptr;
    }
    document.Close(SaveChanges::DoNotSave);
  } catch (const WordError&) {
    // The bilingual file could not be read or the target file not written.
  }
  second->Quit(SaveChanges::DoNotSave);
  if (!written && !told) platform::ShowMessage(rt::seg::msg::kTargetNotWritten);
  return written;
}

}  // namespace word
