/*
 * Decides by the opening characters whether content is RTF or plain text, and moves whole
 * documents between files and the model on that basis. Loading checks the path, reads all bytes
 * and then picks the RTF reader or the plain-text decoder; saving encodes everything first and
 * hands the bytes to one atomic write. Failures of either are shown to the user here, so callers
 * need only test the result.
 */
#include "richtext/RtfFile.h"

#include <filesystem>
#include <system_error>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "richtext/PlainText.h"
#include "richtext/RtfWriter.h"

namespace rt {
namespace {

constexpr std::wstring_view kBadFileName = L"文件名不正确。";
constexpr std::wstring_view kOpenFailed = L"打开文档失败。";
constexpr std::wstring_view kSaveFailed = L"保存文档失败。";

// One test for wide and narrow text; the length check comes first so that the five reads stay
// inside the view.
template <typename View>
bool StartsRtf(View text) {
  static constexpr char kStart[] = "{\\rtf";
  if (text.size() < 5) return false;
  for (std::size_t i = 0; i < 5; ++i)
    if (text[i] != static_cast<typename View::value_type>(kStart[i])) return false;
  return true;
}

}  // namespace

bool IsRtfText(std::wstring_view text) { return text.size() > 5 && StartsRtf(text); }
bool IsRtfText(std::string_view bytes) { return bytes.size() > 5 && StartsRtf(bytes); }
bool IsRtfFileStart(std::string_view bytes) { return StartsRtf(bytes); }

Document ReadRtfOrText(std::wstring_view text, RtfReader::Mode mode, const RtfReadOptions& options,
                       RtfReadResult* result) {
  if (!IsRtfText(text)) {
    if (result) *result = RtfReadResult{true, true, {}};
    return PlainTextToDocument(text, options.defaultFormat);
  }
  Document doc;
  const RtfReadResult r = RtfReader(options).Read(text, doc, mode);
  if (result) *result = r;
  return doc;
}

std::optional<Document> LoadDocumentFile(std::wstring_view path, const RtfReadOptions& options,
                                         RtfReadResult* result) {
  std::error_code ec;
  const std::filesystem::path fsPath(platform::WideToUtf8(path));
  const auto status = std::filesystem::status(fsPath, ec);
  // Checked before reading, so that an empty path, a missing file or a directory gets the
  // file-name message and a failed read gets the other one.
  if (path.empty() || ec || !std::filesystem::exists(status) ||
      std::filesystem::is_directory(status)) {
    platform::ShowMessage(kBadFileName);
    return std::nullopt;
  }
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    platform::ShowMessage(kOpenFailed);
    return std::nullopt;
  }
  // Here five bytes are enough: a file holding just "{\rtf" goes to the RTF reader, while the same
  // string passed to ReadRtfOrText is plain text.
  if (IsRtfFileStart(bytes)) {
    Document doc;
    const RtfReadResult r = RtfReader(options).Read(std::string_view(bytes), doc);
    if (result) *result = r;
    return doc;
  }
  if (result) *result = RtfReadResult{true, true, {}};
  return PlainTextToDocument(DecodePlainTextBytes(bytes), options.defaultFormat);
}

bool SaveDocumentFile(std::wstring_view path, const Document& doc, bool asRtf) {
  const std::string bytes =
      asRtf ? WriteRtf(doc) : EncodePlainTextBytes(DocumentToPlainText(doc));
  std::string why;
  if (!platform::WriteFileAtomic(path, bytes, &why)) {
    // The writer's reason names the file and what the system said.
    platform::ShowMessage(std::wstring(kSaveFailed) + L"\n" + platform::Utf8ToWide(why));
    return false;
  }
  return true;
}

FileFormat FileFormatOfName(std::wstring_view path) {
  std::wstring ext = platform::ExtensionOf(path);
  // Folds ASCII letters only, so ".RTF" matches ".rtf" whatever the locale.
  for (wchar_t& c : ext)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  if (ext == L".rtf") return FileFormat::Rtf;
  if (ext == L".doc" || ext == L".docx") return FileFormat::Word;
  return FileFormat::Plain;
}

}  // namespace rt
