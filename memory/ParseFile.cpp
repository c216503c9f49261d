#include "memory/ParseFile.h"

#include <pugixml.hpp>

#include <array>
#include <cstdlib>
#include <initializer_list>

#include "common/Direction.h"
#include "common/StdioFileEx.h"
#include "common/StringUtil.h"
#include "memory/SentLib.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Utf.h"
#include "platform/ui.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {


constexpr std::wstring_view kLoadFailed = L"load文件失败！";
constexpr std::wstring_view kVersionError = L"获取TMX 版本错误！";
constexpr std::wstring_view kExported = L"导出TMX格式文件成功，此次共导出句对：";
constexpr std::wstring_view kWriteFailed = L"写入文件失败！";
constexpr std::wstring_view kUnknownEncoding = L"无法识别TMX文件声明的字符编码：";
constexpr std::wstring_view kBadBytes = L"TMX文件中有不符合其字符编码的字节，文件未导入。字符编码：";

// Entity references stay as the file writes them (the cleaners see the markup as it stands and
// resolve them last); white space between inline tags is text.
constexpr unsigned kReadOptions =
    (pugi::parse_default & ~pugi::parse_escapes & ~pugi::parse_eol) | pugi::parse_ws_pcdata;

// The TMX language of each language of a direction code.
struct TmxLanguage {
  wchar_t code;
  const char* primary;
  const char* region;
};

constexpr std::array<TmxLanguage, 12> kTmxLanguages{{
    {L'1', "en", "US"},
    {L'2', "zh", "CN"},
    {L'3', "ja", "JP"},
    {L'4', "ko", "KR"},
    {L'5', "de", "DE"},
    {L'6', "fr", "FR"},
    {L'7', "es", "ES"},
    {L'8', "it", "IT"},
    {L'9', "ru", "RU"},
    {L'A', "pt", "PT"},
    {L'U', "tr", "TR"},
    {L'Y', "ar", "SA"},
}};

const TmxLanguage* FindLanguage(wchar_t code) {
  for (const TmxLanguage& language : kTmxLanguages)
    if (language.code == code) return &language;
  return nullptr;
}

// Source and target language of the open knowledge base; Chinese and English for a direction
// outside the table.
std::array<const TmxLanguage*, 2> DirectionLanguages() {
  const common::Direction direction = common::TheDirection();
  if (direction.Target() != common::Lang::None) {
    const TmxLanguage* source = FindLanguage(common::CodeChar(direction.Source()));
    const TmxLanguage* target = FindLanguage(common::CodeChar(direction.Target()));
    if (source && target && source != target) return {source, target};
  }
  return {FindLanguage(L'2'), FindLanguage(L'1')};
}

// "en-US" in TMX 1.4, "EN-US" in 1.1 and 1.4b.
std::string LanguageTag(const TmxLanguage& language, CParseFile::Version version) {
  std::string tag = std::string(language.primary) + "-" + language.region;
  if (version != CParseFile::Version::Tmx14)
    for (char& c : tag) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return tag;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (AsciiLower(text[i]) != lower[i]) return false;
  return true;
}

// 2 for the language's own tag ("zh-CN", any case), 1 for another form of the language
// ("zh", "zh-TW", "EN_GB"), 0 for another language.
int LanguageRank(std::string_view tag, const TmxLanguage& language) {
  const std::string_view primary = language.primary;
  if (!EqualsIgnoringCase(tag.substr(0, primary.size()), primary)) return 0;
  const std::string_view rest = tag.substr(primary.size());
  if (rest.empty()) return 1;
  if (rest[0] != '-' && rest[0] != '_') return 0;
  const char region[2] = {AsciiLower(language.region[0]), AsciiLower(language.region[1])};
  return EqualsIgnoringCase(rest.substr(1), std::string_view(region, 2)) ? 2 : 1;
}

void AppendAttributeValue(const char* value, std::string& out) {
  for (const char* p = value; *p; ++p) {
    if (*p == '<')
      out += "&lt;";
    else if (*p == '>')
      out += "&gt;";
    else if (*p == '"')
      out += "&quot;";
    else
      out += *p;
  }
}

void AppendCdata(const char* text, std::string& out) {
  for (const char* p = text; *p; ++p) {
    if (*p == '&')
      out += "&amp;";
    else if (*p == '<')
      out += "&lt;";
    else if (*p == '>')
      out += "&gt;";
    else
      out += *p;
  }
}

void AppendStartTag(pugi::xml_node element, std::string& out) {
  out += '<';
  out += element.name();
  for (pugi::xml_attribute attribute : element.attributes()) {
    out += ' ';
    out += attribute.name();
    out += "=\"";
    AppendAttributeValue(attribute.value(), out);
    out += '"';
  }
}

// The content of an element as markup: child tags as text, entity references as the file
// writes them. CDATA text is escaped so that it reads back as itself. The walk goes down and
// up through the nodes' own links, never deeper on the stack, so inline markup nested however
// deep is read like any other.
void AppendInnerMarkup(pugi::xml_node root, std::string& out) {
  pugi::xml_node node = root.first_child();
  while (node) {
    switch (node.type()) {
      case pugi::node_pcdata:
        out += node.value();
        break;
      case pugi::node_cdata:
        AppendCdata(node.value(), out);
        break;
      case pugi::node_element:
        AppendStartTag(node, out);
        if (node.first_child()) {
          out += '>';
          node = node.first_child();
          continue;
        }
        out += "/>";
        break;
      default:  // comments and processing instructions are no text
        break;
    }
    // Past the last child of each element, up to the next node along.
    while (!node.next_sibling()) {
      node = node.parent();
      if (!node || node == root) return;
      out += "</";
      out += node.name();
      out += '>';
    }
    node = node.next_sibling();
  }
}

bool IsNameChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
         c == L'_' || c == L'-' || c == L'.' || c == L':';
}

// The tag name after "<" or "</" at pos.
std::wstring_view TagName(std::wstring_view text, std::size_t pos) {
  std::size_t end = pos;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  return text.substr(pos, end - pos);
}

// A tag "<name" of exactly this name at pos (not "<phrase" for "ph").
bool TagAt(std::wstring_view text, std::size_t pos, std::wstring_view open, std::wstring_view name) {
  return text.substr(pos, open.size()) == open && TagName(text, pos + open.size()) == name;
}

bool IsNativeCode(std::wstring_view name) {
  return name == L"bpt" || name == L"ept" || name == L"ph" || name == L"it" || name == L"ut";
}

// A line break and the blanks around it become one blank: a pair stays on its line.
std::wstring FoldLineBreaks(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\0') continue;
    if (c != L'\r' && c != L'\n') {
      out += c;
      continue;
    }
    while (!out.empty() && (out.back() == L' ' || out.back() == L'\t')) out.pop_back();
    while (i + 1 < text.size() &&
           (text[i + 1] == L'\r' || text[i + 1] == L'\n' || text[i + 1] == L' ' ||
            text[i + 1] == L'\t'))
      ++i;
    out += L' ';
  }
  return out;
}

// Characters that XML 1.0 cannot hold, not even as references, become blanks.
// The character as an XML file can hold it: controls other than TAB and the line ends, and
// the two non-characters, become a blank, a lone surrogate the replacement character.
wchar_t XmlChar(wchar_t c) {
  if ((c < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || c == 0xFFFE || c == 0xFFFF)
    return L' ';
  if (c >= 0xD800 && c <= 0xDFFF) return 0xFFFD;
  return c;
}

// The text with every character as XmlChar gives it.
void MakeXmlChars(std::wstring& text) {
  for (wchar_t& c : text) c = XmlChar(c);
}

std::string XmlText(std::wstring_view text) {
  std::wstring safe(text);
  MakeXmlChars(safe);
  return platform::WideToUtf8(safe);
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

// TMX 1.1 segments of other tools carry RTF, which the 1.1 reader unwraps: a backslash or
// brace of the text itself is written as a character reference, which means the same character
// to every XML reader and is resolved only after the unwrapping. Only the segments can hold
// these characters; the rest of the document is the writer's own.
std::string WithRtfCharactersAsReferences(std::string xml) {
  if (xml.find_first_of("\\{}") == std::string::npos) return xml;
  std::string out;
  out.reserve(xml.size() + xml.size() / 8);
  for (const char c : xml) {
    if (c == '\\')
      out += "&#92;";
    else if (c == '{')
      out += "&#123;";
    else if (c == '}')
      out += "&#125;";
    else
      out += c;
  }
  return out;
}

void AddProp(pugi::xml_node parent, const char* type, const char* text) {
  pugi::xml_node prop = parent.append_child("prop");
  prop.append_attribute("type") = type;
  if (*text) prop.text() = text;
}

void AddEmptyAttributes(pugi::xml_node node, std::initializer_list<const char*> names) {
  for (const char* name : names) node.append_attribute(name) = "";
}

// After a removed code at i: the blank after it goes when one stands before it already.
void SkipDoubledBlank(const std::wstring& result, std::wstring_view text, std::size_t& i) {
  if (!result.empty() && result.back() == L' ')
    while (i < text.size() && text[i] == L' ') ++i;
}

// Text that followed a removed inline code: a blank on both sides of the code stays one blank.
void AppendAfterCode(std::wstring& result, std::wstring_view text) {
  if (!result.empty() && (result.back() == L' ' || result.back() == L'\t'))
    while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  result.append(text);
}

// The characters of pair lines gathered before they are written.
constexpr std::size_t kPairPiece = 1 << 16;

bool ReadTmxBody(pugi::xml_node tmx, CParseFile::Version version, std::wstring_view pairPath,
                 int& count) {
  count = 0;
  // Written in pieces of some thousand lines: the text of a large file is never held a second
  // time, and a line costs no write of its own.
  common::CStdioFileEx pairs;
  if (!pairs.Open(pairPath, common::CStdioFileEx::modeCreate | common::CStdioFileEx::modeWrite |
                                common::CStdioFileEx::modeWriteUnicode)) {
    platform::ShowMessage(kCannotCreate);
    return false;
  }
  const std::array<const TmxLanguage*, 2> sides = DirectionLanguages();
  const char* ownAttribute = version == CParseFile::Version::Tmx11 ? "lang" : "xml:lang";
  const char* otherAttribute = version == CParseFile::Version::Tmx11 ? "xml:lang" : "lang";
  std::wstring lines, wide;
  std::string markup;
  try {
    pairs.WriteString(L"");  // the byte-order mark, also for a file without units
    for (pugi::xml_node tu : tmx.child("body").children("tu")) {
      std::array<std::wstring, 2> texts;
      std::array<int, 2> ranks{0, 0};
      for (pugi::xml_node tuv : tu.children("tuv")) {
        pugi::xml_attribute lang = tuv.attribute(ownAttribute);
        if (!lang) lang = tuv.attribute(otherAttribute);
        for (int side = 0; side < 2; ++side) {
          // The variant nearest to the knowledge base's language wins; a later one of the same
          // rank replaces an earlier one.
          const int rank = LanguageRank(lang.value(), *sides[side]);
          if (rank == 0 || rank < ranks[side]) continue;
          ranks[side] = rank;
          markup.clear();
          AppendInnerMarkup(tuv.child("seg"), markup);
          platform::Utf8ToWide(markup, wide);
          texts[side] = CParseFile::SegmentText(wide, version);
        }
      }
      // The pair line's first "|^|" is its separator.
      lines.append(SentLib::WithoutSeparator(std::move(texts[0]))).append(L"|^|").append(texts[1]).push_back(L'\n');
      if (lines.size() >= kPairPiece) {
        pairs.WriteString(lines);
        lines.clear();
      }
      ++count;
    }
    if (!lines.empty()) pairs.WriteString(lines);
    pairs.Close();
  } catch (const common::FileException&) {
    platform::ShowMessage(kCannotCreate);
    return false;
  }
  return true;
}

// The value of the encoding declared in the XML declaration at the start of bytes; empty when
// there is none.
std::string DeclaredEncoding(std::string_view bytes) {
  if (!bytes.starts_with("<?xml")) return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at = declaration.find_first_not_of(" \t\r\n=", at + 8);
  if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  const std::size_t end = declaration.find(declaration[at], at + 1);
  if (end == std::string_view::npos) return {};
  std::string name(declaration.substr(at + 1, end - at - 1));
  for (char& c : name) c = AsciiLower(c);
  return name;
}

// The code page of an encoding name that XML files declare; -1 for a name not known here.
int CodePageOfEncoding(const std::string& name) {
  static const std::array<std::pair<const char*, int>, 30> kNames{{
      {"utf-8", platform::kCodePageUtf8}, {"utf8", platform::kCodePageUtf8},
      {"us-ascii", 20127}, {"ascii", 20127},
      {"iso-8859-1", 28591}, {"latin1", 28591}, {"latin-1", 28591}, {"iso_8859-1", 28591},
      {"windows-1250", 1250}, {"windows-1251", 1251}, {"windows-1252", 1252},
      {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
      {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258},
      {"cp1252", 1252}, {"gbk", 936}, {"gb2312", 936}, {"cp936", 936}, {"x-gbk", 936},
      {"big5", 950}, {"shift_jis", 932}, {"shift-jis", 932}, {"windows-31j", 932},
      {"euc-kr", 949}, {"ks_c_5601-1987", 949}, {"macintosh", 10000}, {"x-mac-roman", 10000},
  }};
  for (const auto& [known, codePage] : kNames)
    if (name == known) return codePage;
  return -1;
}

// A file without a byte-order mark read as UTF-8 whatever it declares: a narrow code page is
// converted first, and bytes that do not fit the encoding refuse the file, so that no
// character is stored as U+FFFD. False after the message.
bool ToUtf8(std::string& bytes) {
  if (platform::ByteOrderMarkOf(bytes) != platform::TextMark::None) return true;
  // UTF-16 and UTF-32 without a mark start with 0 bytes; the XML reader knows them.
  if (bytes.size() >= 2 && (bytes[0] == 0 || bytes[1] == 0)) return true;
  const std::string declared = DeclaredEncoding(bytes);
  const std::string name = declared.empty() ? "utf-8" : declared;
  if (name.starts_with("utf-16") || name.starts_with("utf-32") || name == "ucs-2") return true;
  const int codePage = CodePageOfEncoding(name);
  if (codePage < 0 || !platform::IsCodePageSupported(codePage)) {
    platform::ShowMessage(std::wstring(kUnknownEncoding) + platform::Utf8ToWide(declared));
    return false;
  }
  const bool valid = codePage == platform::kCodePageUtf8 ? platform::IsValidUtf8(bytes)
                                                         : platform::IsValidInCodePage(bytes, codePage);
  if (!valid) {
    platform::ShowMessage(std::wstring(kBadBytes) + platform::Utf8ToWide(name));
    return false;
  }
  if (codePage != platform::kCodePageUtf8)
    bytes = platform::WideToUtf8(platform::CodePageToWide(bytes, codePage));
  return true;
}

}  // namespace

bool CParseFile::ImportTmx(std::wstring_view tmxPath, std::wstring_view pairPath, int& count) {
  count = 0;
  std::string bytes;
  const std::wstring path = platform::FindExistingFile(tmxPath).value_or(std::wstring(tmxPath));
  if (!platform::ReadFileBytes(path, bytes)) return false;
  if (!ToUtf8(bytes)) return false;
  pugi::xml_document document;
  // Read in place: the document's texts point into bytes. A file without a mark is UTF-8
  // by now, whatever its declaration says.
  const pugi::xml_encoding encoding =
      platform::ByteOrderMarkOf(bytes) == platform::TextMark::None && bytes.size() >= 2 &&
              bytes[0] != 0 && bytes[1] != 0
          ? pugi::encoding_utf8
          : pugi::encoding_auto;
  if (!document.load_buffer_inplace(bytes.data(), bytes.size(), kReadOptions, encoding)) {
    platform::ShowMessage(kLoadFailed);
    return false;
  }
  const pugi::xml_node tmx = document.child("tmx");
  const std::string_view version = tmx.attribute("version").value();
  bool read = false;
  if (version == "1.4b")
    read = ReadTmxBody(tmx, Version::Tmx14b, pairPath, count);
  else if (version == "1.4")
    read = ReadTmxBody(tmx, Version::Tmx14, pairPath, count);
  else if (version == "1.1")
    read = ReadTmxBody(tmx, Version::Tmx11, pairPath, count);
  else
    platform::ShowMessage(kVersionError);
  unitCount_ = read ? count : 0;
  return read;
}

std::wstring CParseFile::SegmentText(std::wstring_view markup, Version version) {
  std::wstring text = common::TrimmedWhiteSpace(markup);
  // Most segments hold no markup: each step runs only when its marks are there.
  const bool tags = text.find(L'<') != npos;
  if (version == Version::Tmx11 && (tags || text.find_first_of(L"{\\") != npos))
    text = DropInlineMarkup(CleanTmx11Segment(StripUtTags(text)));
  else if (tags)
    text = DropInlineMarkup(StripPlaceholderTags(StripPairedTags(text)));
  if (text.find(L'&') != npos) text = ResolveEntities(text);
  // What a TMX file cannot hold (a reference to a control, bytes of a damaged file) is read as
  // the writer writes it, so that the pair reads back the same from a file written of it.
  MakeXmlChars(text);
  if (text.find_first_of(L"\r\n") != npos) text = FoldLineBreaks(text);
  return common::TrimWhiteSpace(text);
}

bool CParseFile::IsBlankText(std::wstring_view text) {
  return text.find_first_not_of(L" \r\n") == npos;
}

std::wstring CParseFile::StripPairedTags(std::wstring_view text) {
  std::wstring_view rest = text;
  while (!rest.empty() && common::IsWhiteSpace(rest.front())) rest.remove_prefix(1);
  std::wstring result;
  std::size_t bpt;
  while ((bpt = rest.find(L"<bpt")) != npos) {
    const std::size_t bptEnd = rest.find(L"</bpt>", bpt);
    if (bptEnd == npos) break;  // a bpt without content: the markup pass takes it
    result.append(rest.substr(0, bpt));
    rest.remove_prefix(bptEnd + 6);
    const std::size_t ept = rest.find(L"<ept");
    if (ept == npos) break;
    const std::size_t eptEnd = rest.find(L"</ept>", ept);
    result.append(rest.substr(0, ept));
    rest.remove_prefix(ept);
    if (eptEnd == npos) break;
    rest.remove_prefix(eptEnd - ept + 6);
  }
  return result.append(rest);
}

std::wstring CParseFile::StripPlaceholderTags(std::wstring_view text) {
  std::wstring_view rest = text;
  while (!rest.empty() && rest.front() == L'\n') rest.remove_prefix(1);
  std::wstring result;
  std::size_t ph;
  while ((ph = rest.find(L"<ph")) != npos) {
    if (ph > 0) {
      const std::wstring_view before = rest.substr(0, ph);
      // A blank that stands alone between placeholders keeps the words apart.
      if (!IsBlankText(before))
        AppendAfterCode(result, before);
      else if (!result.empty() && !IsBlankText(result.substr(result.size() - 1)))
        result += L' ';
      rest.remove_prefix(ph);
      continue;
    }
    const std::size_t close = rest.find(L'>');
    if (close == npos) return result;
    if (rest[close - 1] == L'/') {
      rest.remove_prefix(close + 1);
      continue;
    }
    // A placeholder with content ends at its end tag, not at the next "/>" of the text.
    const std::size_t end = rest.find(L"</ph>", close);
    if (end == npos) return result;
    rest.remove_prefix(end + 5);
  }
  if (!IsBlankText(rest)) AppendAfterCode(result, rest);
  return result;
}

std::wstring CParseFile::StripUtTags(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool open = TagAt(text, i, L"<", L"ut"), close = TagAt(text, i, L"</", L"ut");
    const std::size_t end = open || close ? text.find(L'>', i) : npos;
    if (end == npos) {
      result += text[i++];
      continue;
    }
    i = end + 1;
  }
  return result;
}

std::wstring CParseFile::RtfGroupControlWord(std::wstring_view group) {
  const std::size_t backslash = group.find(L'\\');
  if (backslash == npos) return {};
  const std::size_t blank = group.find(L' ', backslash);
  return std::wstring(group.substr(backslash, blank == npos ? npos : blank - backslash));
}

std::wstring CParseFile::UnwrapRtfGroups(std::wstring_view text) {
  std::wstring result;
  std::wstring_view rest = text;
  std::size_t group;
  while ((group = rest.find(L"{\\")) != npos) {
    if (group > 0) {
      result += UnescapeBraces(rest.substr(0, group));
      rest.remove_prefix(group);
    }
    const std::size_t blank = rest.find(L' ');
    const std::size_t close = rest.find(L'}');
    // The text of a group stays, whatever its control words ("\cs6\f1", "\highlight7", and
    // others alike); a group without a blank holds no text.
    if (blank != npos && (close == npos || blank < close))
      result.append(rest.substr(blank + 1, close == npos ? npos : close - blank - 1));
    rest.remove_prefix(close == npos ? rest.size() : close + 1);
  }
  return result += UnescapeBraces(rest);
}

std::wstring CParseFile::RemoveCsCodes(std::wstring_view text) {
  std::wstring result;
  std::wstring_view rest = text;
  std::size_t code;
  while ((code = rest.find(L"{\\cs")) != npos) {
    result += UnescapeBraces(rest.substr(0, code));
    const std::size_t end = rest.find(L">}", code);
    rest.remove_prefix(end == npos ? rest.size() : end + 2);
  }
  return result += UnescapeBraces(rest);
}

std::wstring CParseFile::UnwrapStrongTags(std::wstring_view text) {
  std::wstring result;
  std::wstring_view rest = text;
  std::size_t open;
  while ((open = rest.find(L"<strong>")) != npos) {
    result.append(rest.substr(0, open));
    rest.remove_prefix(open + 8);
    const std::size_t close = rest.find(L"</strong>");
    if (close == npos) continue;
    result += UnescapeBraces(rest.substr(0, close));
    rest.remove_prefix(close + 9);
  }
  return result += UnescapeBraces(rest);
}

std::wstring CParseFile::UnwrapSpanTags(std::wstring_view text) {
  std::wstring result;
  std::wstring_view rest = text;
  std::size_t open;
  while ((open = rest.find(L"<span")) != npos) {
    result += UnescapeBraces(rest.substr(0, open));
    rest.remove_prefix(open);
    const std::size_t gt = rest.find(L'>');
    if (gt == npos) return result;
    rest.remove_prefix(gt + 1);
    const std::size_t close = rest.find(L"</span>");
    result += UnwrapStrongTags(rest.substr(0, close));
    rest.remove_prefix(close == npos ? rest.size() : close + 7);
  }
  return result += UnescapeBraces(rest);
}

std::wstring CParseFile::UnescapeBraces(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'{' || text[i + 1] == L'}'))
      ++i;
    result += text[i];
  }
  return result;
}

std::wstring CParseFile::CleanTmx11Segment(std::wstring_view text) {
  return UnwrapSpanTags(UnwrapStrongTags(RemoveCsCodes(UnwrapRtfGroups(text))));
}

std::wstring CParseFile::DropInlineMarkup(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const bool closing = text.substr(i, 2) == L"</";
    const std::wstring_view name =
        text[i] == L'<' ? TagName(text, i + (closing ? 2 : 1)) : std::wstring_view();
    const std::size_t gt = name.empty() ? npos : text.find(L'>', i);
    if (gt == npos) {
      result += text[i++];
      continue;
    }
    const bool selfClosing = text[gt - 1] == L'/';
    i = gt + 1;
    const bool native = IsNativeCode(name);
    if (closing || selfClosing || !native) {
      if (native) SkipDoubledBlank(result, text, i);
      continue;
    }
    // A native code goes with its content, up to its own end tag.
    for (int depth = 1; depth > 0 && i < text.size();) {
      const std::size_t next = text.find(L'<', i);
      if (next == npos) {
        i = text.size();
        break;
      }
      const std::size_t end = text.find(L'>', next);
      if (end == npos) {
        i = text.size();
        break;
      }
      if (TagAt(text, next, L"</", name))
        --depth;
      else if (TagAt(text, next, L"<", name) && text[end - 1] != L'/')
        ++depth;
      i = end + 1;
    }
    SkipDoubledBlank(result, text, i);
  }
  return result;
}

std::wstring CParseFile::ResolveEntities(std::wstring_view text) {
  std::wstring result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t semicolon = text[i] == L'&' ? text.find(L';', i) : npos;
    if (semicolon == npos || semicolon - i > 10) {
      result += text[i];
      continue;
    }
    const std::wstring_view name = text.substr(i + 1, semicolon - i - 1);
    wchar_t c = 0;
    if (name == L"amp")
      c = L'&';
    else if (name == L"lt")
      c = L'<';
    else if (name == L"gt")
      c = L'>';
    else if (name == L"quot")
      c = L'"';
    else if (name == L"apos")
      c = L'\'';
    else if (name.size() >= 2 && name[0] == L'#') {
      const bool hex = name[1] == L'x' || name[1] == L'X';
      const std::wstring digits(name.substr(hex ? 2 : 1));
      wchar_t* end = nullptr;
      const long value = digits.empty() ? 0 : std::wcstol(digits.c_str(), &end, hex ? 16 : 10);
      if (end && *end == 0 && digits.find_first_of(L"+- ") == npos && value > 0 &&
          value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF))
        c = static_cast<wchar_t>(value);
    }
    if (c == 0) {
      result += text[i];
      continue;
    }
    result += c;
    i = semicolon;
  }
  return result;
}

TmxPair CParseFile::SplitPairString(std::wstring_view text) {
  std::wstring pair(text);
  for (wchar_t& c : pair)
    if (c == 0x07) c = L' ';
  common::TrimWhiteSpaceLeft(pair);
  std::size_t sep = pair.find(L"|^|"), length = 3;
  if (sep == std::wstring::npos) {
    sep = pair.find(L'^');
    length = 1;
  }
  if (sep == std::wstring::npos) return {std::wstring(), pair};
  // A joined string cannot tell its separator from the target's own bars and carets: those at
  // the target's start go with it. Callers that have the two texts give them apart.
  std::wstring target = pair.substr(sep + length);
  target.erase(0, std::min(target.find_first_not_of(L"|^"), target.size()));
  return {pair.substr(0, sep), std::move(target)};
}

std::string CParseFile::BuildTmx(Version version, const std::vector<TmxPair>& pairs) {
  const bool v11 = version == Version::Tmx11, v14 = version == Version::Tmx14;
  pugi::xml_document document;
  pugi::xml_node tmx = document.append_child("tmx");
  tmx.append_attribute("version") = v11 ? "1.1" : v14 ? "1.4" : "1.4b";
  const std::array<const TmxLanguage*, 2> sides = DirectionLanguages();
  const std::string sourceTag = LanguageTag(*sides[0], version);

  pugi::xml_node header = tmx.append_child("header");
  header.append_attribute("creationtool") = "Velumir-JUX";
  header.append_attribute("creationtoolversion") = "3.0";
  if (v11) {
    header.append_attribute("segtype") = "sentence";
    header.append_attribute("o-tmf") = "SDL TM8 Format";
    header.append_attribute("adminlang") = sourceTag.c_str();
    header.append_attribute("srclang") = sourceTag.c_str();
    header.append_attribute("datatype") = "xml";
  } else {
    header.append_attribute("o-tmf") = "SDL TM8 Format";
    header.append_attribute("datatype") = "xml";
    header.append_attribute("segtype") = "sentence";
    header.append_attribute("adminlang") = sourceTag.c_str();
    header.append_attribute("srclang") = sourceTag.c_str();
  }
  AddEmptyAttributes(header, {"creationdate", "creationid"});
  if (!v11) {
    AddProp(header, "x-StructureContext:MultipleString", "");
    AddProp(header, "x-Recognizers", "RecognizeAll");
    AddProp(header, "x-TMName", "Velumir");
  }

  pugi::xml_node body = tmx.append_child("body");
  const char* langAttribute = v11 ? "lang" : "xml:lang";
  const std::string targetTag = LanguageTag(*sides[1], version);
  for (const TmxPair& pair : pairs) {
    pugi::xml_node tu = body.append_child("tu");
    if (v14) {
      AddEmptyAttributes(tu, {"creationdate", "creationid", "changedate", "changeid",
                              "lastusagedate"});
      AddProp(tu, "x-Origin", "TM");
      AddProp(tu, "x-OriginalFormat", "TradosTranslatorsWorkbench");
    } else {
      AddEmptyAttributes(tu, {"creationdate", "creationid"});
    }
    // Every version tells a pair nobody confirmed from a translated one.
    AddProp(tu, "x-ConfirmationLevel", pair.confirmed ? "Translated" : "Draft");
    for (int side = 0; side < 2; ++side) {
      pugi::xml_node tuv = tu.append_child("tuv");
      tuv.append_attribute(langAttribute) = side == 0 ? sourceTag.c_str() : targetTag.c_str();
      tuv.append_child("seg").text() = XmlText(side == 0 ? pair.source : pair.target).c_str();
    }
  }

  StringWriter writer;
  writer.text = v14 ? "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" : "<?xml version=\"1.0\" ?>\r\n";
  document.save(writer, "\t", pugi::format_default | pugi::format_no_declaration,
                pugi::encoding_utf8);
  return v11 ? WithRtfCharactersAsReferences(std::move(writer.text)) : std::move(writer.text);
}

void CParseFile::Export(Version version, std::wstring_view tmxPath,
                        const std::vector<std::wstring>& pairs) {
  std::vector<TmxPair> split;
  split.reserve(pairs.size());
  for (const std::wstring& pair : pairs) split.push_back(SplitPairString(pair));
  Export(version, tmxPath, split);
}

void CParseFile::Export(Version version, std::wstring_view tmxPath,
                        const std::vector<TmxPair>& pairs) {
  if (tmxPath.empty()) return;
  std::string error;
  if (!platform::WriteFileAtomic(tmxPath, BuildTmx(version, pairs), &error)) {
    platform::ShowMessage(WriteFailure(kWriteFailed, tmxPath, error));
    return;
  }
  platform::ShowMessage(std::wstring(kExported) + std::to_wstring(pairs.size()));
}

void CParseFile::ExportTmx11(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs) {
  Export(Version::Tmx11, tmxPath, pairs);
}
void CParseFile::ExportTmx14(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs) {
  Export(Version::Tmx14, tmxPath, pairs);
}
void CParseFile::ExportTmx14b(std::wstring_view tmxPath, const std::vector<TmxPair>& pairs) {
  Export(Version::Tmx14b, tmxPath, pairs);
}
void CParseFile::ExportTmx11(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs) {
  Export(Version::Tmx11, tmxPath, pairs);
}
void CParseFile::ExportTmx14(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs) {
  Export(Version::Tmx14, tmxPath, pairs);
}
void CParseFile::ExportTmx14b(std::wstring_view tmxPath, const std::vector<std::wstring>& pairs) {
  Export(Version::Tmx14b, tmxPath, pairs);
}

}  // namespace memory
