// The document's knowledge bases: which one is open, opening one by its index path with the
// start-up fallbacks, remembering it in config.ini, the choice, creation and information
// commands, and the creation of a new one with its seven files. The document owns one; it works
// on the document through IKnowledgeBaseDocument and on the open knowledge base's object.
#pragma once
#include <string>

#include "common/Direction.h"

namespace memory {
class TransLocal;
}

namespace doc {

struct DocumentLinks;

// What the knowledge bases need of their document.
class IKnowledgeBaseDocument {
 public:
  virtual ~IKnowledgeBaseDocument() = default;
  // Fills the sentence delimiters for the current direction's source language.
  virtual void LoadSentenceDelimiters() = 0;
  // The knowledge base's name and the open project in the frame.
  virtual void ShowProjectTitle() = 0;
  // Set while a command runs as its ribbon button runs it.
  virtual bool RibbonCommand() const = 0;
};

// What opening a knowledge base gave: whether it opened, and the name its index file gives
// (read even when the opening failed later on).
struct OpenedKnowledgeBase {
  bool opened = false;
  std::wstring name;
};

class KnowledgeBases {
 public:
  // knowledge is the object that holds the open knowledge base; links give the bilingual view
  // that the choice command writes a guide sentence into.
  KnowledgeBases(IKnowledgeBaseDocument& document, memory::TransLocal& knowledge,
                 const DocumentLinks& links)
      : doc_(document), knowledge_(knowledge), links_(links) {}
  KnowledgeBases(const KnowledgeBases&) = delete;
  KnowledgeBases& operator=(const KnowledgeBases&) = delete;

  // The one config.ini names, else the edition's own (its path then remembered); told when
  // neither opened. Always true.
  bool OpenLast(const std::wstring& programFolder, const std::wstring& exeFileName);
  // The knowledge base at indexPath for direction; one that does not open is offered for
  // creation. True when it is open afterwards (or already was).
  bool OpenFile(common::Direction direction, const std::wstring& indexPath);
  void Remember(common::Direction direction, const std::wstring& displayName,
                const std::wstring& indexPath);
  // Creation through the creation dialog (opened on direction, or on the current direction
  // when it is empty); false when the dialog was cancelled, the files could not be written or
  // the new one asked to open did not.
  bool Create(common::Direction direction, bool openAtOnce);
  // The index file and the six other files of a new knowledge base at basePath (no extension);
  // files that exist already, other than the index, are kept.
  bool WriteFiles(const std::wstring& basePath, const std::wstring& direction,
                  const std::wstring& name, const std::wstring& comment);
  void OnNew();     // ID_LIB_NEW
  void OnSelect();  // ID_LIB_SELECT
  void OnInfo();    // ID_LIB_SHOW
  // The information file (.Kxd) beside the open knowledge base's index file.
  std::wstring InformationFilePath() const;
  // Index path of the open knowledge base.
  const std::wstring& Path() const { return path_; }
  void SetPath(const std::wstring& path) { path_ = path; }

 private:
  OpenedKnowledgeBase Open(const std::wstring& indexPath, common::Direction direction);
  // The knowledge base just opened at indexPath becomes the current one for direction.
  void TakeOpened(common::Direction direction, const std::wstring& name,
                  const std::wstring& indexPath);

  IKnowledgeBaseDocument& doc_;
  memory::TransLocal& knowledge_;
  const DocumentLinks& links_;
  std::wstring path_;
};

}  // namespace doc
