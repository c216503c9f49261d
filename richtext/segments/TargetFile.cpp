// The target file written beside a saved bilingual file: each well-formed segment reduced to
// its target, or to its source where the target is empty or blank.
#include "platform/File.h"
#include "platform/ui.h"
#include "richtext/PlainText.h"
#include "richtext/RtfFile.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/segments/SegmentView.h"

namespace rt::seg {

using rt::Pos;

std::wstring TargetFilePath(std::wstring_view bilingualPath) {
  const std::size_t slash = bilingualPath.rfind(L'/');
  const std::size_t nameStart = slash == std::wstring_view::npos ? 0 : slash + 1;
  std::wstring path(bilingualPath);
  constexpr std::wstring_view kBil = L"_Bil.";
  bool found = false;
  for (std::size_t i = path.find(kBil, nameStart); i != std::wstring::npos;
       i = path.find(kBil, i + kBil.size())) {
    path.replace(i, kBil.size(), L"_Tar.");
    found = true;
  }
  return found ? path : std::wstring();
}

// A segment whose marks are missing, out of order, reach past the next "{0>" or enclose an
// empty match value keeps its marks.
void SegmentView::ReduceForTargetFile() {
  Pos p = 0;
  for (Pos s; (s = Find(kSegmentOpen, p)) >= 0;) {
    const Pos e = s + 3;
    const Pos n = Find(kSegmentOpen, e);
    const auto beforeNext = [n](Pos m) { return m >= 0 && (n < 0 || m < n); };
    const Pos c = Find(kSourceEnd, e);
    if (!beforeNext(c)) {
      p = e;
      continue;
    }
    const Pos v = Find(kValueEnd, c);
    if (!beforeNext(v) || v < c + 3) {
      p = c;
      continue;
    }
    const Pos t = Find(kSegmentClose, v);
    if (!beforeNext(t)) {
      p = v;
      continue;
    }
    p = KeepTargetOrSource(s, c, v, t);
  }
}

int SegmentView::UpdateTargetFile(std::wstring_view path) {
  const std::wstring targetPath = TargetFilePath(path);
  if (targetPath.empty()) {
    platform::ShowMessage(msg::kNotBilingual);
    return 0;
  }
  rt::ProtectMarkupOff guard;
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    platform::ShowMessage(msg::kTargetNotWritten);
    return 0;
  }
  rt::Editor scratch;
  scratch.SetContent(rt::IsRtfFileStart(bytes)
                         ? rt::ReadRtfDocument(bytes)
                         : rt::PlainTextToDocument(rt::DecodePlainTextBytes(bytes)));
  SegmentView(scratch, settings_).ReduceForTargetFile();
  // Written beside the old target and renamed over it: a failure leaves the old one whole.
  if (!platform::WriteFileAtomic(targetPath, rt::WriteRtf(scratch.Doc()))) {
    platform::ShowMessage(msg::kTargetNotWritten);
    return 0;
  }
  return 1;
}

}  // namespace rt::seg
