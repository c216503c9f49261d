// The program's own knowledge bases of the other languages as the build makes them from the
// FreeDict data, through the document's translate command (Ctrl+J): each opens in its
// direction, its member analyses a claim sentence and the sentence's nouns come out in the
// target language, a plural through the member's base forms. A direction whose dictionary the build had not is skipped.
#include <filesystem>

#include "DocTestSupport.h"
#include "common/Direction.h"
#include "common/TextHelpers.h"
#include "document/DocGlobals.h"
#include "memory/TransLocal.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBuiltProgram = fs::path(VELUMIR_BUILD_DIR) / "app";
const fs::path kShippedHome = fs::path(VELUMIR_FIXTURES) / ".." / ".." / "resources" / "home";

class LanguageKnowledgeBasesTest : public doc_test::DocTest {
 protected:
  void SetUp() override {
    const fs::path home(platform::WideToUtf8(folder_.Wide()));
    fs::copy(kShippedHome, home, fs::copy_options::recursive);
  }
  // Puts the built knowledge base into the program folder, as scripts/run does; false when the
  // build did not make it.
  bool Seed(const std::string& name) {
    const fs::path built = kBuiltProgram / "KnowledgeLibs" / name;
    if (!fs::exists(built / (name + ".Bnd"))) return false;
    const fs::path home(platform::WideToUtf8(folder_.Wide()));
    fs::create_directories(home / "KnowledgeLibs");
    fs::copy(built, home / "KnowledgeLibs" / name, fs::copy_options::recursive);
    return true;
  }
  // Ctrl+J on a bilingual file holding the sentence: each unit's preferred translation (or the
  // unit itself), joined by blanks; the number of units the analysis gave in units.
  std::wstring Translate(const std::wstring& sentence, std::size_t& units) {
    SetText(sentence);
    Doc().SetWorkViews(nullptr, nullptr);
    Doc().SetPathName(Path(L"claims_Bil.rtf"), false);
    Select(0, 0);
    Doc().OnTranslateCurrentSentence();
    std::wstring target;
    units = Doc().Knowledge().Entries.size();
    for (const common::CDictEntry& entry : Doc().Knowledge().Entries) {
      const std::wstring first = common::FirstToken(entry.translations, L'|');
      target += (target.empty() ? L"" : L" ") + (first.empty() ? entry.unit : first);
    }
    return target;
  }
};

TEST_F(LanguageKnowledgeBasesTest, EachDirectionTranslatesTheNounsOfAClaim) {
  struct Case {
    const wchar_t* direction;
    const char* name;
    std::wstring sentence;
    std::vector<std::wstring> nouns;
  };
  const Case cases[] = {
      {L"51", "德英专利智能知识库", L"Die Vorrichtung nach Anspruch 1 umfasst ein Gehäuse und zwei Ventile.",
       {L"device", L"according to claim 1", L"housing", L"valve"}},
      {L"61", "法英专利智能知识库", L"Le dispositif comprend un boîtier et un ressort.",
       {L"device", L"housing", L"spring"}},
      {L"71", "西英专利智能知识库", L"El dispositivo comprende una carcasa y un tornillo.",
       {L"device", L"housing", L"screw"}},
      {L"81", "意英专利智能知识库", L"Il dispositivo comprende un alloggiamento e una pompa.",
       {L"device", L"housing", L"pump"}},
      {L"A1", "萄英专利智能知识库", L"O dispositivo compreende um alojamento e uma mola.",
       {L"device", L"housing", L"spring"}},
      {L"U1", "土英专利智能知识库", L"Bu cihaz bir muhafaza içerir.", {L"device", L"housing"}},
      {L"Y1", "阿英专利智能知识库", L"جهاز يشتمل على غلاف", {L"device", L"housing"}},
      {L"31", "日英专利智能知识库", L"装置は筐体を備える。", {L"device", L"housing"}},
      {L"15", "英德专利智能知识库", L"The device according to claim 1 comprises a housing and two pumps.",
       {L"Vorrichtung", L"nach Anspruch 1", L"Gehäuse", L"Pumpe"}},
      {L"16", "英法专利智能知识库", L"The device comprises a housing and a pump.",
       {L"dispositif", L"boîtier", L"pompe"}},
      {L"17", "英西专利智能知识库", L"The device comprises a housing and a valve.",
       {L"dispositivo", L"carcasa", L"válvula"}},
      {L"18", "英意专利智能知识库", L"The device comprises a housing and a pump.",
       {L"dispositivo", L"alloggiamento", L"pompa"}},
      {L"1A", "英萄专利智能知识库", L"The device comprises a housing and a valve.",
       {L"dispositivo", L"alojamento", L"válvula"}},
      {L"19", "英俄专利智能知识库", L"The device comprises a housing.", {L"устройство", L"корпус"}},
      {L"1U", "英土专利智能知识库", L"The device comprises a housing.", {L"cihaz", L"muhafaza"}},
      {L"1Y", "英阿专利智能知识库", L"The device comprises a housing.", {L"جهاز", L"غلاف"}},
      {L"13", "英日专利智能知识库", L"The device comprises a housing.", {L"装置", L"筐体"}},
  };
  int shipped = 0;
  for (const Case& c : cases) {
    if (!Seed(c.name)) continue;
    ++shipped;
    const std::wstring index =
        Path(platform::Utf8ToWide(std::string("KnowledgeLibs/") + c.name + "/" + c.name + ".idx"));
    ASSERT_TRUE(Doc().OpenKnowledgeBaseFile(common::Direction::FromCode(c.direction),
                                            index)) << c.name;
    EXPECT_TRUE(ui_.shown.empty()) << c.name << ": " << platform::WideToUtf8(ui_.shown.front().text);
    EXPECT_EQ(common::TheDirection().Code(), c.direction);
    std::size_t units = 0;
    const std::wstring target = Translate(c.sentence, units);
    EXPECT_GE(units, c.nouns.size()) << c.name;
    for (const std::wstring& noun : c.nouns)
      EXPECT_NE(target.find(noun), std::wstring::npos)
          << c.name << ": " << platform::WideToUtf8(c.sentence) << " -> " << platform::WideToUtf8(target);
  }
  if (shipped == 0) GTEST_SKIP() << "the build made no knowledge bases of the other languages";
}

// 选用知识库 offers a direction's own knowledge base once both its languages are chosen.
TEST_F(LanguageKnowledgeBasesTest, TheChoiceDialogOffersGermanEnglish) {
  if (!Seed("德英专利智能知识库")) GTEST_SKIP() << "the build made no German-English knowledge base";
  bool offered = false;
  std::wstring comment;
  client_.libSelect = [&](doc::LibSelectPresenter& dialog) {
    dialog.OnSelchangeSource(5);  // 德文
    dialog.OnSelchangeTarget(1);  // 英文
    offered = !dialog.newFlag && dialog.form.name == L"德英专利智能知识库";
    comment = dialog.form.comment;
    return true;
  };
  Doc().Bases().OnSelect();
  client_.libSelect = nullptr;
  EXPECT_TRUE(offered);
  EXPECT_NE(comment.find(L"FreeDict deu-eng"), std::wstring::npos);
  EXPECT_EQ(common::TheDirection().Code(), L"51");
  EXPECT_EQ(doc::LibDisplayName(), L"德英专利智能知识库");
}

}  // namespace
