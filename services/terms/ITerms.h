// What the document needs of the project term list. The term subsystem implements it.
#pragma once
#include <string>

namespace terms {

// The project term list.
class ITerms {
 public:
  virtual ~ITerms() = default;
  // The bound .ter file; "" when none.
  virtual std::wstring BoundPath() const = 0;
  // Unbinds the file and deletes every row of the list (the project was closed).
  virtual void CloseTermFile() = 0;
  // Binds the list to path with its extension replaced by ".ter", brings its tab forward and
  // loads it; an empty path or a bare ".ter" does nothing and returns 0.
  virtual int OpenTermFile(const std::wstring& path) = 0;
  // Reads the term lines into the list (append false empties it first) and into the open
  // dictionary's project-term table; false after "无法打开当前项目库术语文件.ter文件，请检查磁盘。".
  virtual bool LoadTermFile(const std::wstring& path, bool append) = 0;
  // Rewrites the bound term file from the list.
  virtual void SaveTermFile() = 0;
  // Set when the list changed since it was loaded or saved.
  virtual bool IsChanged() const = 0;
  virtual void SetChanged(bool changed) = 0;
  // Adds the term line "source^target^association^part of speech^other": mode 1 merges with
  // the new alternatives first, 2 replaces the row, 3 merges with the existing ones first. With
  // changed the list counts as modified and, with save as well, is saved. Returns the line the
  // list holds for the source afterwards.
  virtual std::wstring AddTerm(const std::wstring& line, int mode, bool save, bool changed) = 0;
  // Takes the source out of the dictionary's project terms and the first row with exactly
  // this source out of the list, then saves; the row's index, or -1 when no row had it.
  virtual int DeleteTerm(const std::wstring& source) {
    (void)source;
    return -1;
  }
};

// Modes of ITerms::AddTerm.
inline constexpr int kMergeNewFirst = 1;
inline constexpr int kReplaceTerm = 2;
inline constexpr int kMergeExistingFirst = 3;

}  // namespace terms
