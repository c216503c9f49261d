// The knowledge bases of the other languages made from the FreeDict data (goal: all of them
// under 120 s of build time on two cores, so one run here under 60 s), every direction
// opened (goal: under 1.5 s each), and per direction how many of 50 common technical nouns get a right
// first meaning (the figure "right", of 50; no goal: it shows what the data gives). Without the
// data every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Direction.h"
#include "common/Globals.h"
#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/DictTable.h"
#include "dict/tools/DictdKnowledgeBases.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"

namespace {

namespace fs = std::filesystem;

// Each code is the source language followed by the target, with '1' for English, so "51" is opened
// as GermanEnglish below and "15" as EnglishGerman. Russian appears only as a target ("19").
// MakeAll goes through the list in this order, and the benchmark registrations below repeat the
// same codes. A direction registered there needs its code here too, because this list decides
// which indexes get made.
constexpr const wchar_t* kDirections[] = {L"51", L"61", L"71", L"81", L"A1", L"U1", L"Y1", L"31", L"15",
                                          L"16", L"17", L"18", L"1A", L"19", L"1U", L"1Y", L"13"};

// A program folder holding the made knowledge bases and the shipped side lists.
class MadeFolder {
 public:
  // The shipped files are copied first and the knowledge bases are then written into the same
  // tree, so one root serves as a complete program folder. One successful direction is enough for
  // made_; directions whose dictionary is missing are caught later by the index check in Ready.
  MadeFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // of our own.
    std::string pattern = (fs::temp_directory_path() / "velumir-bench-kb2-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::copy(fs::path(VELUMIR_SOURCE_DIR) / "resources" / "home", root_, fs::copy_options::recursive);
    made_ = MakeAll() > 0;
  }
  // The error_code overload makes a failed removal go unnoticed instead of throwing out of a
  // destructor. The one instance is the static in Folder, so this runs at program exit.
  ~MadeFolder() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The number of directions made.
  int MakeAll() const {
    std::string senseBytes;
    std::vector<dict::tools::Sense> senses;
    std::wstring error;
    // The sense list is shared by all directions, so it is read and parsed once here. Without it
    // no direction is made and the result is 0.
    if (!platform::ReadFileBytes(platform::Utf8ToWide(VELUMIR_SENSES_LIST), senseBytes) ||
        !dict::tools::ParseSenseList(senseBytes, senses, error))
      return 0;
    int made = 0;
    // A direction that fails adds 0 and the loop goes on, so one missing dictionary does not cost
    // the others.
    for (const wchar_t* direction : kDirections) made += Make(direction, senses) ? 1 : 0;
    return made;
  }
  // Takes one direction from the installed dictionary files to a knowledge base under Root(). The
  // first step that fails ends it with false; the error text is dropped, so callers learn only
  // that the direction was not made. It changes files but no member, which is why MakeAll can be
  // run again on the same folder.
  bool Make(const std::wstring& code, const std::vector<dict::tools::Sense>& senses) const {
    const common::Direction direction = common::Direction::FromCode(code);
    dict::tools::DictdSource source;
    if (!dict::tools::DictdSourceOf(direction, source)) return false;
    // The index and the compressed text share this stem and differ only in the ending; both are
    // needed.
    const std::string stem = std::string(VELUMIR_DICTD_FOLDER) + "/freedict-" + std::string(source.dictionary);
    std::string index, compressed, data;
    std::vector<dict::tools::DictdIndexEntry> lines;
    std::vector<dict::tools::DictdEntry> entries;
    std::wstring error;
    // The order matters: the parsed index lines and the inflated text are both inputs of
    // ReadDictdEntries, and the || chain stops before a step whose input failed.
    if (!platform::ReadFileBytes(platform::Utf8ToWide(stem + ".index"), index) ||
        !platform::ReadFileBytes(platform::Utf8ToWide(stem + ".dict.dz"), compressed) ||
        !dict::tools::ParseDictdIndex(index, lines, error) ||
        !dict::tools::InflateDictData(compressed, data, error) ||
        !dict::tools::ReadDictdEntries(lines, data, direction, entries, error))
      return false;
    // The index lines and the inflated text are used once more here, for DictdInfo, so they must
    // stay alive and unchanged after the entries have been read.
    return dict::tools::WriteDirectionKnowledgeBase(Root(), dict::tools::BuildDirectionData(direction, entries, senses),
                                               source, dict::tools::DictdInfo(lines, data), error);
  }
  bool Made() const { return made_; }
  std::wstring Root() const { return platform::Utf8ToWide(root_.string()); }
  // The folder and the file in it carry the same name: for a name N the result is
  // Root()/KnowledgeLibs/N/N.idx. The path is only composed; whether the file exists is for the
  // caller to check, as Ready does.
  std::wstring Index(const std::wstring& direction) const {
    const std::wstring name = dict::tools::OwnKnowledgeBaseName(common::Direction::FromCode(direction));
    return Root() + L"/KnowledgeLibs/" + name + L"/" + name + L".idx";
  }

 private:
  fs::path root_;
  // Set once by the constructor. Later MakeAll calls, such as the timed one, leave it as it is.
  bool made_ = false;
};

// FNV-1a over the table's "head^value" lines in sorted order.
std::uint32_t TableDigest(const dict::DictTable& table) {
  std::vector<std::wstring> lines;
  lines.reserve(table.Count());
  for (const auto& [head, value] : table) lines.push_back(head + L"^" + value);
  // Sorting makes the digest independent of the order in which the table hands out its entries.
  std::sort(lines.begin(), lines.end());
  // The FNV 32-bit offset basis. A table without entries keeps it, giving the label "digest
  // 811c9dc5", while a missing table is reported as 0 by BM_Open.
  std::uint32_t hash = 2166136261u;
  // The line break is hashed too, so moving a character from the end of one line to the start of
  // the next changes the digest. A whole wchar_t is mixed in per step rather than each byte, so
  // the result is not that of a bytewise FNV-1a. The unsigned product wraps modulo 2^32, as the
  // hash needs.
  for (const std::wstring& line : lines)
    for (wchar_t c : line + L"\n") hash = (hash ^ static_cast<std::uint32_t>(c)) * 16777619u;
  return hash;
}

// The folder is made on the first call and then shared by all benchmarks in this file. Since Ready
// makes that call before any timing loop starts, this first making is not part of a measured time.
MadeFolder& Folder() {
  static MadeFolder folder;
  return folder;
}

// Call this before the timing loop and return at once when it gives false, as the benchmark is
// then already marked as skipped. An empty direction asks only that something was made; a named
// one also needs its own index file, so a single missing dictionary skips just its own benchmarks.
// The program folder is global state and is therefore set again on each successful call.
bool Ready(benchmark::State& state, const std::wstring& direction = L"") {
  if (Folder().Made() && (direction.empty() || platform::FileExists(Folder().Index(direction)))) {
    common::SetProgramFolder(Folder().Root());
    return true;
  }
  state.SkipWithError("no FreeDict data (scripts/install-deps installs it)");
  return false;
}

// Ready has already made everything once, so the timed run makes the directions a second time,
// over the files of the first and with input files that were read before.
void BM_MakeAllDirections(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(Folder().MakeAll());
}
BENCHMARK(BM_MakeAllDirections)->Unit(benchmark::kSecond)->Iterations(1);

// The time is the open's alone; the closing that frees the tables (when another knowledge base
// is chosen, or at the end) is the figure close_ms. Besides: the goal, and the number of entries
// the member's base table holds with a digest of them (heads and values in sorted order), so a
// faster open is seen to read the same.
void BM_Open(benchmark::State& state, const wchar_t* direction) {
  if (!Ready(state, direction)) return;
  platform::ScopedRecordingUi ui;
  std::size_t entries = 0;
  std::uint32_t digest = 0;
  // Summed over all iterations and divided by their number at the end: closings of 30, 40 and 50
  // ms give a close_ms of 40.
  std::chrono::duration<double, std::milli> closing{0};
  for (auto _ : state) {
    // Held on the heap so that reset() can destroy it at a chosen moment while the timer is
    // paused. A local object would be destroyed at the end of the loop body, after ResumeTiming,
    // and its closing would count as opening time.
    auto holder = std::make_unique<dict::CDict>();
    benchmark::DoNotOptimize(
        holder->Open(Folder().Index(direction), common::Direction::FromCode(direction)));
    // From here to ResumeTiming nothing counts towards the open: counting, hashing and closing are
    // bookkeeping.
    state.PauseTiming();
    holder->member->userFilePath.clear();  // the made files stay as they are
    // Must be read before reset() destroys the table. Each iteration overwrites the figures, so
    // those of the last open are reported; without a base table both are 0.
    entries = holder->member->baseTable ? holder->member->baseTable->Count() : 0;
    digest = holder->member->baseTable ? TableDigest(*holder->member->baseTable) : 0;
    const auto start = std::chrono::steady_clock::now();
    holder.reset();
    closing += std::chrono::steady_clock::now() - start;
    state.ResumeTiming();
  }
  // Shown beside the measured time for comparison; nothing here fails when it is exceeded.
  state.counters["goal_ms"] = 1500;
  state.counters["close_ms"] = closing.count() / static_cast<double>(state.iterations());
  state.counters["entries"] = static_cast<double>(entries);
  // Eight hexadecimal digits and the terminating null. The format pads with zeros, so a digest of
  // 0 reads "00000000".
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", digest);
  state.SetLabel(std::string("digest ") + hex);
}
// The name becomes part of the benchmark's name and the code is passed on as the direction. Three
// opens are run for each, and close_ms is their mean.
#define VELUMIR_OPEN(name, code) \
  BENCHMARK_CAPTURE(BM_Open, name, code)->Unit(benchmark::kMillisecond)->Iterations(3)
VELUMIR_OPEN(GermanEnglish, L"51");
VELUMIR_OPEN(FrenchEnglish, L"61");
VELUMIR_OPEN(SpanishEnglish, L"71");
VELUMIR_OPEN(ItalianEnglish, L"81");
VELUMIR_OPEN(PortugueseEnglish, L"A1");
VELUMIR_OPEN(TurkishEnglish, L"U1");
VELUMIR_OPEN(ArabicEnglish, L"Y1");
VELUMIR_OPEN(JapaneseEnglish, L"31");
VELUMIR_OPEN(EnglishGerman, L"15");
VELUMIR_OPEN(EnglishFrench, L"16");
VELUMIR_OPEN(EnglishSpanish, L"17");
VELUMIR_OPEN(EnglishItalian, L"18");
VELUMIR_OPEN(EnglishPortuguese, L"1A");
VELUMIR_OPEN(EnglishRussian, L"19");
VELUMIR_OPEN(EnglishTurkish, L"1U");
VELUMIR_OPEN(EnglishArabic, L"1Y");
VELUMIR_OPEN(EnglishJapanese, L"13");

// 50 technical nouns: the English word (with the other English words that count as its right
// meaning), then per language the words that are its right meaning, the first one the word
// looked up the other way. Languages in the order of kLanguages.
constexpr const wchar_t* kLanguages = L"5678AUY39";
// The position of a language's character in kLanguages is its index in meanings: '5' is 0
// (German), 'U' is 5 (Turkish), '9' is 8 (Russian). Each row needs all nine, in that order, since
// a missing one would be a null pointer that BM_RightFirstMeanings turns into a string.
struct Noun {
  const wchar_t* english;
  const wchar_t* meanings[9];
};
// "|" separates the accepted words. In the "screw" row "31" looks up ねじ alone, while "13" accepts
// ねじ, ネジ or 螺子. Rows are judged separately even where they share a word: "51" looks up Motor for
// both "motor|engine" and "engine", so an answer of "motor" is right in the first and wrong in the
// second.
const Noun kNouns[] = {
    {L"housing|casing", {L"Gehäuse", L"boîtier", L"carcasa|alojamiento", L"alloggiamento", L"alojamento|carcaça", L"muhafaza|gövde", L"غلاف", L"ハウジング|筐体", L"корпус"}},
    {L"device|apparatus", {L"Vorrichtung|Gerät", L"dispositif|appareil", L"dispositivo|aparato", L"dispositivo", L"dispositivo|aparelho", L"cihaz|aygıt", L"جهاز", L"装置", L"устройство"}},
    {L"screw", {L"Schraube", L"vis", L"tornillo", L"vite", L"parafuso", L"vida", L"برغي|مسمار", L"ねじ|ネジ|螺子", L"винт"}},
    {L"bolt", {L"Bolzen|Schraube", L"boulon", L"perno", L"bullone", L"cavilha|parafuso", L"cıvata", L"مسمار|برغي", L"ボルト", L"болт"}},
    {L"nut", {L"Mutter", L"écrou", L"tuerca", L"dado", L"porca", L"somun", L"صامولة", L"ナット", L"гайка"}},
    {L"valve", {L"Ventil", L"soupape|valve|vanne", L"válvula", L"valvola", L"válvula", L"valf|vana|supap", L"صمام", L"弁|バルブ", L"клапан"}},
    {L"pump", {L"Pumpe", L"pompe", L"bomba", L"pompa", L"bomba", L"pompa", L"مضخة", L"ポンプ", L"насос"}},
    {L"motor|engine", {L"Motor", L"moteur", L"motor", L"motore", L"motor", L"motor", L"محرك", L"モーター|モータ|電動機", L"двигатель|мотор"}},
    {L"shaft|axle", {L"Welle", L"arbre", L"eje", L"albero", L"eixo", L"mil|şaft", L"عمود", L"軸|シャフト", L"вал"}},
    {L"spring", {L"Feder", L"ressort", L"resorte|muelle", L"molla", L"mola", L"yay", L"نابض|زنبرك", L"ばね|バネ|スプリング", L"пружина"}},
    {L"bearing", {L"Lager", L"palier|roulement", L"cojinete", L"cuscinetto", L"rolamento|mancal", L"yatak|rulman", L"محمل", L"軸受|ベアリング", L"подшипник"}},
    {L"gear|gearwheel", {L"Zahnrad|Getriebe", L"engrenage", L"engranaje", L"ingranaggio", L"engrenagem", L"dişli", L"ترس", L"歯車|ギア|ギヤ", L"шестерня"}},
    {L"wheel", {L"Rad", L"roue", L"rueda", L"ruota", L"roda", L"tekerlek", L"عجلة", L"車輪", L"колесо"}},
    {L"pipe|tube", {L"Rohr|Leitung", L"tuyau", L"tubería|tubo|caño", L"tubo", L"tubo|cano", L"boru", L"أنبوب", L"管|パイプ", L"труба"}},
    {L"plate", {L"Platte", L"plaque", L"placa|chapa", L"piastra|lastra", L"placa|chapa", L"plaka|levha", L"لوح|صفيحة", L"板|プレート", L"пластина|плита"}},
    {L"sensor", {L"Sensor|Fühler", L"capteur", L"sensor", L"sensore", L"sensor", L"sensör|algılayıcı", L"مستشعر|حساس", L"センサー|センサ", L"датчик"}},
    {L"battery", {L"Batterie|Akku", L"batterie|pile", L"batería|pila", L"batteria", L"bateria|pilha", L"pil|batarya|akü", L"بطارية", L"電池|バッテリー", L"батарея|аккумулятор"}},
    {L"cable", {L"Kabel", L"câble", L"cable", L"cavo", L"cabo", L"kablo", L"كابل|سلك", L"ケーブル", L"кабель"}},
    {L"wire", {L"Draht", L"fil", L"alambre|hilo|cable", L"filo", L"fio|arame", L"tel", L"سلك", L"電線|針金|ワイヤー|線", L"провод|проволока"}},
    {L"switch", {L"Schalter", L"interrupteur|commutateur", L"interruptor", L"interruttore", L"interruptor", L"anahtar|şalter", L"مفتاح", L"スイッチ", L"выключатель|переключатель"}},
    {L"circuit", {L"Schaltung|Schaltkreis", L"circuit", L"circuito", L"circuito", L"circuito", L"devre", L"دائرة", L"回路", L"схема|цепь"}},
    {L"electrode", {L"Elektrode", L"électrode", L"electrodo", L"elettrodo", L"eletrodo|eléctrodo", L"elektrot", L"قطب|إلكترود", L"電極", L"электрод"}},
    {L"lens", {L"Linse", L"lentille", L"lente", L"lente", L"lente", L"mercek|lens", L"عدسة", L"レンズ", L"линза"}},
    {L"filter", {L"Filter", L"filtre", L"filtro", L"filtro", L"filtro", L"filtre|süzgeç", L"مرشح|فلتر", L"フィルター|フィルタ", L"фильтр"}},
    {L"layer", {L"Schicht|Lage", L"couche", L"capa", L"strato", L"camada", L"katman|tabaka", L"طبقة", L"層", L"слой"}},
    {L"surface", {L"Oberfläche|Fläche", L"surface", L"superficie", L"superficie", L"superfície", L"yüzey", L"سطح", L"表面|面", L"поверхность"}},
    {L"hole|bore", {L"Loch|Bohrung", L"trou", L"agujero", L"foro|buco", L"buraco|furo", L"delik", L"ثقب|فتحة", L"穴|孔", L"отверстие|дыра"}},
    {L"groove", {L"Nut|Rille", L"rainure", L"ranura", L"scanalatura", L"ranhura", L"oluk", L"أخدود|مجرى", L"溝", L"паз|канавка"}},
    {L"frame", {L"Rahmen", L"cadre", L"marco|bastidor", L"telaio|cornice", L"quadro|armação|moldura", L"çerçeve", L"إطار", L"枠|フレーム", L"рама|каркас"}},
    {L"cover|lid", {L"Abdeckung|Deckel", L"couvercle", L"cubierta|tapa", L"coperchio|copertura", L"tampa|cobertura", L"kapak", L"غطاء", L"カバー|蓋|覆い", L"крышка"}},
    {L"container|vessel", {L"Behälter", L"récipient|conteneur", L"recipiente|contenedor", L"contenitore|recipiente", L"recipiente", L"kap|konteyner", L"حاوية|وعاء", L"容器", L"контейнер|сосуд|ёмкость"}},
    {L"chamber", {L"Kammer", L"chambre", L"cámara", L"camera", L"câmara", L"oda|hazne", L"غرفة|حجرة", L"室|チャンバー", L"камера"}},
    {L"piston", {L"Kolben", L"piston", L"pistón", L"pistone", L"pistão", L"piston", L"مكبس", L"ピストン", L"поршень"}},
    {L"cylinder", {L"Zylinder", L"cylindre", L"cilindro", L"cilindro", L"cilindro", L"silindir", L"أسطوانة", L"シリンダー|円筒|円柱", L"цилиндр"}},
    {L"nozzle", {L"Düse", L"buse", L"boquilla", L"ugello", L"bocal", L"meme|nozul", L"فوهة", L"ノズル", L"сопло"}},
    {L"fan", {L"Lüfter|Ventilator|Gebläse", L"ventilateur", L"ventilador", L"ventilatore", L"ventilador", L"fan|vantilatör", L"مروحة", L"ファン|扇風機", L"вентилятор"}},
    {L"heater", {L"Heizung|Heizgerät|Heizer", L"radiateur|chauffage", L"calentador", L"riscaldatore", L"aquecedor", L"ısıtıcı", L"سخان", L"ヒーター|加熱器", L"нагреватель"}},
    {L"magnet", {L"Magnet", L"aimant", L"imán", L"magnete|calamita", L"ímã|íman", L"mıknatıs", L"مغناطيس", L"磁石", L"магнит"}},
    {L"signal", {L"Signal", L"signal", L"señal", L"segnale", L"sinal", L"sinyal|işaret", L"إشارة", L"信号", L"сигнал"}},
    {L"voltage", {L"Spannung", L"tension", L"tensión|voltaje", L"tensione", L"tensão|voltagem", L"gerilim|voltaj", L"جهد|فولطية", L"電圧", L"напряжение"}},
    {L"current", {L"Strom", L"courant", L"corriente", L"corrente", L"corrente", L"akım", L"تيار", L"電流", L"ток"}},
    {L"pressure", {L"Druck", L"pression", L"presión", L"pressione", L"pressão", L"basınç", L"ضغط", L"圧力", L"давление"}},
    {L"temperature", {L"Temperatur", L"température", L"temperatura", L"temperatura", L"temperatura", L"sıcaklık", L"حرارة|درجة الحرارة", L"温度", L"температура"}},
    {L"material", {L"Material|Werkstoff", L"matériau|matière", L"material", L"materiale", L"material", L"malzeme|madde", L"مادة", L"材料|物質", L"материал"}},
    {L"metal", {L"Metall", L"métal", L"metal", L"metallo", L"metal", L"metal|maden", L"معدن", L"金属", L"металл"}},
    {L"glass", {L"Glas", L"verre", L"vidrio", L"vetro", L"vidro", L"cam", L"زجاج", L"ガラス", L"стекло"}},
    {L"water", {L"Wasser", L"eau", L"agua", L"acqua", L"água", L"su", L"ماء", L"水", L"вода"}},
    {L"engine", {L"Motor|Triebwerk|Maschine", L"moteur", L"motor", L"motore", L"motor", L"motor", L"محرك", L"エンジン|機関", L"двигатель"}},
    {L"electric motor|motor", {L"Elektromotor", L"moteur électrique", L"motor eléctrico", L"motore elettrico", L"motor elétrico", L"elektrik motoru", L"محرك كهربائي", L"電動機|モーター", L"электродвигатель"}},
    {L"circuit board", {L"Leiterplatte|Platine", L"circuit imprimé", L"placa de circuito", L"circuito stampato", L"placa de circuito", L"devre kartı", L"لوحة الدوائر", L"回路基板|基板", L"печатная плата"}},
};

// The value's first translation; a leading Arabic article does not count.
std::wstring FirstMeaning(const std::wstring& value) {
  // The meanings begin after the first "^" and end at the next one, with "|" between them:
  // "a^b|c^d" gives "b". A value without "^" gives an empty string, which IsAmong never accepts.
  const std::size_t caret = value.find(L'^');
  if (caret == std::wstring::npos) return L"";
  std::wstring first = common::FirstToken(common::FirstToken(value.substr(caret + 1), L'^'), L'|');
  // The article is two characters long. IsAmong takes it off the accepted words as well, so الغلاف
  // and غلاف compare as equal whichever side carries it.
  if (first.starts_with(L"ال")) first.erase(0, 2);
  return first;
}

// Compares whole words exactly, capital letters included. The word is expected as FirstMeaning
// returns it, with the article already removed; only the alternatives are stripped here.
bool IsAmong(std::wstring word, const std::wstring& alternatives) {
  // An entry without a meaning is wrong, even if the list should hold an empty alternative.
  if (word.empty()) return false;
  // PopToken takes tokens off the string it is given, so the loop works on a copy and ends when
  // that is used up.
  std::wstring rest = alternatives;
  while (!rest.empty()) {
    std::wstring one = common::PopToken(rest, L'|');
    if (one.starts_with(L"ال")) one.erase(0, 2);
    if (one == word) return true;
  }
  return false;
}

// prefix goes before each word looked up (the Arabic article, under which the Arabic-English
// dictionary lists most nouns).
void BM_RightFirstMeanings(benchmark::State& state, const wchar_t* direction, const wchar_t* prefix) {
  if (!Ready(state, direction)) return;
  platform::ScopedRecordingUi ui;
  const std::wstring code = direction;
  // One side of the code is English, so the other character names the language: for "1U" that is
  // 'U', index 5, the Turkish column. The character must occur in kLanguages, because the index is
  // used below without a check.
  const bool fromEnglish = code[0] == L'1';
  const std::size_t language = std::wstring_view(kLanguages).find(fromEnglish ? code[1] : code[0]);
  int right = 0;
  for (auto _ : state) {
    // Opening, all the lookups and closing fall within the measured time here, unlike in BM_Open,
    // where the open is timed alone.
    dict::CDict holder;
    holder.Open(Folder().Index(code), common::Direction::FromCode(code));
    holder.member->userFilePath.clear();
    // Reset in each iteration, so the figure stays a count out of one pass over the nouns however
    // many iterations run.
    right = 0;
    for (const Noun& noun : kNouns) {
      const std::wstring english = noun.english, other = noun.meanings[language];
      // Only the first alternative is looked up: for "housing|casing" that is "housing" from
      // English and "Gehäuse" from German. The prefix is joined on after the cut.
      const std::wstring word = prefix + common::FirstToken(fromEnglish ? english : other, L'|');
      const dict::WordLookup lookup = holder.member->LookupWord(word);
      const bool looked = lookup.matched;
      const std::wstring& value = lookup.result;
      // The accepted words come from the side that was not looked up, with all their alternatives.
      // A word the member did not match counts as wrong without its value being examined.
      const bool isRight = looked && IsAmong(FirstMeaning(value), fromEnglish ? other : english);
      right += isRight ? 1 : 0;
      // VELUMIR_BENCH_MISSES=1 shows what the member gave for each noun it got wrong.
      if (!isRight && std::getenv("VELUMIR_BENCH_MISSES"))
        std::fprintf(stderr, "%s %s: %s\n", platform::WideToUtf8(code).c_str(),
                     platform::WideToUtf8(word).c_str(), looked ? platform::WideToUtf8(value).c_str() : "-");
    }
  }
  state.counters["right"] = right;
  // Taken from the table itself, so it follows when rows are added or removed.
  state.counters["of"] = static_cast<double>(std::size(kNouns));
}
// The prefix is fixed as empty here. One iteration is enough for the count, since each pass starts
// it again from 0.
#define VELUMIR_FIRST_MEANINGS(name, code) \
  BENCHMARK_CAPTURE(BM_RightFirstMeanings, name, code, L"")->Unit(benchmark::kMillisecond)->Iterations(1)
VELUMIR_FIRST_MEANINGS(GermanEnglish, L"51");
VELUMIR_FIRST_MEANINGS(FrenchEnglish, L"61");
VELUMIR_FIRST_MEANINGS(SpanishEnglish, L"71");
VELUMIR_FIRST_MEANINGS(ItalianEnglish, L"81");
VELUMIR_FIRST_MEANINGS(PortugueseEnglish, L"A1");
VELUMIR_FIRST_MEANINGS(TurkishEnglish, L"U1");
VELUMIR_FIRST_MEANINGS(ArabicEnglish, L"Y1");
// Written out because the macro leaves no room for a prefix. It opens the same index as
// ArabicEnglish and looks up the same nouns, for example الغلاف instead of غلاف, so the two
// "right" figures show what the article changes.
BENCHMARK_CAPTURE(BM_RightFirstMeanings, ArabicEnglishWithArticle, L"Y1", L"ال")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
VELUMIR_FIRST_MEANINGS(JapaneseEnglish, L"31");
VELUMIR_FIRST_MEANINGS(EnglishGerman, L"15");
VELUMIR_FIRST_MEANINGS(EnglishFrench, L"16");
VELUMIR_FIRST_MEANINGS(EnglishSpanish, L"17");
VELUMIR_FIRST_MEANINGS(EnglishItalian, L"18");
VELUMIR_FIRST_MEANINGS(EnglishPortuguese, L"1A");
VELUMIR_FIRST_MEANINGS(EnglishRussian, L"19");
VELUMIR_FIRST_MEANINGS(EnglishTurkish, L"1U");
VELUMIR_FIRST_MEANINGS(EnglishArabic, L"1Y");
VELUMIR_FIRST_MEANINGS(EnglishJapanese, L"13");

}  // namespace
