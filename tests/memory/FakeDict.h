// A small dictionary member for the memory tests. Its base table holds "value" lines
// (translations^association^part of speech^date); the analysis takes the longest run of up to
// three blank-separated words that the table knows as one unit (words joined by blanks), any
// other word as a unit of its own, its entry found under the unit or a head set for it. Base forms
// come from a table; the normalisation and the segmentation can be set.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dict/IDict.h"

namespace memory_test {

class FakeDict : public dict::IDict {
 public:
  FakeDict() {
    baseTable = dict::MakeTable(101);
    userFlagTable = dict::MakeTable(101);
  }

  // word -> base form, for FindBaseForm and GetBaseForms.
  std::map<std::wstring, std::wstring> baseForms;
  // unit -> the head its entry is found under (a unit is its own head otherwise).
  std::map<std::wstring, std::wstring> heads;
  std::function<std::wstring(std::wstring)> normalize = [](std::wstring s) { return s; };
  std::function<std::wstring(const std::wstring&)> segment = [](const std::wstring& s) {
    return s;
  };
  std::vector<std::wstring> prefixesAdded;
  bool opened = false;
  std::wstring openedIndex;

  bool Open(const std::wstring& indexPath, common::Direction) override {
    opened = true;
    openedIndex = indexPath;
    return true;
  }
  void Close() override { opened = false; }
  bool DeleteEntry(const std::wstring&, bool) override { return false; }
  bool LoadUpdateFile() override { return true; }
  bool SaveUpdateFile() override { return true; }
  void SaveUserFile() override {}
  void AddPhrasePrefixes(const std::wstring& head) override { prefixesAdded.push_back(head); }
  void AddUpdatePrefixes(const std::wstring&) override {}
  std::wstring MergeValues(const std::wstring& first, const std::wstring&) const override {
    return first;
  }
  std::wstring NormalizeText(std::wstring text) const override {
    return normalize(std::move(text));
  }
  std::wstring SpacePunctuation(const std::wstring& text) const override { return text; }

  dict::SentenceUnits TranslateSentence(const std::wstring& sentence) override {
    dict::SentenceUnits out;
    std::vector<std::wstring> words;
    for (std::size_t start = 0; start <= sentence.size();) {
      std::size_t blank = sentence.find(L' ', start);
      if (blank == std::wstring::npos) blank = sentence.size();
      if (blank > start) words.push_back(sentence.substr(start, blank - start));
      start = blank + 1;
    }
    for (std::size_t i = 0; i < words.size();) {
      std::size_t take = 1;
      std::wstring unit = words[i];
      for (std::size_t n = std::min<std::size_t>(3, words.size() - i); n > 1; --n) {
        std::wstring phrase = words[i];
        for (std::size_t k = 1; k < n; ++k) phrase += L' ' + words[i + k];
        if (baseTable->Contains(phrase)) {
          unit = phrase;
          take = n;
          break;
        }
      }
      out.units.push_back(unit);
      out.sourceUnits.push_back(unit);
      auto head = heads.find(unit);
      const std::wstring& key = head == heads.end() ? unit : head->second;
      const std::wstring* value = baseTable->Find(key);
      out.entries.push_back(value ? key + L'^' + *value : key);
      i += take;
    }
    return out;
  }

  dict::WordLookup LookupWord(const std::wstring& word) override {
    const std::wstring* value = baseTable->Find(word);
    return {.matched = value != nullptr,
            .result = value ? word + L'^' + *value : L"",
            .known = value != nullptr};
  }
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override {
    forms = {word};
    if (auto it = baseForms.find(word); it != baseForms.end()) forms.push_back(it->second);
  }
  bool FindBaseForm(const std::wstring& word, std::wstring& baseForm) override {
    auto it = baseForms.find(word);
    if (it == baseForms.end()) return false;
    baseForm = it->second;
    return true;
  }
  std::wstring SegmentText(const std::wstring& text) override { return segment(text); }
  void ImportWordList(const std::wstring&, int, int) override {}
  void ImportStandardReplace(const std::wstring&) override {}
  void ImportStandardFirst(const std::wstring&) override {}
  void ImportStandardAppend(const std::wstring&) override {}
  void ImportEditsReplace(const std::wstring&) override {}
  void ImportEditsFirst(const std::wstring&) override {}
  void ImportEditsAppend(const std::wstring&) override {}
  bool LoadApsFile() override { return true; }
  bool LoadSaoFile(const std::wstring&) override { return true; }
  bool LoadUserFile() override { return true; }
  bool LoadBaseList(common::Direction) override { return true; }
  dict::PhrasePass MatchPhrases(const std::wstring&) override { return {}; }
};

}  // namespace memory_test
