// Two document commands of the term menu: choosing a term file for the open dictionary's
// term-file table (ID_TERM_SELECT, disabled while no knowledge base with a dictionary is open) and
// the switch of new-term mining in pre-translation, statistics and extraction (ID_CHECK_TERM_NEW).
#pragma once
#include <string>

#include "services/ICommandTarget.h"

namespace terms {

// Empties the term-file table of the open dictionary and loads the file into it; false (with
// the dictionary's own message for an unreadable file) when nothing was loaded.
bool UseTermFile(const std::wstring& path);

void AddTermFileChoiceCommands(app::CommandTable& commands);

}  // namespace terms
