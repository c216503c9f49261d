// A document for the document benchmarks: a scratch program folder with a small English
// dictionary, a knowledge base created through the document whose library holds generated
// patent-length pairs (each source analysed as the document analyses it), and a bilingual
// working file of generated sentences: a fifth stored sentences, two fifths stored sentences
// with some words changed, the rest new. Panes, editor and engines are the tests' fakes.
#pragma once
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/MainFrameServices.h"
#include "bench/memory/PatentText.h"
#include "common/AppSettings.h"
#include "common/Direction.h"
#include "common/Globals.h"
#include "dict/BaseListFormat.h"
#include "document/DocGlobals.h"
#include "document/LibDialogs.h"
#include "document/VelumirDoc.h"
#include "fakes/FakeDocumentClient.h"
#include "fakes/FakeEditor.h"
#include "fakes/FakeServices.h"
#include "memory/MemoryState.h"
#include "memory/TransLocal.h"
#include "platform/File.h"
#include "platform/RecordingUi.h"
#include "platform/Utf.h"
#include "richtext/Protection.h"

namespace bench_document {

enum class Kind { Exact, Fuzzy, New };

class BenchDocument {
 public:
  BenchDocument(int records, int sentences) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velumir-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
    common::SetProgramFolder(platform::Utf8ToWide(folder_.string()));
    common::SetDirection(common::Direction::FromCode(L"12"));
    common::TheSettings().workMode = common::WorkMode::Rtf;
    common::TheSettings().ribbonStyle = L"0";
    common::TheSettings().localTmFirst.Set(true);
    common::TheSettings().tmPlus.Set(true);
    WriteDictionary();
    previousClient_ = doc::SetDocumentClient(&client_);

    doc::DocumentLinks links;
    links.curSent = &curSent;
    links.targets = &targets;
    links.cloud = &cloud;
    links.matchPopup = &popup;
    links.qc = &qc;
    doc = std::make_unique<doc::CVelumirDoc>(links);
    doc->SetWorkViews(nullptr, nullptr);
    client_.libNew = [](doc::LibNewPresenter&) { return true; };
    doc->Bases().Create(common::Direction::FromCode(L"12"), true);
    client_.libNew = nullptr;
    common::TheSettings().matchRate.SetThreshold(0.7f);
    FillLibrary(records);
    WriteDocument(sentences);
  }
  ~BenchDocument() {
    doc.reset();
    doc::SetDocumentClient(previousClient_);
    doc::ResetDocumentGlobals();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  std::wstring Path(const std::wstring& name) const {
    return platform::Utf8ToWide((folder_ / platform::WideToUtf8(name)).string());
  }

  platform::ScopedRecordingUi ui;
  fakes::FakeCurSent curSent;
  fakes::FakeTargets targets;
  fakes::FakeCloudServices cloud;
  fakes::FakeMatchPopup popup;
  fakes::FakeQualityControl qc;
  std::unique_ptr<doc::CVelumirDoc> doc;
  std::vector<Kind> kinds;  // of the document's sentences, in order

 private:
  void WriteDictionary() {
    std::string bytes;
    std::wstring error;
    dict::PackBaseList({L"device^设备^|^n^|", L"housing^外壳^|^n^|", L"layer^层^|^n^|"}, bytes,
                       &error);
    platform::WriteFileAtomic(Path(L"engkx.bnd"), bytes);
    for (const wchar_t* name : {L"KXtrans.APS", L"KX-ChnAOI.sao", L"KX-EngAOI.sao"})
      platform::WriteFileAtomic(Path(name), "\xFF\xFE");
  }
  // A sentence of about 180 characters: the units' words and a full stop.
  std::wstring Sentence(const std::vector<std::wstring>& units) const {
    std::wstring text;
    for (const std::wstring& unit : units) text += (text.empty() ? L"" : L" ") + unit;
    return text + L'.';
  }
  void FillLibrary(int records) {
    memory::SentLib& library = *doc->Knowledge().Library;
    library.Records.reserve(static_cast<std::size_t>(records) + 4000);
    for (int i = 0; i < records; ++i) {
      std::vector<std::wstring> units = text_.Units();
      const std::wstring source = Sentence(units);
      doc->NormalizePhrase(source);
      library.AddPairRecord(0.0f, text_.Target(units));
      if (i % 25 == 0) stored_.push_back(std::move(units));
    }
    // As opening the knowledge base or importing into it would: the records' word lists and
    // forms that the matching reads.
    library.PrepareRecordWords();
  }
  void WriteDocument(int sentences) {
    std::mt19937 rng(4711);
    std::wstring text;
    for (int s = 0; s < sentences; ++s) {
      // Without stored sentences every sentence is new.
      const int pick = stored_.empty() ? 4 : static_cast<int>(rng() % 5);
      std::vector<std::wstring> units;
      if (pick == 0) {
        kinds.push_back(Kind::Exact);
        units = stored_[rng() % stored_.size()];
      } else if (pick <= 2) {
        kinds.push_back(Kind::Fuzzy);
        units = stored_[rng() % stored_.size()];
        const std::size_t changes = std::max<std::size_t>(1, units.size() / 8);
        for (std::size_t c = 0; c < changes; ++c)
          units[rng() % units.size()] = text_.Word(text_.RandomRank());
      } else {
        kinds.push_back(Kind::New);
        units = text_.Units();
      }
      text += Sentence(units);
      text += (s % 8 == 7) ? L"\n" : L" ";
    }
    rt::ProtectMarkupOff unprotected;
    doc->Text().SetText(text);
    doc->SetPathName(Path(L"bench_Bil.rtf"), false);
    doc->SetCurrentFilePath(Path(L"bench_Bil.rtf"));
    doc->Text().SetSel(0, 0);
  }

  std::filesystem::path folder_;
  app::NullMainFrame frame_;
  fakes::FrameClient client_{frame_};
  doc::IDocumentClient* previousClient_ = nullptr;
  bench_memory::PatentText text_;
  std::vector<std::vector<std::wstring>> stored_;
};

inline double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

}  // namespace bench_document
