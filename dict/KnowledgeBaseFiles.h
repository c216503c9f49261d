// The files of a knowledge base as its creation makes them: the index, then the information,
// user, update, .Bnd, record and word-index files beside it. Shared by the creation command and
// the tool that makes the program's own knowledge bases at build time.
#pragma once
#include <string>
#include <string_view>

namespace dict {

// Writes the index file at basePath + ".idx" (Version, Direction, LibName, Comment) and makes
// the six other files. A file other than the index that exists already is kept, so a user's
// entries and records survive. False, with the message to show in *failure, when a file cannot
// be written.
bool WriteKnowledgeBaseFolder(const std::wstring& basePath, const std::wstring& direction,
                              const std::wstring& name, const std::wstring& comment,
                              std::wstring* failure);

}  // namespace dict
