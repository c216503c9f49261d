// The Japanese member. Japanese is written without blanks, so the text preparation sets
// punctuation apart and puts a blank where the script changes, after particle and ending
// characters and around six hiragana words; the sentence pass then grows phrases over those
// words, splitting a final particle, postposition or copula off before a look-up.
#pragma once
#include <string>
#include <vector>

#include "dict/members/LookupFormMember.h"

namespace dict {

class DictJ : public LookupFormMember {
 public:
  // Reads "jpkx.txt", "jpkx.usr" or "jpkx.bnd"; forward for Japanese to Chinese only.
  bool LoadBaseList(common::Direction direction) override;
  // Line breaks and tabs to blanks, then SpacePunctuation.
  std::wstring NormalizeText(std::wstring text) const override;
  std::wstring SpacePunctuation(const std::wstring& text) const override;
  // The word without blanks (when it has any), the word, and its spaced form (when it differs).
  void GetBaseForms(const std::wstring& word, std::vector<std::wstring>& forms) override;

  // The ending splits; each gives "stem|Endings|ending" in form when it splits.
  bool SplitParticle(const std::wstring& word, std::wstring& form) const;
  bool SplitPostposition(const std::wstring& word, std::wstring& form) const;
  bool SplitCopula(const std::wstring& word, std::wstring& form) const;

  bool IsHiragana(wchar_t c) const;
  bool IsKatakana(wchar_t c) const;

  // The member's character lists, as the text preparation and the splits read them.
  const std::wstring hiraganaList =
      L"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんっ"
      L"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";
  const std::wstring katakanaList =
      L"ア|イ|ウ|エ|オ|カ|キ|ク|ケ|コ|サ|シ|ス|セ|ソ|タ|チ|ツ|テ|ト|ナ|ニ|ヌ|ネ|ノ|ハ|ヒ|フ|ヘ|ホ|マ|ミ|ム|"
      L"メ|モ|ヤ|イ|ユ|ェ|ヨ|ラ|リ|ル|レ|ロ|ワ|ウィ/ヰ|ウェ/ヱ/|ヲ|ン|ガ|ギ|グ|ゲ|ゴ||ザ|ジ|ズ|ゼ|ゾ|ダ|"
      L"ヂ|ヅ|デ|ド||バ|ビ|ブ|ベ|ボ|パ|ピ|プ|ペ|ポ|ヴャ|ュ|ョ|ッ";
  const std::wstring wideMarkList =
      L"|。|，|、|、|；|：|！|？|“|”|‘|’|…|～|＼|（|）|【|】|｛|｝|｜|\u318D|";
  const std::wstring latinList = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const std::wstring asciiMarkList = L"\"'#$%&,*()-+:;<=>?@[\\]^_'";
  const std::wstring digitList = L"1234567890";

 protected:
  std::wstring BaseListKey(std::wstring head, BaseLine kind) const override;
  bool RegistersUserPrefixes(const std::wstring& head) const override { return head.size() > 1; }
  // A particle, else a postposition, else a copula: the split is the phrase's only form.
  bool AddEndingForms(const std::wstring& phrase, std::vector<std::wstring>& forms) override;
  // A word with a base form that has a value; the tag is taken from the base form.
  bool FindTemplateWord(const std::wstring& word, std::wstring& tag) override;

 private:
  bool IsSpacedBeforeCharacter(wchar_t previous, wchar_t c) const;
};

}  // namespace dict
