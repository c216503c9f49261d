// The application's stand-in for the document until the document subsystem is wired (and in
// tests of the frame): a document with a path and no content.
#pragma once
#include <string>
#include <string_view>

#include "services/IDocumentServices.h"
#include "services/IPaneView.h"

namespace app {

// Stands in until the document subsystem exists: a document with a path and no content.
class NullDocument : public IDocumentServices {
 public:
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::wstring& path) override;
  std::wstring GetPathName() const override { return path_; }
  bool OpenLastKnowledgeBase(const std::wstring& programFolder,
                             const std::wstring& exeFileName) override;
  void ShowProjectTitle() override;
  void ResetCurrentSentence() override {}
  void ClearResultPanes() override {}
  void NormalizePhrase(std::wstring_view text, int keep = 0, int refresh = 0) override {
    (void)text;
    (void)keep;
    (void)refresh;
  }
  void DetachAllViews() override {}
  void AttachView(IPaneView* view) override { (void)view; }
  IPaneView* RichTextView() const override { return richTextView_; }
  IPaneView* TableView() const override { return tableView_; }
  void SetWorkViews(IPaneView* richTextView, IPaneView* tableView) override {
    richTextView_ = richTextView;
    tableView_ = tableView;
  }

 private:
  std::wstring path_;
  IPaneView* richTextView_ = nullptr;
  IPaneView* tableView_ = nullptr;
};

}  // namespace app
