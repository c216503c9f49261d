// A folder of one fuzzing run's own for the files a harness hands to a reader, removed at exit.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

class FuzzScratch {
 public:
  explicit FuzzScratch(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
  }
  ~FuzzScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  FuzzScratch(const FuzzScratch&) = delete;
  FuzzScratch& operator=(const FuzzScratch&) = delete;
  std::wstring Wide(const char* name) const { return (folder_ / name).wstring(); }

 private:
  std::filesystem::path folder_;
};

}  // namespace fuzz_support
