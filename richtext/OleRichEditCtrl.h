// The rich-edit control of the editors: an Editor with the operations that move text between
// it and strings or files (RTF or plain text by the "{\rtf" test) and that switch single
// character attributes of the selection. Every window that holds rich text builds on it, and
// the conversion helpers use plain instances. Embedded objects live in the document model: they
// are kept, copied, pasted and shown, and never activated.
#pragma once
#include <string>
#include <string_view>

#include "richtext/Editor.h"

namespace rt {

class COleRichEditCtrl : public Editor {
 public:
  static constexpr std::size_t kMaxFaceName = cf::kMaxFaceLength;

  COleRichEditCtrl() = default;
  explicit COleRichEditCtrl(const CharFormat& defaultFormat) : Editor(defaultFormat) {}

  // ---- text in. RTF is read as a fragment at the selection (every \par makes a paragraph),
  // plain text takes the typing format; the caret ends after the text, and the insertion can
  // be undone.
  // Caret to the end, then the text.
  void AppendRtf(std::wstring_view text);
  // Link notifications on, the selection collapsed to its end, then the text.
  void InsertRtf(std::wstring_view text);
  // As InsertRtf, the event mask left alone.
  void InsertRtfKeepEvents(std::wstring_view text);
  // The program's own insert at p: the selection stays where it is and its listeners hear
  // nothing. Returns the inserted range (nullopt when protection refused it).
  std::optional<Range> InsertRtfAt(Pos p, std::wstring_view text, bool canUndo = false);
  // Link notifications on, then the whole content replaced (history and modified flag cleared).
  void SetRtf(std::wstring_view text);
  // Replaces the whole content with a file, RTF when its first five bytes are "{\rtf".
  // Shows "文件名不正确。" or "打开文档失败。" and keeps the content when it cannot.
  bool LoadFile(std::wstring_view path);

  // ---- text out
  void GetSelectedRtf(std::wstring& out, bool asRtf) const;
  void GetRtf(std::wstring& out, bool asRtf) const;
  // [start, end) (end -1 takes the final mark), without touching the selection.
  std::wstring GetRangeRtf(Pos start, Pos end, bool asRtf) const;
  // Writes the whole content through a temporary file renamed over the old one; a failure
  // shows "保存文档失败。" and leaves the old file whole.
  bool SaveFile(std::wstring_view path, bool asRtf) const;

  // ---- character attributes of the selection
  // Size, face and background go to the word at the caret when the selection is empty.
  void SetFontSize(int points);
  void SetFontName(std::wstring_view face);  // cut to its first 31 characters
  void SetTextColor(ColorRef color);         // also ends automatic colour
  bool SetBackColor(ColorRef color, bool automatic);
  // On sets the effect over the whole selection unless all of it has it already; off clears
  // it only when all of it has it, so a partly marked selection stays as it is.
  void SetUnderline(bool on) { SwitchEffect(cf::Underline, on); }
  void SetStrikeout(bool on) { SwitchEffect(cf::Strikeout, on); }
  void SetProtected(bool on) { SwitchEffect(cf::Protected, on); }

  // ---- the object store: each object of the document has its storage name, unique within
  // the control ("REOLEStorage1" for the first object it ever held, never reused).
  static std::wstring StorageName(ObjectId id);

 protected:
  // The text read as the control would take it at the selection.
  Document FragmentOf(std::wstring_view text) const;
  void StreamInAtSelection(std::wstring_view text);
  void ReplaceContent(std::wstring_view text);

 private:
  void SwitchEffect(std::uint32_t effect, bool on);
  FormatScope SelectionOrWord() const;
};

}  // namespace rt
