// The bilingual format transform's work: the reading layouts of the bilingual text (written
// beside the bilingual file or over it, in the bilingual view or through Word in work mode
// "Doc"), the TMX exports of its pairs and the collection of those pairs. The document makes
// one for each command; the layouts work on it through ILayoutDocument.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "document/BilingualFormat.h"

namespace rt {
class COleRichEditCtrl;
}
namespace editor {
class IVelumirView;
}
namespace word {
class IWordFormView;
}
namespace memory {
struct TmxPair;
}

namespace doc {

class IDocumentClient;

// What the layouts need of their document.
class ILayoutDocument {
 public:
  virtual ~ILayoutDocument() = default;
  // The document's file, "" while it is untitled.
  virtual std::wstring GetPathName() const = 0;
  virtual void SetPathName(const std::wstring& path, bool addToRecent) = 0;
  virtual void SetCurrentFilePath(const std::wstring& path) = 0;
  virtual bool IsModified() const = 0;
  // Loads the file as the document; saves the document to path and clears its modified flag.
  virtual bool OnOpenDocument(const std::wstring& path) = 0;
  virtual bool OnSaveDocument(const std::wstring& path) = 0;
  virtual bool BindProjectToFile(const std::wstring& path) = 0;
  // The Word view of work mode "Doc" (null when there is none).
  virtual word::IWordFormView* WordView() const = 0;
  // The commands File Save and File Save As on the document.
  virtual void RunFileSave() = 0;
  virtual void RunFileSaveAs() = 0;
};

class BilingualLayouts {
 public:
  // text is the bilingual text the bilingual view (null when there is none) shows; client
  // gives the dialog and the frame whose title follows the document.
  BilingualLayouts(ILayoutDocument& document, rt::COleRichEditCtrl& text,
                   editor::IVelumirView* view, IDocumentClient& client)
      : doc_(document), text_(text), view_(view), client_(client) {}

  // The command: a reading layout, written as "<base>_Ref.<ext>" or over the bilingual file,
  // or the pairs as "<base>.tmx"; with ribbonCommand the paragraph-above-paragraph layout
  // without the dialog (or the existing reference file).
  void Transform(bool ribbonCommand);
  // One of the four text layouts; false when refused, cancelled or when the markup is broken,
  // and then nothing was written in the new layout. A TMX layout exports the pairs (true).
  bool Write(BilingualLayout layout, bool replace);
  // The pairs of the bilingual text (or of Word's document in work mode "Doc") as
  // "<base>.tmx" in the layout's TMX version.
  void ExportTmx(BilingualLayout version);
  // Source and target of each pair of the bilingual text whose source is not empty and whose
  // target is neither empty nor one blank.
  std::vector<memory::TmxPair> CollectViewPairs();
  // The same through the Word view; nothing without one or when it refused (it has said why).
  std::optional<std::vector<memory::TmxPair>> CollectWordPairs();

 private:
  struct Calls;
  bool WriteInWord(const Calls& calls);
  bool WriteInView(const Calls& calls, bool replace);
  bool SaveUntitled();
  bool SaveAsReference(const std::wstring& reference);
  bool OpenExistingReference();
  void ShowTitle();

  ILayoutDocument& doc_;
  rt::COleRichEditCtrl& text_;
  editor::IVelumirView* view_;
  IDocumentClient& client_;
};

}  // namespace doc
