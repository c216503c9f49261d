// The program's own files put into a user's program folder. An installed program keeps them
// under its prefix, where nobody writes; at each start it puts those the folder lacks into the
// user's program folder and brings the ones that hold nothing of the user's up to date, never
// over a file of the user's.
#pragma once
#include <string>
#include <vector>

namespace app {

struct SeedSources {
  std::wstring dataFolder;    // "home/", the base lists and "KnowledgeLibs/" (InstalledDataFolder)
  std::wstring pluginFolder;  // the engine plug-ins "*.so" (the executable's folder)
};

// Into folder (made with its parents when missing):
// - the files of "<dataFolder>/home/", each only where it is missing;
// - the base lists "engkx.bnd" and "chnkx.bnd", a newer one replacing the folder's;
// - "KnowledgeLibs/": a knowledge base's files only where missing (the user's entries and
//   sentences stay), its own word list "X.Bnd" and its "FreeDict.txt" replaced by newer ones;
// - the engine plug-ins, a newer one replacing the folder's (a newer one in the folder, an update
//   the program downloaded, stays);
// - an empty local database "data.tc" where none is.
// A copy keeps its source's time, so a later install with newer files replaces it again. Returns
// the files that could not be put in place ("" entries never); the folder itself failing to be
// made is its first entry.
std::vector<std::wstring> SeedProgramFolder(const std::wstring& folder, const SeedSources& sources);

}  // namespace app
