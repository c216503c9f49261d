// New-term mining over the candidate phrases the document's runs counted (an article or a
// demonstrative and the words after it): a phrase counted more than twice that ends in a
// reference numeral ("the upper housing 12") gives the words before the numeral as a term of
// the project list, from the dictionary or translated by the cloud engines ("FromCloud"). Every
// accepted candidate is kept in the project's mining record "<stem>_new.ter" (INI form), whose
// counts of numbered phrases add up over the runs.
#pragma once
#include <string>
#include <string_view>

#include "services/terms/INewTermMining.h"

namespace doc {
class IDocServices;
}

namespace terms {

inline constexpr std::wstring_view kNumberedSection = L"【WITH DIGITS】";
inline constexpr std::wstring_view kSingleWordSection = L"WORDS";
inline constexpr std::wstring_view kCloudTermTag = L"FromCloud";
inline constexpr std::wstring_view kUntranslatedTerm = L"待翻译";

// The mining record of the open project: its information file with ".vlp" replaced by
// "_new.ter"; "" while no project is open.
std::wstring MiningRecordPath();

class NewTermMining : public INewTermMining {
 public:
  explicit NewTermMining(doc::IDocServices& document) : document_(document) {}
  // The English variant accepts the opening "the"; the Chinese one "该" and "所述".
  void MineNewTermsEnglish() override;
  void MineNewTermsChinese() override;

 private:
  struct Variant;
  void Mine(const Variant& variant);

  doc::IDocServices& document_;
};

}  // namespace terms
