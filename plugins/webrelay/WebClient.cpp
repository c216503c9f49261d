/*
 * Makes the query for a web translation and takes the translated text out of the answer.
 * EncodeText prepares the text and BuildWebQuery puts it behind the two language codes; the
 * exchange with a relay comes next. The two reply parsers differ only in the end marker they give
 * ParseWith, which cuts out the body, decodes its escapes and joins the translated pieces.
 */
#include "plugins/webrelay/WebClient.h"

#include "plugins/frame/PluginFrame.h"

namespace plugins::webrelay {

const plugins::frame::LanguageTable& Languages() {
  // Order matters: counted from 0, "de" is entry 5 and "fr" entry 6, the numbers by which
  // WebEngine.cpp recognises that pair. An entry put in or taken out would shift those behind it.
  static const plugins::frame::LanguageTable table = plugins::frame::BuildLanguageTable({
      "", "en", "zh-CN", "ja", "ko", "de", "fr", "es", "it", "ru", "pt", "ro", "hr", "sv", "fi",
      "da", "no", "is", "nl", "ga", "pl", "hu", "uk", "cs", "", "mt", "lb", "el", "lt", "",
      "tr", "", "ar", "he", "ar", "", "mn", "vi", "id", "fil", "th", "ms", "ur"});
  return table;
}

int HexDigit(int value) {
  if (value < 0 || value > 15) return -1;
  return value < 10 ? '0' + value : 'A' + value - 10;
}

std::string HexEncode(const unsigned char* bytes, std::size_t count) {
  std::string out;
  out.reserve(count * 2);
  for (std::size_t i = 0; i < count; ++i) {
    out += static_cast<char>(HexDigit(bytes[i] >> 4));
    out += static_cast<char>(HexDigit(bytes[i] & 0x0F));
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string EncodeText(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  // Works on bytes, and digits are escaped too: "a 1" becomes "a%20%31". Since "&", "=" and "%"
  // never pass as they are, the text cannot end the "q" parameter early.
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      out += c;
    } else {
      const unsigned char byte = static_cast<unsigned char>(c);
      out += '%';
      out += HexEncode(&byte, 1);
    }
  }
  return out;
}

int BuildWebQuery(std::string_view encoded, std::int32_t source, std::int32_t target,
                  std::string& query) {
  std::string sourceCode, targetCode;
  const int pair = plugins::frame::LookupLanguagePair(Languages(), source, target, sourceCode, targetCode);
  if (pair != plugins::frame::kPairOk) return pair;
  // Reached only for a valid pair, so query keeps its old content on failure. The text is added
  // unchanged and must already have been through EncodeText.
  query = "&sl=" + sourceCode + "&tl=" + targetCode + "&q=";
  query += encoded;
  return kClientOk;
}

namespace {

// The value of four hexadecimal digits; a character that is no digit counts as 15.
unsigned EscapeValue(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) {
    const int v = HexValue(c);
    // For "00e9" the value runs 0, 0, 14, 14 * 16 + 9 = 233.
    value = value * 16 + static_cast<unsigned>(v < 0 ? 15 : v);
  }
  return value;
}

// Every "\uXXXX" made the character it names, in UTF-8 (a surrogate pair as one character, a
// lone surrogate U+FFFD); false when an escape is cut short by the end of the body.
bool DecodeEscapes(std::string& body) {
  // The loop ends because each replacement shortens the body: six characters become at most three
  // bytes, a pair of twelve becomes four.
  for (std::size_t at = body.find("\\u"); at != std::string::npos; at = body.find("\\u", at)) {
    if (body.size() - at < 6) return false;
    unsigned code = EscapeValue(std::string_view(body).substr(at + 2, 4));
    std::size_t length = 6;
    if (code >= 0xD800 && code <= 0xDBFF && body.size() - at >= 12 &&
        body.compare(at + 6, 2, "\\u") == 0) {
      const unsigned low = EscapeValue(std::string_view(body).substr(at + 8, 4));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        length = 12;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    std::string character;
    plugins::frame::AppendUtf8(character, code);
    body.replace(at, length, character);
    // A decoded "u" after a backslash makes a new escape just before it.
    at = at > 0 ? at - 1 : 0;
  }
  return true;
}

int ParseWith(std::string_view reply, std::string_view endMarker, std::string& translation) {
  if (reply.empty()) return kUnparsable;
  const std::size_t open = reply.find("[[[\"");
  if (open == std::string_view::npos) return kUnparsable;
  const std::size_t start = open + 4;
  // Sought in the reply before its escapes are decoded, so a bracket written as an escape cannot
  // pass for the marker.
  const std::size_t end = reply.find(endMarker, start);
  if (end == std::string_view::npos) return kUnparsable;
  std::string body(reply.substr(start, end - start));
  if (!DecodeEscapes(body)) return kUnparsable;
  bool appended = false;
  // Each entry holds the translation first and other strings after it. From the body
  // Hallo","Hello",null],["Welt","World",null the loop takes "Hallo", jumps behind the next ,["
  // and takes "Welt", which gives "HalloWelt".
  for (std::size_t piece = 0;;) {
    const std::size_t pieceEnd = body.find("\",\"", piece);
    if (pieceEnd == std::string::npos) break;
    // Added to what translation already holds, so the caller passes an empty string; when the
    // result is kUnparsable nothing has been added.
    translation.append(body, piece, pieceEnd - piece);
    appended = true;
    const std::size_t next = body.find(",[\"", pieceEnd);
    if (next == std::string::npos) break;
    piece = next + 3;
  }
  return appended ? kClientOk : kUnparsable;
}

}  // namespace

int ParseWebReply(std::string_view reply, std::string& translation) {
  return ParseWith(reply, "]],null,", translation);
}

int ParseWebReplyLf(std::string_view reply, std::string& translation) {
  return ParseWith(reply, "]\n,null", translation);
}

}  // namespace plugins::webrelay
