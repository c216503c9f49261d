// A scratch program and knowledge-base folder for the dictionary benchmarks: the program
// folder points at it, the packed base list, templates and empty side lists go into it, and it
// is removed at the end.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "dict/DictFiles.h"
#include "platform/File.h"
#include "platform/Utf.h"

namespace bench_dict {

class BenchKnowledgeBase {
 public:
  // baseList is packed into "<stem>.bnd"; templates go into kb.Kxu; the side lists are empty.
  BenchKnowledgeBase(const char* name, const std::wstring& stem, const std::vector<std::wstring>& baseList,
                     const std::vector<std::wstring>& templates, const wchar_t* saoList) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    root_ = platform::Utf8ToWide(mkdtemp(pattern.data()));
    common::SetProgramFolder(root_);
    std::string bnd;
    dict::PackBaseList(baseList, bnd, nullptr);
    platform::WriteFileAtomic(root_ + L"/" + stem + L".bnd", bnd);
    platform::WriteFileAtomic(root_ + L"/kb.Kxu", dict::EncodeUtf16LeLines(templates));
    for (const wchar_t* side : {L"kb.usr", L"KXtrans.APS", saoList})
      platform::WriteFileAtomic(root_ + L"/" + side, dict::EncodeUtf16LeLines({}));
  }
  ~BenchKnowledgeBase() {
    std::error_code ec;
    std::filesystem::remove_all(platform::WideToUtf8(root_), ec);
  }
  BenchKnowledgeBase(const BenchKnowledgeBase&) = delete;
  BenchKnowledgeBase& operator=(const BenchKnowledgeBase&) = delete;

  std::wstring Index() const { return root_ + L"/kb.idx"; }

 private:
  std::wstring root_;
};

}  // namespace bench_dict
