// The desktop's language reaches the toolkit's texts while numbers, settings files, RTF and
// letter case read and write as they do in the "C" locale.
#include <gtest/gtest.h>

#include <wx/stockitem.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/GuiTestSupport.h"
#include "app/ui/DesktopLanguage.h"
#include "platform/CharCase.h"
#include "platform/Profile.h"
#include "platform/Utf.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

namespace fs = std::filesystem;

// One computation with a name for failure messages. The result is text so that unlike computations
// can be run twice and compared in the same way.
struct Outcome {
  const char* name;
  std::function<std::string()> run;
};

// What the program computes from text and numbers; each gives its result as text.
std::vector<Outcome> Outcomes(const fs::path& folder) {
  // Captured by copy below, because the returned functions run after this local is gone.
  const std::wstring ini = platform::Utf8ToWide((folder / "settings.ini").string());
  return {
      {"strtod of 1.5", [] { return std::to_string(std::strtod("1.5", nullptr) == 1.5); }},
      {"printf of a fraction",
       [] {
         char text[32];
         // The decimal sign of printf comes from LC_NUMERIC: a German locale there would give
         // "2,250 0,5".
         std::snprintf(text, sizeof text, "%.3f %g", 2.25, 0.5);
         return std::string(text);
       }},
      {"to_string of a price", [] { return std::to_string(0.5); }},
      {"settings file written and read back",
       [ini] {
         // Written as TYPE and F2Api but read back as type and f2api, so the lookup's handling of
         // letter case is part of the result.
         platform::WriteProfileString(L"CLOUDS", L"Price", L"0.75", ini);
         platform::WriteProfileString(L"TYPE", L"F2Api", L"HSDS", ini);
         return platform::WideToUtf8(platform::ReadProfileString(L"CLOUDS", L"Price", L"", 64, ini) +
                                     L"|" +
                                     platform::ReadProfileString(L"type", L"f2api", L"", 64, ini) +
                                     L"|" + std::to_wstring(platform::ProfileLeadingInt(L"-12,5")));
       }},
      {"RTF read and written",
       [] {
         const rt::Document doc = rt::ReadRtfDocument(
             "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\fs21\\sl-276\\slmult0 "
             "Gr\\'f6\\'dfe 1.5 \\u20013?\\par}");
         // Both the text read and the RTF written go into the result, so a change on either side
         // shows.
         return platform::WideToUtf8(std::wstring(doc.Text())) + "\n" + rt::WriteRtf(doc);
       }},
      {"letter case",
       [] {
         std::wstring text;
         for (wchar_t c : std::wstring(L"iIäÄßéÉ中")) {
           text += platform::UpperChar(c);
           text += platform::LowerChar(c);
         }
         return platform::WideToUtf8(text);
       }},
  };
}

// The locale folder the build generated, for machines that do not have the locale installed.
void OfferBuiltLocales() {
  const fs::path built = fs::path(VELUMIR_BUILD_DIR) / "tests/app/gui/locales";
  // glibc looks for locales in LOCPATH, so it has to be set before setlocale is first tried.
  // Without the built folder the environment stays as it is.
  if (fs::is_directory(built)) setenv("LOCPATH", built.c_str(), 1);
}

class DesktopLanguageTest : public testing::TestWithParam<const char*> {};

TEST_P(DesktopLanguageTest, ToolkitTextsFollowTheDesktopAndParsingStaysLocaleFree) {
  VELUMIR_REQUIRE_DISPLAY();
  const std::string locale = GetParam();
  OfferBuiltLocales();
  // A null result means the locale cannot be loaded. Success has already switched the process
  // over, hence the return to "C" below before the reference results are taken.
  if (!std::setlocale(LC_ALL, locale.c_str()))
    GTEST_SKIP() << "the locale " << locale << " is not on this machine (locales package, localedef)";
  std::setlocale(LC_ALL, "C");

  const fs::path folder = fs::path(testing::TempDir()) / ("desktop-language-" + locale);
  // Starts from an empty folder, so a settings file left by an earlier run cannot affect the
  // results.
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::vector<std::string> before;
  for (const Outcome& outcome : Outcomes(folder)) before.push_back(outcome.run());

  // LC_ALL overrides the other locale variables, and it must be set before the call that reads the
  // desktop's language.
  setenv("LC_ALL", locale.c_str(), 1);
  app::ui::UseDesktopLanguage();
  // Given a null pointer, setlocale only reports the current locale and changes nothing.
  EXPECT_EQ(std::string(std::setlocale(LC_MESSAGES, nullptr)), locale);
  for (int category : {LC_CTYPE, LC_NUMERIC, LC_COLLATE, LC_TIME, LC_MONETARY})
    EXPECT_STREQ(std::setlocale(category, nullptr), "C") << "category " << category;

  // Cleared again, or the second round could read values that the first one wrote.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::vector<Outcome> outcomes = Outcomes(folder);
  for (std::size_t i = 0; i < outcomes.size(); ++i)
    EXPECT_EQ(outcomes[i].run(), before[i]) << outcomes[i].name << " under " << locale;
  // Fixed values for the first two entries of Outcomes, in its order: they catch a reference round
  // that was itself wrong. A true comparison prints as "1".
  EXPECT_EQ(before[0], "1");
  EXPECT_EQ(before[1], "2.250 0.5");

  // The toolkit's stock labels, where wxWidgets' translations are installed (wx3.2-i18n).
  const std::string expected = locale.rfind("zh_CN", 0) == 0 ? "取消(&C)" : "Ab&brechen";
  const auto catalog = [](const std::string& language) {
    return "/usr/share/locale/" + language + "/LC_MESSAGES/wxstd-3.2.mo";
  };
  // Looks for the full name first and then the bare language, such as "de_DE" and then "de".
  if (!fs::exists(catalog(locale.substr(0, 5))) && !fs::exists(catalog(locale.substr(0, 2)))) {
    std::printf("skipped the stock labels: %s is not installed (wx3.2-i18n)\n",
                catalog(locale.substr(0, 2)).c_str());
    // Returns instead of skipping, so that the checks already made still count as a test that ran.
    return;
  }
  EXPECT_EQ(std::string(wxGetStockLabel(wxID_CANCEL).utf8_str()), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, DesktopLanguageTest,
                         testing::Values("zh_CN.UTF-8", "de_DE.UTF-8"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Test names may not contain the dots and hyphens of a locale name, so
                           // only "zh" or "de" is used. A second locale of the same language would
                           // clash.
                           return std::string(info.param).substr(0, 2);
                         });

}  // namespace
