// The maker of the other languages' knowledge bases on a small dictionary in the dictd format
// made here (an index of base-64 offsets and a data file, plain and gzip-compressed): the
// heads and translations it keeps, the errors of broken files, the senses put first, and the
// written knowledge base as the language's member reads it, with a user's entry kept over a
// rebuild.
#include <gtest/gtest.h>
#include <zlib.h>

#include "common/TextHelpers.h"
#include "dict/CDict.h"
#include "dict/DictBase.h"
#include "dict/IDict.h"
#include "dict/tools/DictdKnowledgeBases.h"
#include "document/DocTestSupport.h"
#include "platform/Profile.h"

#include "KnowledgeBaseLookup.h"

namespace {

// The same direction as the code 51 in the strings below.
const common::Direction kGermanToEnglish(common::Lang::German, common::Lang::English);

// Writes a number in base 64 with the highest digit first and no padding, as the index holds
// offsets and lengths; it does not encode bytes. 70 is 1 * 64 + 6 and gives BG. The loop runs at
// least once, so 0 gives A and not an empty field.
std::string Base64(std::size_t value) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % 64]);
    value /= 64;
  } while (value);
  return out;
}

// A dictionary of (key, article) pairs: its index and data files.
struct Dictionary {
  std::string index, data;
  // The offset is the size of the data before the article is appended, so the index line must be
  // made first. Both numbers count UTF-8 bytes, not characters. The info article of GermanEnglish
  // has 46 bytes: its line ends in A and u, and the next article starts at offset u.
  void Add(const std::string& key, const std::string& article) {
    index += key + "\t" + Base64(data.size()) + "\t" + Base64(article.size()) + "\n";
    data += article;
  }
};

std::string Gzip(const std::string& text) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // With room for the worst case, a single deflate call with Z_FINISH can complete the stream; the
  // surplus is cut off afterwards by total_out.
  std::string out(deflateBound(&stream, text.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// German to English in the shape of the FreeDict data: an info article, articles of one head
// in several senses, a plural article, labels, genders, examples, synonyms and references.
Dictionary GermanEnglish() {
  // Add keeps the order of the calls, and that order matters: the plain sense of gehäuse comes
  // before the technical one and the slang sense of ventil before the usual one, so the expected
  // results show a real reordering.
  Dictionary d;
  d.Add("00-database-info", "German - English dictionary\nAvailability: GPL\n");
  d.Add("gehäuse", "Gehäuse /ɡəhˈɔøzə/ <neut, n, sg>\nbox <n>\n   Synonym: {Dose}\n\n see: {Dosen}\n");
  d.Add("gehäuse", "Gehäuse /ɡəhˈɔøzə/ <pl>\nboxes\n");
  d.Add("gehäuse",
        "Gehäuse /ɡəhˈɔøzə/ <neut, n, sg>\n [techn.] case <n>, housing <n>, box <n>\n"
        "      \"Gehäuse für den Außenbereich\"  - outdoor housing\n         Note: of a valve\n");
  d.Add("ventil", "Ventil /vɛntˈiːl/ <neut, n, sg>\n [slang] safety valve of temper\n");
  d.Add("ventil", "Ventil /vɛntˈiːl/ <neut, n, sg>\n1. valve <n>\n2. vent, (air) outlet\n");
  d.Add("drehen", "drehen /dʁˈeːən/ <v, trans>\nturn, rotate; spin\n");
  d.Add("zu lang", "zu lang <adj>\nmuch too long to be of any use here\n");
  return d;
}

// Runs the two steps that turn a dictionary into entries: the index is parsed first, then its
// offsets cut the articles out of the data. The checks are EXPECT because ASSERT cannot be used in
// a function that returns a value; after a failure the caller compares whatever was read.
std::vector<dict::tools::DictdEntry> Read(const Dictionary& d, std::wstring_view direction) {
  std::vector<dict::tools::DictdIndexEntry> index;
  std::vector<dict::tools::DictdEntry> entries;
  std::wstring error;
  EXPECT_TRUE(dict::tools::ParseDictdIndex(d.index, index, error)) << platform::WideToUtf8(error);
  EXPECT_TRUE(dict::tools::ReadDictdEntries(index, d.data, common::Direction::FromCode(direction),
                                       entries, error))
      << platform::WideToUtf8(error);
  return entries;
}

// Puts each entry on one line as head^tag^ with | after every translation, so that a single string
// comparison covers the order of heads and translations as well as their text.
std::wstring Described(const std::vector<dict::tools::DictdEntry>& entries) {
  std::wstring out;
  for (const dict::tools::DictdEntry& e : entries) {
    out += e.head + L"^" + e.tag + L"^";
    for (const std::wstring& t : e.translations) out += t + L"|";
    out += L"\n";
  }
  return out;
}

TEST(DictdKnowledgeBasesTest, ReadsTheHeadsAndTranslationsOfTheDictionary) {
  struct Case {
    const char* what;
    Dictionary dictionary;
    std::wstring direction, expected;
  };
  // Both keys carry the same article, one with the reading and one with the kanji, and each is
  // expected to become a head with the same translations.
  Dictionary japanese;
  japanese.Add("すいしゃ",
               " [ichi1]  水車 /sˈɨ/, すいしゃ /sɯᵝiɕˈa/\n(noun (common) (futsuumeishi))\nwater wheel, water mill\n");
  japanese.Add("水車", " [ichi1]  水車 /sˈɨ/, すいしゃ /sɯᵝiɕˈa/\n(noun (common) (futsuumeishi))\nwater wheel, water mill\n");
  Dictionary englishJapanese;
  englishJapanese.Add("phonetics", "phonetics /fəˈnɛtɪks/ <n>\n音声学\nstudy of speech sounds\n");
  // The key has neither capital nor hyphen. The expected head machine - data follows the spelling
  // inside the article, in lower case and with blanks around the hyphen.
  englishJapanese.Add("machinedata", "Machine-data /məʃˈiːn/\n機械データ\n");
  Dictionary arabic;
  // All translations here start with a capital, which therefore says nothing about proper names,
  // and Lodestone is expected as lodestone.
  arabic.Add("مغناطيس", "مغناطيس /maɣnaːtˤiːs/\n1. Lodestone\n2. Magnet\n");
  arabic.Add("جهاز", "جهاز /ʒihaːz/\n1. Device\n");
  Dictionary arabicArticles;
  arabicArticles.Add("المضخة", "المضخّة /ʔˈalmdˤχχt/\n1. Air-pump\n2. Pump\n");
  // The word with and without the article are both in the dictionary, so صمام must keep stopcock
  // and not take over valve.
  arabicArticles.Add("الصمام", "الصمام /ʔas̪s̪ˈimaːm/\nValve\n");
  arabicArticles.Add("صمام", "صمام /s̪ˈimaːm/\nStopcock\n");
  arabicArticles.Add("الماء الثقيل", "الماء الثقيل\nHeavy water\n");
  arabicArticles.Add("ال", "ال\nThe\n");
  // The expected strings list the dictionary's own heads in index order, then heads made by
  // dropping the Arabic article, then those with the joined and. The last step also covers heads
  // from the one before, which is why ومضخة appears. The German case shows merging: the technical
  // article gives case, housing and box, and the box of the plain article is not repeated.
  const Case cases[] = {
      {"senses of one head in the index's order but the technical one first and the slang one "
       "last, the plural left to the member, side lines and groups dropped, a verb's tag, an "
       "over-long translation left out",
       GermanEnglish(), L"51",
       L"Gehäuse^n^case|housing|box|\nVentil^n^valve|vent|outlet|safety valve of temper|\n"
       L"drehen^v^turn|rotate|spin|\n"},
      {"each index key of an article a head; the reading and the kanji as keys",
       japanese, L"31", L"すいしゃ^n^water wheel|water mill|\n水車^n^water wheel|water mill|\n"},
      {"an English explanation among Japanese translations is none; an English head keeps "
       "its marks and goes to lower case",
       englishJapanese, L"13", L"phonetics^n^音声学|\nmachine - data^n^機械データ|\n"},
      {"English words that the dictionary capitalizes throughout come in lower case", arabic,
       L"Y1", L"مغناطيس^n^lodestone|magnet|\nجهاز^n^device|\nومغناطيس^n^and lodestone|and magnet|\n"
       L"وجهاز^n^and device|\n"},
      {"a noun the dictionary gives with the article also without it, unless the word without "
       "it is a head of its own; phrases and the bare article give no such head; each one-word "
       "head also with the joined \"and\"",
       arabicArticles, L"Y1",
       L"المضخة^n^air-pump|pump|\nالصمام^n^valve|\nصمام^n^stopcock|\nالماء الثقيل^n^heavy water|\n"
       L"ال^n^the|\nمضخة^n^air-pump|pump|\nوالمضخة^n^and air-pump|and pump|\n"
       L"والصمام^n^and valve|\nوصمام^n^and stopcock|\nوال^n^and the|\n"
       L"ومضخة^n^and air-pump|and pump|\n"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Described(Read(c.dictionary, c.direction)), c.expected) << c.what;
}

TEST(DictdKnowledgeBasesTest, TheDataFileIsReadPlainOrCompressed) {
  const Dictionary d = GermanEnglish();
  // Both forms must give the same text; the function is not told which one it gets.
  for (const std::string& bytes : {d.data, Gzip(d.data)}) {
    std::string text;
    std::wstring error;
    ASSERT_TRUE(dict::tools::InflateDictData(bytes, text, error)) << platform::WideToUtf8(error);
    EXPECT_EQ(text, d.data);
  }
  std::vector<dict::tools::DictdIndexEntry> index;
  std::wstring error;
  ASSERT_TRUE(dict::tools::ParseDictdIndex(d.index, index, error));
  // The info text is found through the index, as the article of the key 00-database-info.
  EXPECT_EQ(dict::tools::DictdInfo(index, d.data), "German - English dictionary\nAvailability: GPL\n");
}

TEST(DictdKnowledgeBasesTest, BrokenFilesAreRefusedWithTheirPlace) {
  std::vector<dict::tools::DictdIndexEntry> index;
  std::wstring error;
  struct IndexCase {
    std::string index;
    std::wstring error;
  };
  // Lines are counted from 1. The first case lacks the length field in its second line, the second
  // has a character that is no base-64 digit, and the third a head that is not valid UTF-8.
  const IndexCase indexCases[] = {
      {"gehäuse\tB\tC\nventil\tB\n", L"index line 2: expected head, offset and length"},
      {"gehäuse\tB!\tC\n", L"index line 1: expected head, offset and length"},
      {"\xB0\xFC\tB\tC\n", L"index line 1: expected head, offset and length"},
  };
  for (const IndexCase& c : indexCases) {
    EXPECT_FALSE(dict::tools::ParseDictdIndex(c.index, index, error)) << c.index;
    EXPECT_EQ(error, c.error) << c.index;
  }
  // Parsing checks only the form of a line, so this index passes. ZZ is 25 * 64 + 25 = 1625 bytes
  // from offset 1, far beyond the six bytes of data, and that shows only when the articles are
  // read.
  ASSERT_TRUE(dict::tools::ParseDictdIndex("a\tA\tC\nb\tB\tZZ\n", index, error));
  std::vector<dict::tools::DictdEntry> entries;
  EXPECT_FALSE(dict::tools::ReadDictdEntries(index, "abcdef", kGermanToEnglish, entries, error));
  EXPECT_EQ(error, L"index line 2: the article lies outside the data file");
  std::string text;
  std::string cut = Gzip(GermanEnglish().data);
  // Half of the stream still begins with a valid gzip header, so the error has to come from the
  // missing end.
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(dict::tools::InflateDictData(cut, text, error));
  EXPECT_EQ(error, L"the data file is not a whole gzip stream");
  std::vector<dict::tools::Sense> senses;
  // The line has three fields where four are needed; the tag is missing.
  EXPECT_FALSE(dict::tools::ParseSenseList("51^Gehäuse^housing\n", senses, error));
  EXPECT_EQ(error, L"sense list line 1: expected direction^heads^translations^tag of a direction "
                   L"with a dictionary");
  EXPECT_FALSE(dict::tools::ParseSenseList("# Korean\n41^집^house^n\n", senses, error));
  EXPECT_EQ(error.substr(0, 17), L"sense list line 2");
}

TEST(DictdKnowledgeBasesTest, SensesComeFirstAndTemplatesGoToTheUpdates) {
  std::vector<dict::tools::Sense> senses;
  std::wstring error;
  // The list mixes directions: the line for 15 must leave no trace in the data built for 51.
  ASSERT_TRUE(dict::tools::ParseSenseList(
      "# German\n51^Gehäuse^housing|casing^n\n51^wobei^wherein^Phr\n"
      "51^nach Anspruch {\\digit1/}^according to claim {\\digit1/}^Phr\n15^housing^Gehäuse^n\n",
      senses, error))
      << platform::WideToUtf8(error);
  const dict::tools::DirectionData data =
      dict::tools::BuildDirectionData(kGermanToEnglish, Read(GermanEnglish(), L"51"), senses);
  // The listed senses lead and the dictionary's follow without repeats: housing|casing and
  // case|housing|box give housing|casing|case|box. A head that only the list has, such as wobei,
  // comes after the dictionary's heads.
  EXPECT_EQ(data.base, (std::vector<std::wstring>{
                           L"Gehäuse^housing|casing|case|box^|^n^|",
                           L"Ventil^valve|vent|outlet|safety valve of temper^|^n^|",
                           L"drehen^turn|rotate|spin^|^v^|", L"wobei^wherein^|^Phr^|"}));
  // A head with a placeholder is a template and goes here instead of to the base entries.
  EXPECT_EQ(data.updates, (std::vector<std::wstring>{
                              L"nach Anspruch {\\digit1/}^according to claim {\\digit1/}^|^Phr^|"}));
  EXPECT_EQ(dict::tools::OwnKnowledgeBaseName(kGermanToEnglish), L"德英专利智能知识库");
  EXPECT_EQ(dict::tools::OwnKnowledgeBaseName({common::Lang::English, common::Lang::Arabic}),
            L"英阿专利智能知识库");
}

// Writes a whole knowledge base into the test's folder and looks words up through the member that
// opens it, so writer and reader are checked against each other.
class DictdKnowledgeBaseFilesTest : public doc_test::DocTest {
 protected:
  // The three files hold nothing but the UTF-16LE byte-order mark: they exist, but are empty.
  DictdKnowledgeBaseFilesTest() {
    for (const wchar_t* name : {L"KXtrans.APS", L"KX-ChnAOI.sao", L"KX-EngAOI.sao"})
      WriteBytes(name, "\xFF\xFE");
  }
  // The dictionary is the same on every call and only the senses differ. A second call writes to
  // the same place, which is what a rebuild does. A failed ASSERT leaves only this function, not
  // the test that called it.
  void Make(const std::vector<dict::tools::Sense>& senses) {
    dict::tools::DictdSource source;
    ASSERT_TRUE(dict::tools::DictdSourceOf(kGermanToEnglish, source));
    std::wstring error;
    ASSERT_TRUE(dict::tools::WriteDirectionKnowledgeBase(
        folder_.Wide(),
        dict::tools::BuildDirectionData(kGermanToEnglish, Read(GermanEnglish(), L"51"), senses),
        source, "Availability: GPL\n", error))
        << platform::WideToUtf8(error);
  }
  // The path has no extension; callers add .idx for the index or .Usr for the user file.
  static std::wstring Base() { return L"KnowledgeLibs/德英专利智能知识库/德英专利智能知识库"; }
  std::wstring Lookup(const std::wstring& word) {
    return kbmake_test::LookupIn(Path(Base() + L".idx"), L"51", word);
  }
};

TEST_F(DictdKnowledgeBaseFilesTest, TheMemberReadsTheKnowledgeBasesOwnList) {
  Make({});
  const std::wstring index = Path(Base() + L".idx");
  // The index file is read as a profile, with its settings in the section KX-Lib.
  EXPECT_EQ(platform::ReadProfileString(L"KX-Lib", L"Direction", L"", 50, index), L"51");
  EXPECT_EQ(platform::ReadProfileString(L"KX-Lib", L"LibName", L"", 500, index), L"德英专利智能知识库");
  EXPECT_NE(platform::ReadProfileString(L"KX-Lib", L"Comment", L"", 500, index).find(L"FreeDict deu-eng"),
            std::wstring::npos);
  // The note must hold both the licence name that goes with the source and the info text that Make
  // passes in.
  const std::string note = ReadBytes(L"KnowledgeLibs/德英专利智能知识库/FreeDict.txt");
  EXPECT_NE(note.find("GPL-3.0+"), std::string::npos);
  EXPECT_NE(note.find("Availability: GPL"), std::string::npos);
  // Without a sense list the translations keep the order of the dictionary reader, with the
  // technical sense first.
  EXPECT_EQ(Lookup(L"Gehäuse"), L"Gehäuse^case|housing|box^|^n^|");
  EXPECT_EQ(Lookup(L"drehen"), L"drehen^turn|rotate|spin^|^v^|");
}

// A user's entry in the knowledge base's user file stays, and still wins, when the knowledge
// base is made again with other senses.
TEST_F(DictdKnowledgeBaseFilesTest, AUserEntrySurvivesARebuild) {
  Make({});
  {
    // The holder lives in a block of its own, so the member is closed before the user file is read
    // and the knowledge base is written again.
    dict::CDict holder;
    ASSERT_TRUE(holder.Open(Path(Base() + L".idx"), common::Direction::FromCode(L"51")));
    // The entry is stored and saved through DictBase, so the member has to be cast to it first.
    auto* member = dynamic_cast<dict::DictBase*>(holder.member.get());
    ASSERT_NE(member, nullptr);
    std::wstring value = L"enclosure^|^n^|";
    ASSERT_TRUE(member->StoreUserEntry(L"Gehäuse", value, 1));
    member->SaveUserFile();
  }
  const std::string userFile = ReadBytes(Base() + L".Usr");
  // Makes sure that the entry really reached the file; otherwise the comparison after the rebuild
  // could pass on a file without it.
  ASSERT_NE(userFile.find(platform::WideToUtf16LE(L"Gehäuse")), std::string::npos);
  std::vector<dict::tools::Sense> senses;
  std::wstring error;
  ASSERT_TRUE(dict::tools::ParseSenseList("51^Gehäuse^housing^n\n", senses, error));
  Make(senses);
  // The rebuild must leave the user file unchanged byte for byte.
  EXPECT_EQ(ReadBytes(Base() + L".Usr"), userFile);
  // Skips the 8 characters of Gehäuse^, then takes the text up to the next ^ and of that the part
  // before the first |. Only the leading translation is compared, so others may follow it.
  EXPECT_EQ(common::FirstToken(common::FirstToken(Lookup(L"Gehäuse").substr(8), L'^'), L'|'),
            L"enclosure");
}

}  // namespace
