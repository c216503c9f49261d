// New-term mining over the document's statistics map. The term subsystem implements it.
#pragma once

namespace terms {

// New-term mining over the document's statistics map, for an English or a Chinese source.
class INewTermMining {
 public:
  virtual ~INewTermMining() = default;
  virtual void MineNewTermsEnglish() = 0;
  virtual void MineNewTermsChinese() = 0;
};

}  // namespace terms
