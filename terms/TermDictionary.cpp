/*
 * Passes the term lists' changes on to the open dictionary. The lookup runs from holder to member
 * to table and is made anew on each call, so no pointer is kept when the document or its
 * dictionary changes, and a missing link turns the operation into a no-op, a false or a null. The
 * user entry methods change the base table and the flags first and write the user file last, so
 * that the file gets the finished state.
 */
#include "terms/TermDictionary.h"

#include "dict/CDict.h"
#include "dict/EntryValues.h"
#include "editor/DocumentLink.h"
#include "memory/TransLocal.h"
#include "services/document/IDocServices.h"

namespace terms {

dict::CDict* DocumentDictionary() {
  doc::IDocServices* document = editor::Document();
  return document ? document->Knowledge().Dictionary.get() : nullptr;
}

TermDictionary::TermDictionary(HolderSource source) : source_(std::move(source)) {}

// A source given to the constructor replaces the document's dictionary entirely: when it returns
// null, there is no fallback to the document.
dict::CDict* TermDictionary::Holder() const { return source_ ? source_() : DocumentDictionary(); }

dict::IDict* TermDictionary::Member() const {
  dict::CDict* holder = Holder();
  return holder ? holder->member.get() : nullptr;
}

dict::DictTable* TermDictionary::Table(TermTable table) const {
  dict::IDict* member = Member();
  if (!member) return nullptr;
  return table == TermTable::ProjectTerms ? member->projectTermTable.get()
                                          : member->termFileTable.get();
}

void TermDictionary::ClearTable(TermTable table) {
  if (dict::DictTable* t = Table(table)) t->Clear();
}

void TermDictionary::SetTerm(TermTable table, const std::wstring& source, const std::wstring& value) {
  if (dict::DictTable* t = Table(table)) t->Set(source, value);
}

void TermDictionary::SetTermWithPrefixes(TermTable table, const std::wstring& source,
                                         const std::wstring& value) {
  dict::DictTable* t = Table(table);
  if (!t) return;
  t->Set(source, value);
  if (table == TermTable::ProjectTerms) {
    // Holder() is used without a null check because a table was just found through it; the source
    // must therefore give the same answer for both calls.
    Holder()->AddTermPrefixes(source);
  } else {
    Holder()->AddTermFilePrefixes(source);
  }
}

void TermDictionary::RemoveTerm(TermTable table, const std::wstring& source) {
  if (dict::DictTable* t = Table(table)) t->Remove(source);
}

bool TermDictionary::FindTerm(TermTable table, const std::wstring& source,
                              std::wstring& value) const {
  dict::DictTable* t = Table(table);
  return t && t->Lookup(source, value);
}

std::wstring TermDictionary::MergeValues(const std::wstring& first,
                                         const std::wstring& second) const {
  dict::IDict* member = Member();
  return member ? member->MergeValues(first, second) : first;
}

void TermDictionary::SaveUserFile() {
  if (dict::IDict* member = Member()) member->SaveUserFile();
}

void TermDictionary::StoreUserEntry(const std::wstring& source, const std::wstring& value,
                                    std::wstring_view flag) {
  dict::IDict* member = Member();
  if (!member || !member->baseTable) return;
  member->baseTable->Set(source, value);
  // Only the flag "n" registers prefixes; a changed entry is stored without touching them.
  if (flag == L"n") member->AddPhrasePrefixes(source);
  if (member->userFlagTable) member->userFlagTable->Set(source, flag);
  SaveUserFile();
}

void TermDictionary::ReturnToBase(const TermRow& row) {
  dict::IDict* member = Member();
  // A source the base table does not hold is left alone: no entry is made, no flag is set and the
  // file is not written.
  if (!member || !member->baseTable || !member->baseTable->Contains(row[0])) return;
  member->baseTable->Set(row[0], dict::StoredEntryValue(row[1], row[2], WithoutTermMarks(row[3]), row[4]));
  if (member->userFlagTable) member->userFlagTable->Set(row[0], L"m");
  SaveUserFile();
}

void TermDictionary::RemoveUserEntry(const std::wstring& source) {
  dict::IDict* member = Member();
  if (!member) return;
  if (member->baseTable) member->baseTable->Remove(source);
  // Unlike the return to base, the flag is set and the file written even when the base table did
  // not hold the source.
  if (member->userFlagTable) member->userFlagTable->Set(source, L"d");
  SaveUserFile();
}

}  // namespace terms
