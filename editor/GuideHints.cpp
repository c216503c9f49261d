// The guide hints that an empty bilingual view offers, one per source language.
#include <array>

#include "common/LangCodes.h"
#include "editor/VelumirView.h"

namespace editor {

namespace {

// One hint template: the text and the word in it that stands for the target language.
// GuideHintText puts the real target's name in place of that word, so replaced has to occur in
// text exactly as spelled there, like "cinese" in lower case in the Italian hint.
struct GuideSlot {
  std::wstring_view text;
  std::wstring_view replaced;
  // How the target language replaces the word: 1 English name, 2 Chinese name, 3 Japanese
  // name, 0 the two-letter code.
  int nameStyle;
};

// Serves the first slot, the ninth slot and the fallback for a source without a slot. The fallback
// replaces the whole of "English-Chinese", the slots just "Chinese", so the pair has to keep this
// spelling.
constexpr std::wstring_view kEnglishHint =
    L"Input/paste English Text or Open an English Document here\n"
    L"(Current Translation Direction is English-Chinese)\n"
    L"(Other translation direction (Knowledge-Library) can be selected/created with the Menu "
    L"\"KnowledgeLib\")\n"
    L"(Alternatively, click on the original (source language) button or the target (target "
    L"language) button to select another translation direction.)";

// Slots 1 to 10, for the source languages "1" to "9" and "A".
const std::array<GuideSlot, 10>& Slots() {
  // The order is that of kSlotSources: SlotOf finds an index there and GuideHintText uses it here,
  // so an entry added or moved in one must be added or moved in the other, and the array size
  // changed with it.
  static const std::array<GuideSlot, 10> slots = {{
      {kEnglishHint, L"Chinese", 1},
      {L"在此输入或粘贴中文、或打开中文文章\n"
       L"（当前翻译方向为 中-英）\n"
       L"（通过“知识库”菜单可以选用或创建其它知识库，即其它翻译方向）\n"
       L"（点击原文（源语言）按钮或译文（目标语言）按钮也可选择其它翻译方向）",
       L"英", 2},
      {L"ここに日本語を入力または貼り付けるか、日本語の記事を開いてください\n"
       L"(現在の翻訳方向は日本語 - 中国語です)\n"
       L"(他の知識ベース、すなわち他の翻訳方向は、\"知識ベース \"メニューから選択または作成できます)。\n"
       L"（他の翻訳方向は、原文(ソース言語)ボタンや訳文(ターゲット言語)ボタンをクリックして選択することもできます。）",
       L"中国語", 3},
      {L"여기에서 한국어 텍스트 입력/붙여넣기 또는 한국어 문서 열기\n"
       L"(현재 번역 방향은 한국어 - 중국어)\n"
       L"(다른 번역 방향(지식 - 도서관)은 \"지식-도서관\" 메뉴에서 선택/생성할 수 있습니다.)\n"
       L"(또는 원본(소스 언어) 버튼 또는 대상(타겟 언어) 버튼을 클릭하여 다른 번역 방향을 선택할 수 있습니다).",
       L"중국어", 0},
      {L"Hier deutschen Text eingeben/einfügen oder ein deutsches Dokument öffnen\n"
       L"(Aktuelle Übersetzungsrichtung ist Deutsch - Chinesisch)\n"
       L"(Eine andere Übersetzungsrichtung(Knowledge-Library) kann über das Menü "
       L"\"Knowledge-Library\" ausgewählt/erstellt werden)\n"
       L"(Alternativ können Sie auch auf die Schaltfläche \"Original\" (Ausgangssprache)oder "
       L"\"Ziel\" (Zielsprache) klicken, um eine andere Übersetzungsrichtung auszuwählen).",
       L"Chinesisch", 0},
      {L"Saisir/coller un texte français ou ouvrir un document français ici\n"
       L"(Le sens de traduction actuel est Français - Chinois)\n"
       L"(Un autre sens de traduction(Bibliothèque de connaissances) peut être "
       L"sélectionné/créé à l'aide du menu \"Bibliothèque de connaissances\").\n"
       L"(Alternativement, cliquez sur le bouton original(langue source) ou sur le bouton "
       L"cible(langue cible) pour sélectionner un autre sens de traduction).",
       L"Chinois", 0},
      {L"Introducir/pegar texto en español o abrir un documento en español aquí\n"
       L"(La dirección de traducción actual es Español - Chino)\n"
       L"(Se puede seleccionar / crear otra dirección de traducción(Conocimiento - Biblioteca) "
       L"con el Menú \"Conocimiento-Biblioteca\")\n"
       L"(Alternativamente, haga clic en el botón original(idioma de origen) o en el botón de "
       L"destino(idioma de destino) para seleccionar otra dirección de traducción).",
       L"Chino", 0},
      {L"Inserire/incollare un testo italiano o aprire un documento italiano qui\n"
       L"(La direzione di traduzione attuale è italiano - cinese)\n"
       L"(Un'altra direzione di traduzione (Conoscenza-Biblioteca) può essere "
       L"selezionata/creata con il menu \"Conoscenza-Biblioteca\").\n"
       L"(In alternativa, fare clic sul pulsante originale(lingua di partenza) o sul pulsante "
       L"di destinazione(lingua di arrivo) per selezionare un'altra direzione di traduzione).",
       L"cinese", 0},
      {kEnglishHint, L"Chinese", 0},
      {L"Introduzir/colar texto em português ou abrir um documento em português aqui\n"
       L"(A direção de tradução atual é Português - Chinês)\n"
       L"(Outra direção de tradução(Knowledge - Library) pode ser selecionada / criada com o "
       L"Menu \"KnowledgeLib\")\n"
       L"(Em alternativa, clique no botão original(língua de partida) ou no botão de "
       L"chegada(língua de chegada) para selecionar outra direção de tradução).",
       L"Chinês", 0},
  }};
  return slots;
}

using common::Lang;

// The source language of each slot, in slot order.
constexpr Lang kSlotSources[] = {Lang::English, Lang::Chinese, Lang::Japanese, Lang::Korean,
                                 Lang::German,  Lang::French,  Lang::Spanish,  Lang::Italian,
                                 Lang::Russian, Lang::Portuguese};

void ReplaceEvery(std::wstring& text, std::wstring_view word, std::wstring_view by) {
  // An empty word would be found at every position and the loop would never end.
  if (word.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the word is not
  // replaced again: "a" by "aa" in "ba" gives "baa" and goes on at 3, the end.
  for (std::size_t at = text.find(word); at != std::wstring::npos;
       at = text.find(word, at + by.size())) {
    text.replace(at, word.size(), by);
  }
}

// The slot (0 to 9) of a direction, or -1 for the general hint.
int SlotOf(common::Direction direction) {
  // The source alone decides; German, for example, is entry 4 whatever the target.
  for (std::size_t i = 0; i < std::size(kSlotSources); ++i) {
    if (direction.Source() == kSlotSources[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::wstring GuideHintText(common::Direction direction) {
  const int slot = SlotOf(direction);
  // No slot fits the source, so the language pair is replaced as a whole; the slot path below
  // replaces just the word for the target.
  if (slot < 0) {
    std::wstring text(kEnglishHint);
    ReplaceEvery(text, L"English-Chinese", common::LanguageSuffix(direction, 1));
    return text;
  }
  const GuideSlot& s = Slots()[static_cast<std::size_t>(slot)];
  // A copy, so the shared template keeps its placeholder word for the next call.
  std::wstring text(s.text);
  const wchar_t target = common::CodeChar(direction.Target());
  // Style 0 asks for the name with fixed arguments, while styles 1 to 3 are passed on as they
  // stand. The Chinese hint has style 2, so the Chinese name of the target takes the place of "英"
  // in "中-英".
  const std::wstring by = s.nameStyle == 0 ? common::LanguageNameAndCode(target, 1, 1)
                                           : common::LanguageNameAndCode(target, s.nameStyle, 0);
  ReplaceEvery(text, s.replaced, by);
  return text;
}

}  // namespace editor
