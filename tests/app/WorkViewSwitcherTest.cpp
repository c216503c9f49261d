/*
 * Drives app::WorkViewSwitcher over a fake work column and a fake document and compares the exact
 * steps of each kind of switch. Views, pane and document write to one event list, so the tests can
 * check, for instance, that the old view goes before the new one is made. A new switcher is built
 * for every switch; what lasts from one to the next is in the pane, the document and the global
 * settings. Word is the special case: its view can fail after it was created, and the switch then
 * ends in the rich text view.
 */
#include "app/WorkViewSwitcher.h"

#include <algorithm>
#include <memory>

#include "AppTestSupport.h"
#include "services/editor/IInPlaceRichEdit.h"
#include "common/AppSettings.h"
#include "common/Direction.h"

namespace {

using app::PaneKind;
using app_test::Events;

const wchar_t* Name(PaneKind kind) {
  switch (kind) {
    case PaneKind::CurrentSentence: return L"curSent";
    case PaneKind::InteractiveArea: return L"interPart";
    case PaneKind::RichTextView: return L"rich";
    case PaneKind::WordView: return L"word";
    case PaneKind::TableView: return L"table";
    default: return L"other";
  }
}

// A view that records its calls under the name of its kind. The onInitialUpdate hook runs after
// the event is logged and lets the pane make something happen at the moment the view starts.
class FakeView : public app::IPaneView {
 public:
  FakeView(PaneKind kind, Events& events) : kind_(kind), events_(events) {}
  std::function<void()> onInitialUpdate;
  PaneKind Kind() const override { return kind_; }
  void OnInitialUpdate() override {
    events_.push_back(std::wstring(Name(kind_)) + L".OnInitialUpdate");
    if (onInitialUpdate) onInitialUpdate();
  }
  void ResetInputMethod(common::Direction direction, editor::InputMethodSlot slot) override {
    events_.push_back(std::wstring(Name(kind_)) + L".ResetInputMethod " + direction.Code() +
                      (slot == editor::InputMethodSlot::CurrentSentence ? L" CurrentSentence"
                                                                         : L" TableCell"));
  }

 private:
  PaneKind kind_;
  Events& events_;
};

// The work column as a list of fake views.
class FakePane : public app::IWorkPane {
 public:
  // Starts with a rich text work view, so the first switch in a test has something to destroy.
  explicit FakePane(Events& events) : events_(events) {
    curSent_ = Make(PaneKind::CurrentSentence);
    interPart_ = Make(PaneKind::InteractiveArea);
    work_ = Make(PaneKind::RichTextView);
  }
  bool destroyFails = false;
  bool createFails = false;
  bool wordStarts = false;
  FakeView* active = nullptr;

  app::IPaneView* CurrentWorkView() override { return work_; }
  app::IPaneView* CurrentSentenceView() override { return curSent_; }
  app::IPaneView* InteractiveAreaView() override { return interPart_; }
  // Logs the attempt even when it fails. Success only clears work_; the view object lives on in
  // views_, so pointers to it can still be compared.
  bool DestroyWorkView() override {
    events_.push_back(L"DestroyWorkView");
    if (destroyFails) return false;
    work_ = nullptr;
    return true;
  }
  app::IPaneView* CreateWorkView(PaneKind kind) override {
    events_.push_back(std::wstring(L"CreateWorkView ") + Name(kind));
    // A failed creation leaves work_ as it was, which is null once the old view has been
    // destroyed.
    if (createFails) return nullptr;
    work_ = Make(kind);
    if (kind == PaneKind::WordView) {
      // Whether Word started is known only when the view's OnInitialUpdate runs, so the switcher
      // has to call that before it reads wordStartFailed. The flag wordStarts is read at that
      // moment, not when the view is made.
      work_->onInitialUpdate = [this] { common::TheSettings().wordStartFailed = !wordStarts; };
    }
    return work_;
  }
  bool RecreateCurrentSentenceView(int width, int height) override {
    events_.push_back(L"RecreateCurrentSentenceView " + std::to_wstring(width) + L"x" +
                      std::to_wstring(height));
    curSent_ = Make(PaneKind::CurrentSentence);
    return true;
  }
  // Null is allowed here and logged as "none", whereas ShowView needs a view. The cast holds
  // because the pane's views all come from Make.
  void SetActiveView(app::IPaneView* view) override {
    active = static_cast<FakeView*>(view);
    events_.push_back(std::wstring(L"SetActiveView ") + (view ? Name(view->Kind()) : L"none"));
  }
  void ShowView(app::IPaneView* view) override {
    events_.push_back(std::wstring(L"ShowView ") + Name(view->Kind()));
  }
  void InitialUpdateFrame() override { events_.push_back(L"InitialUpdateFrame"); }
  void SetWorkRowInfo(int row, int ideal, int minimum) override {
    events_.push_back(L"SetWorkRowInfo " + std::to_wstring(row) + L" " + std::to_wstring(ideal) +
                      L" " + std::to_wstring(minimum));
  }
  void RecalcWorkLayout() override { events_.push_back(L"RecalcWorkLayout"); }

  FakeView* Work() const { return work_; }

 private:
  FakeView* Make(PaneKind kind) {
    views_.push_back(std::make_unique<FakeView>(kind, events_));
    return views_.back().get();
  }

  Events& events_;
  // Owns every view made until the pane is destroyed. Holding them by pointer keeps the raw
  // pointers valid when the vector grows.
  std::vector<std::unique_ptr<FakeView>> views_;
  FakeView* curSent_;
  FakeView* interPart_;
  FakeView* work_;
};

class SwitchTest : public ::testing::Test {
 protected:
  // Settings and direction are global, so they are reset on both sides of a test. Code 12 is what
  // appears in the ResetInputMethod and NormalizePhrase events.
  void SetUp() override {
    app_test::ResetGlobals();
    common::SetDirection(common::Direction::FromCode(L"12"));
  }
  void TearDown() override { app_test::ResetGlobals(); }
  bool Switch(app::WorkViewKind kind) {
    // Drops the events of earlier switches and set-up, so a test sees the steps of its last switch
    // only.
    events_.clear();
    return app::WorkViewSwitcher(pane_, document_).SwitchWorkView(kind);
  }

  Events events_;
  FakePane pane_{events_};
  app_test::FakeDocument document_{events_};
};

TEST_F(SwitchTest, TableViewStepsInOrder) {
  ASSERT_TRUE(Switch(app::WorkViewKind::Table));
  // In SetWorkViews the rich text view comes first and the table second, with "-" for none. The
  // document learns of the table before the table's OnInitialUpdate runs, and the input method is
  // reset while the old view still exists.
  EXPECT_EQ(events_, (Events{
                         L"curSent.ResetInputMethod 12 CurrentSentence",
                         L"DestroyWorkView",
                         L"CreateWorkView table",
                         L"SetWorkViews - table",
                         L"RecalcWorkLayout",
                         L"table.OnInitialUpdate",
                         L"SetActiveView table",
                         L"ResetCurrentSentence",
                         L"ClearResultPanes",
                         L"NormalizePhrase '' 12",
                         L"SetWorkRowInfo 0 1 0",
                         L"SetWorkRowInfo 1 1 0",
                         L"RecalcWorkLayout",
                     }));
  EXPECT_EQ(common::WorkDocumentPath(), L"/p/a_Bil.rtf");
  EXPECT_EQ(document_.TableView(), pane_.Work());
  EXPECT_EQ(document_.RichTextView(), nullptr);
}

TEST_F(SwitchTest, RichTextViewStepsInOrderAfterTheTable) {
  ASSERT_TRUE(Switch(app::WorkViewKind::Table));
  ASSERT_TRUE(Switch(app::WorkViewKind::RichText));
  // Coming from the table, the reset goes to the table's cell editor instead of the current
  // sentence. The three views are attached again before the first layout, only row 1 gets new
  // sizes, and the view is activated last.
  EXPECT_EQ(events_, (Events{
                         L"table.ResetInputMethod 12 TableCell",
                         L"DestroyWorkView",
                         L"CreateWorkView rich",
                         L"DetachAllViews",
                         L"AttachView " + std::to_wstring(static_cast<int>(PaneKind::RichTextView)),
                         L"AttachView " + std::to_wstring(static_cast<int>(PaneKind::CurrentSentence)),
                         L"AttachView " + std::to_wstring(static_cast<int>(PaneKind::InteractiveArea)),
                         L"SetWorkViews rich -",
                         L"RecalcWorkLayout",
                         L"rich.OnInitialUpdate",
                         L"ResetCurrentSentence",
                         L"ClearResultPanes",
                         L"NormalizePhrase '' 12",
                         L"SetWorkRowInfo 1 1 0",
                         L"RecalcWorkLayout",
                         L"SetActiveView rich",
                     }));
  EXPECT_EQ(document_.RichTextView(), pane_.Work());
  EXPECT_EQ(document_.TableView(), nullptr);
}

TEST_F(SwitchTest, RichTextViewWithoutATableView) {
  ASSERT_TRUE(Switch(app::WorkViewKind::RichText));
  EXPECT_EQ(pane_.Work()->Kind(), PaneKind::RichTextView);
  // Without a table view nobody's input aids are reset.
  EXPECT_EQ(events_.front(), L"DestroyWorkView");
}

TEST_F(SwitchTest, WordViewThatCannotStartWordFallsBackToAnEmptyDocument) {
  // Without a path the fallback stops at the new document; the next test gives one and sees it
  // opened again.
  document_.path.clear();
  ASSERT_TRUE(Switch(app::WorkViewKind::Word));
  // wordStarts is false, so the Word view's OnInitialUpdate sets wordStartFailed and the view is
  // replaced at once. The switch still returns true, because the user ends up with a usable rich
  // text view.
  EXPECT_EQ(events_, (Events{
                         L"DestroyWorkView",
                         L"CreateWorkView word",
                         L"word.OnInitialUpdate",
                         L"DestroyWorkView",
                         L"CreateWorkView rich",
                         L"SetWorkViews rich -",
                         L"SetActiveView rich",
                         L"rich.OnInitialUpdate",
                         L"ShowView rich",
                         L"RecreateCurrentSentenceView 20x60",
                         L"InitialUpdateFrame",
                         L"SetActiveView rich",
                         L"OnNewDocument",
                         L"RecalcWorkLayout",
                     }));
  EXPECT_EQ(document_.RichTextView(), pane_.Work());
}

TEST_F(SwitchTest, WordViewFallbackOpensTheFileTheDocumentHadAgain) {
  document_.path = L"/p/cmdline.rtf";
  ASSERT_TRUE(Switch(app::WorkViewKind::Word));
  const auto newAt = std::find(events_.begin(), events_.end(), L"OnNewDocument");
  ASSERT_NE(newAt, events_.end());
  // Compares only the tail from OnNewDocument on: the new document comes first, then the file is
  // opened into it.
  EXPECT_EQ(Events(newAt, events_.end()),
            (Events{L"OnNewDocument", L"OnOpenDocument /p/cmdline.rtf", L"RecalcWorkLayout"}));
}

TEST_F(SwitchTest, WordViewFallbackFailsWhenNoNewDocument) {
  document_.newSucceeds = false;
  // The fallback has no further way out, so a refused new document fails the whole switch.
  EXPECT_FALSE(Switch(app::WorkViewKind::Word));
}

TEST_F(SwitchTest, WordViewThatStartsWordKeepsIt) {
  pane_.wordStarts = true;
  ASSERT_TRUE(Switch(app::WorkViewKind::Word));
  // A Word view is neither rich text nor table, so the document's two view pointers are both
  // cleared. This happens only after OnInitialUpdate has shown that Word runs.
  EXPECT_EQ(events_, (Events{
                         L"DestroyWorkView",
                         L"CreateWorkView word",
                         L"word.OnInitialUpdate",
                         L"SetWorkViews - -",
                         L"RecalcWorkLayout",
                         L"SetActiveView word",
                     }));
  EXPECT_EQ(common::WorkDocumentPath(), L"/p/a_Bil.rtf");
}

TEST_F(SwitchTest, FailuresReturnFalseAndNeverLeaveTheDocumentOnAGoneView) {
  struct Case {
    bool destroyFails, createFails;
    app::WorkViewKind kind;
  };
  const Case cases[] = {
      {true, false, app::WorkViewKind::Table},    {false, true, app::WorkViewKind::Table},
      {true, false, app::WorkViewKind::RichText}, {false, true, app::WorkViewKind::RichText},
      {true, false, app::WorkViewKind::Word},     {false, true, app::WorkViewKind::Word},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    app::IPaneView* old = pane_.Work();
    // Points the document at the current view again, since the previous case may have left it with
    // none.
    document_.SetWorkViews(old, nullptr);
    pane_.destroyFails = c.destroyFails;
    pane_.createFails = c.createFails;
    EXPECT_FALSE(Switch(c.kind));
    // A view that could not be destroyed stays, and so does the document's pointer to it.
    EXPECT_EQ(document_.RichTextView(), c.destroyFails ? old : nullptr);
    EXPECT_EQ(document_.TableView(), nullptr);
    pane_.destroyFails = pane_.createFails = false;
    // After a failed creation the column is empty, so a view is made for the next case. The flags
    // must be off by then, or this call would fail too.
    if (!pane_.Work()) pane_.CreateWorkView(PaneKind::RichTextView);
    EXPECT_EQ(std::count(events_.begin(), events_.end(), L"ClearResultPanes"), 0);
  }
}

}  // namespace
