// The project term list: the rows of the project's ".ter" file beside its bilingual working
// file, kept sorted by source as terms are added, and the open dictionary's project-term table
// (which makes the terms win in the dictionary's translation) rebuilt from the rows at every
// load and save. Its commands add, modify, delete, clear, save as, copy and insert terms.
#pragma once
#include <string>

#include "services/ITermListCommands.h"
#include "services/terms/ITerms.h"
#include "terms/TermList.h"

namespace terms {

inline constexpr std::wstring_view kNoProjectTermFile = L"没有打开的项目术语文件！";
inline constexpr std::wstring_view kClearTermsQuestion = L"确实要清空（删除本项目所有术语）吗？";

class Terms : public TermList, public ITerms, public app::ITermListCommands {
 public:
  explicit Terms(TermDictionary dictionary = TermDictionary());
  ~Terms() override;

  // ---- ITerms
  std::wstring BoundPath() const override { return path_; }
  void CloseTermFile() override;
  int OpenTermFile(const std::wstring& path) override;
  bool LoadTermFile(const std::wstring& path, bool append) override;
  void SaveTermFile() override { SaveTerms(); }
  bool IsChanged() const override { return modified_; }
  void SetChanged(bool changed) override { modified_ = changed; }
  std::wstring AddTerm(const std::wstring& line, int mode, bool save, bool changed) override;
  int DeleteTerm(const std::wstring& source) override;

  // The term file of the document's path, bound and loaded (its tab comes forward); 0 when the
  // path gives none or the file cannot be read.
  int OpenDocumentTermFile();
  // Rewrites the bound file from the rows and rebuilds the project-term table from them: 1
  // written (or no file bound), 0 after kTermFileError when the file cannot be written.
  int SaveTerms();
  // The list became the active view: pending changes are saved and the file read again.
  void OnActivateView(bool active);
  int SaveRows() override { return SaveTerms(); }

  // ---- commands (the main menu's forwarders and the context menu)
  void OnSaveTermsAs() override;
  void OnAddTerm() override;
  void OnModifyTerm() override;
  void OnDeleteTerm() override;
  void OnClearTerms() override;
  void OnCopySource() override { CopySource(); }
  void OnCopyTarget() override { CopyTarget(); }
  void OnCopyPreferredTarget() override { CopyPreferredTarget(); }
  void OnInsertTerm() { InsertPreferredTarget(); }
  bool OnCommand(int id) override;
  void OnLeftButtonUp() override { InsertPreferredTarget(); }

  // Shared with the sentence list, whose commands work on this list: a term goes back to the
  // base table as an ordinary entry.
  void ReturnTermToBase(const TermRow& row) { Dictionary().ReturnToBase(row); }
  // The add command's steps after the entry dialog: the list (merged, new alternatives
  // first, saved), the user entry and the project-term table; the sentence is refreshed.
  void AddEnteredTerm(const TermRow& row, int mode);

 private:
  void MergeIntoRow(int index, const std::wstring& source, const std::wstring& value,
                    const std::vector<std::wstring>& fields, int mode, std::wstring& result);

  std::wstring path_;
  bool modified_ = false;
};

// The project term list made last while it exists; null without one.
Terms* TheTerms();

// Saves the copy of a term file that "另存为" chooses: the file itself, byte for byte,
// whatever the chosen extension (".txt" when none is given).
void SaveTermFileCopy(const std::wstring& termPath, const std::function<int()>& save);

}  // namespace terms
