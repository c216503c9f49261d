// The user term list: any term file the user opens, shown and edited like the project list
// and kept in step with the open dictionary's term-file table (the table the dictionary's own
// term-file loader fills), so a term added here is found by the dictionary and a deleted one
// no longer is. Its file is written with all five fields.
#pragma once
#include <string>

#include "terms/TermList.h"

namespace terms {

class TermsUser : public TermList {
 public:
  explicit TermsUser(TermDictionary dictionary = TermDictionary());
  ~TermsUser() override;

  std::wstring BoundPath() const { return path_; }
  // Binds path with its extension made ".ter", brings the user tab forward and loads it; 0
  // when the path gives no term file name or the file cannot be read.
  int OpenTermFile(const std::wstring& path);
  bool LoadTermFile(const std::wstring& path, bool append);
  // 1 written (or no file bound), 0 after kTermFileError.
  int SaveTermFile();
  int SaveRows() override { return SaveTermFile(); }
  // Puts the term into the sorted list (its row replaced when the source is listed), into the
  // term-file table, and saves.
  void AddTerm(const std::wstring& line);
  // Removes the source from the term-file table and its first row from the list, then saves;
  // the row's index or -1.
  int DeleteTerm(const std::wstring& source);

  // ---- commands
  bool OnCommand(int id) override;
  bool CanOpenFile() const override { return true; }
  void OnSaveTermsAs();
  void OnAddTerm();
  void OnModifyTerm();
  void OnDeleteTerm();
  void OnOpenTermFile();

 private:
  std::wstring path_;
};

}  // namespace terms
