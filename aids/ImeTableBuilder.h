// Makes the input method's starter tables from two plain-text dictionaries of the rime data
// packages ("text TAB code TAB weight" lines after the "..." that ends the header): a pinyin
// dictionary (codes are syllables separated by blanks) and a wubi dictionary (keys a to y).
#pragma once
#include <map>
#include <string>
#include <string_view>

namespace aids {

struct ImeBuildCounts {
  long long entries = 0;   // dictionary lines read
  long long notInGbk = 0;  // skipped: GBK cannot hold the text
  long long unusable = 0;  // skipped: malformed line or code
};

struct ImeBuildReport {
  ImeBuildCounts pinyin;
  ImeBuildCounts wubi;
  long long wordsCut = 0;  // left off lines that would reach 2560 bytes
};

// The longest line a phrase table may hold, CR LF included.
constexpr std::size_t kMaxPhraseLine = 2559;

// File name -> bytes of quanpin.hzi, quanpin.pin, pinyintable.txt, pyhb.lxm, jphb.lxm, wb.achr,
// wb.code and wbhb.lxm (GBK, CR LF). false with a reason when a dictionary has no body.
bool BuildImeTables(std::string_view pinyinYaml, std::string_view wubiYaml,
                    std::map<std::wstring, std::string>& files, ImeBuildReport& report,
                    std::wstring* error);

}  // namespace aids
