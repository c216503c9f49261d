// What the memory needs of the program around it: the main frame's match-rate box, the
// document's cloud translation of new words and the interactive area. The GUI installs its
// implementation at start-up; without one nothing is shown and no word goes to the cloud.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace memory {

class MemoryHost {
 public:
  virtual ~MemoryHost() = default;
  // The ribbon's match-rate box (command ID_COMBO_MATCHFACTOR); called only while the ribbon is
  // shown.
  virtual void ShowMatchRate(std::wstring_view /*rate*/) {}
  // CVelumirDoc::CloudTranslateWordList: one translation per word, in the same order; false
  // for an empty list or an engine that cannot be used.
  virtual bool CloudTranslateWordList(const std::vector<std::wstring>& /*words*/,
                                      std::vector<std::wstring>& /*translations*/) {
    return false;
  }
  // Called after an analysis that asked for it while the interactive area is shown: when the
  // area exists and the table view is not the work view, clears its word selection; with
  // reset also scrolls it back to its start and clears its third selection; then repaints it.
  virtual void RefreshInteractiveArea(bool /*reset*/) {}
};

// The installed host (never null: a default that does nothing when none is installed).
MemoryHost& GetMemoryHost();
// Installs host (not owned); nullptr restores the default. Returns the previous one.
MemoryHost* SetMemoryHost(MemoryHost* host);

}  // namespace memory
