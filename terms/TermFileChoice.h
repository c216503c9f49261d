// Two document commands of the term menu: choosing a term file for the open dictionary's
// term-file table (32855, disabled while no knowledge base with a dictionary is open) and the
// switch of new-term mining in pre-translation, statistics and extraction (33385).
#pragma once
#include <string>

#include "services/CommandTarget.h"

namespace terms {

inline constexpr int kChooseTermFileCommand = 32855;
inline constexpr int kTermMiningCommand = 33385;

// Empties the term-file table of the open dictionary and loads the file into it; false (with
// the dictionary's own message for an unreadable file) when nothing was loaded.
bool UseTermFile(const std::wstring& path);

void AddTermFileChoiceCommands(app::CommandTable& commands);

}  // namespace terms
