// The dictionary holder of an open knowledge base: it creates the one member that serves the
// source language (chosen by the direction's source language), loads term files
// into it and turns its sentence translation into CDictEntry records.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/DictEntry.h"
#include "dict/IDict.h"

namespace dict {

// A sentence as the holder translates it: the member's two unit lists and one entry record
// per unit.
struct SentenceEntries {
  std::vector<std::wstring> units;        // as the member writes each unit
  std::vector<std::wstring> sourceUnits;  // as the sentence holds it
  std::vector<common::CDictEntry> entries;
};

class CDict {
 public:
  using MemberFactory = std::function<std::unique_ptr<IDict>()>;

  CDict() = default;
  ~CDict();
  CDict(const CDict&) = delete;
  CDict& operator=(const CDict&) = delete;

  // Closes the current member, creates the one for the direction's source language and opens
  // it; false (after "打开词库失败！") when no member serves the source or its open fails.
  bool Open(const std::wstring& indexPath, common::Direction direction);
  // Closes and destroys the member (its user file is saved when it changed).
  void Close();

  // Translates a normalised sentence with the member. Without a member all three lists are
  // empty. With the built-in input method on and a Chinese target the translations become the
  // target editor's preferred words.
  SentenceEntries TranslateSentence(const std::wstring& sentence);

  // Term files ("source^target[^...]" lines) into the member's termFileTable; false for an
  // empty path, without a member, or (after its message) when the file cannot be opened.
  bool OpenTermFile(const std::wstring& path) { return LoadTermFile(path); }
  bool LoadTermFile(const std::wstring& path);
  // The word prefixes of a term as prefix markers in projectTermTable / termFileTable.
  void AddTermPrefixes(const std::wstring& term);
  void AddTermFilePrefixes(const std::wstring& term);
  std::wstring MergeTermValues(const std::wstring& present, const std::wstring& added) const;
  static std::wstring SpaceOutWideChars(const std::wstring& text);

  // Appends "head^value" for every user entry not deleted and with a value, keeping out sorted.
  void ListUserEntries(std::vector<std::wstring>& out) const;

  // The member classes by the first character of a direction code. "1" DictE, "2" DictC, "3" DictJ, "4" DictK,
  // "5" DictG, "6" DictF, "7" DictS, "8" DictI, "9" DictR, "A" DictP, "U" DictT and "Y" DictA
  // are built in; a registered factory takes the place of the built-in one, and an empty
  // factory gives the built-in one back (none for the codes without one). False for a code
  // outside the table.
  static bool RegisterMember(wchar_t code, MemberFactory factory);

  std::unique_ptr<IDict> member;

 private:
  void AddTermPrefixesTo(DictTable* table, const std::wstring& term);
};

}  // namespace dict
