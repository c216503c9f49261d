// What the lexicon entry dialog (CAdjustMeansDlg, 132 "新增/修改词条") does with its five
// fields, without its window: kind codes, case, the online look-up, stepping through the
// sentence's words, defining a term and the two process-wide defaults. The dialog accepts any
// content; its callers check and store what it returns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "common/DictEntry.h"
#include "common/Direction.h"
#include "services/aids/AdjustMeansEntry.h"

namespace cloud {
class ICloudServices;
}
namespace terms {
class ITerms;
class ITermsSent;
}

namespace aids {

inline constexpr std::wstring_view kAdjustMeansCaption = L"新增/修改词条";
inline constexpr std::wstring_view kTipCaption = L"温馨提示";
inline constexpr std::wstring_view kDefineTermTip =
    L"如果该词/词组是专业词汇/术语(切词和翻译时具有优先权)，请点击此按钮。";
inline constexpr std::wstring_view kDefinePhraseTip =
    L"如果该词/词组是动词/介词/副词等短语、片语、或子句，请点击此按钮。";
inline constexpr std::wstring_view kTemplateFormat =
    L"请先参考如下格式对原文和译文进行模板制作：\n\n"
    L"原文：{\\replacable1/} according to claim {\\digit1/}\n"
    L"译文：根据权利要求{\\digit1/}所述的{\\replacable1/}\n\n"
    L"更多模板例子请参阅“...智能知识库.Kxu”文件";
inline constexpr std::wstring_view kPartOfSpeechHelp =
    L"填写词性将对交互翻译起重要作用!\n例如在弹出框中会自动显示名词的单复数形式、动词的各种时态等；\n"
    L"在VU++翻译模式下会根据词性来确定可替换单元；\n\n词性表示方法：\n专业术语 - S \n名词 - n \n"
    L"动词 - v \n形容词 - adj \n副词 - adv \n短语（含介词、动词等） - Phr";

// Kind rules of the three kind buttons: empty becomes the code, one without it gets the code
// and "|" in front ("S" stays where any "S" is).
std::wstring TermKind(const std::wstring& kind);
// The dialog's five fields from an analysed word, for word index.
AdjustMeansEntry FieldsOf(const common::CDictEntry& word, int index);
std::wstring PhraseKind(const std::wstring& kind);
std::wstring TemplateKind(const std::wstring& kind);

// The probes of the look-up from English or Chinese into German ("" for any other direction).
std::wstring LookupProbes(common::Direction direction, const std::wstring& source);

// What the dialog works with beside its fields; any of them may be missing.
struct AdjustMeansServices {
  cloud::ICloudServices* cloud = nullptr;
  terms::ITerms* projectTerms = nullptr;
  terms::ITermsSent* sentenceTerms = nullptr;
  const std::vector<common::CDictEntry>* words = nullptr;
  common::Direction direction;
};

// The services of the one document as they are now.
AdjustMeansServices DocumentAdjustMeansServices();

class CAdjustMeansPresenter {
 public:
  CAdjustMeansPresenter(AdjustMeansEntry& entry, AdjustMeansServices services)
      : entry_(entry), services_(std::move(services)) {}

  AdjustMeansEntry& Entry() { return entry_; }

  // "定义术语": the term kind, then the term into the project list and the sentence's terms.
  void OnDefineTerm();
  void OnDefinePhrase() { entry_.partOfSpeech = PhraseKind(entry_.partOfSpeech); }
  // "智能模板": false (after the format message) for a source without "{\".
  bool OnSmartTemplate();
  // "Aa转换": false for an empty source (nothing changes).
  bool OnConvertSource();
  // "在线查词": the answers go in front of the explanation, the probes' behind the
  // associations; nothing is stored.
  void OnLookupOnline();
  // "上传": the entry's line, kept here: it is sent nowhere.
  std::wstring OnUpload();
  void OnPartOfSpeechHelp();
  // "*联想" / "*其它": after a Yes the field becomes the process-wide default.
  void OnSetDefaultAssociation();
  void OnSetDefaultOther();
  // Up (false) or Down (true): the previous or next word of the analysed sentence; false when
  // there is none.
  bool OnStepWord(bool down);
  // The window was closed: the stepping starts again.
  void OnClose() { wordIndex_ = -1; }
  int WordIndex() const { return wordIndex_; }

 private:
  std::wstring Translate(std::wstring text) const;

  AdjustMeansEntry& entry_;
  AdjustMeansServices services_;
  int wordIndex_ = -1;
};

}  // namespace aids
