// The document's own switches: four come from config.ini when the document is made, the others
// start at their defaults; the option commands, the project creation and the runs turn them.
// The ini keeps its 0/1 numbers; here each is on or off.
#pragma once

namespace doc {

struct DocSwitches {
  bool matchOnly100 = false;      // [LIB] MatchOnly100: only a 100% hit fills the editor
  bool termNew = false;           // [PRETRANS] TermNew: the whole-file runs mine new terms
  bool termNewGen = false;        // [QORVANT] TermNewAgi
  bool termToGen = false;         // [QORVANT] Term2Agi
  bool paragraphMode = false;     // a paragraph is one sentence
  bool wordDirect = true;         // a single word or term is translated from the dictionary
  bool customDelimiters = false;  // the user's delimiter list ends sentences
  bool useNonDelimiters = true;   // the [NSP] words' full stops end no sentence
};

}  // namespace doc
