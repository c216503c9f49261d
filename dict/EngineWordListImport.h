// The word-list import that every dictionary member runs: a text file of one entry a line
// becomes user entries of the member (base table and user-flag table), with reject logs
// beside the user file. Nothing is saved here: the callers save the user file afterwards.
//
// Line forms: "head^value" or "head<TAB>value" (kind 0, standard entries); the user-file form
// "flag^head^value" and deletions "d^head" (kind 1). A head field may list several heads
// joined by "|". Duplicate policy: 0 first (imported meanings lead), 1 replace, 2 append.
#pragma once
#include <string>

#include "dict/DictBase.h"

namespace dict {

// The final message: by the kind, or the standard-entry message whatever the kind (the
// fixed-argument variants of user lists report so).
enum class ImportMessage { ByKind, Standard };

// Logs (named after the input file, extension included, followed by the suffix): "_err.txt"
// created empty, "_long.txt" every line of 300 characters or more (shortened and imported),
// "_One.txt" every line without "^" or TAB (not imported). A kind other than 0 and 1 does
// nothing; an input that cannot be read shows "无法打开指定文件!".
void RunWordListImport(DictBase& dict, const std::wstring& path, int kind, int policy,
                       ImportMessage message = ImportMessage::ByKind);

}  // namespace dict
