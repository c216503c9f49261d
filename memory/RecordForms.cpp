/*
 * Turns knowledge-base records into forms of integer word ids and keeps, for each id, the
 * ascending list of records that hold it. Update sizes the form table to the record list and must
 * run before Get or Cover; Get makes a form on first use, while Cover first extends the lists and
 * then makes the forms still missing. Both ways intern lowered words in one vocabulary, so an id
 * means the same word in a form, a list or a lookup. Plain sources are read from their UTF-8
 * bytes, the rest are widened and split by SentLib, using buffers shared between calls.
 */
#include "memory/RecordForms.h"

#include <algorithm>
#include <limits>

#include "common/Convert.h"
#include "memory/RecordList.h"
#include "memory/SentLib.h"
#include "platform/Utf.h"
#include "memory/TextBasics.h"

namespace memory {
namespace {


// Only A to Z change: "É" and "é" remain different words with different ids.
void Lower(std::wstring_view text, std::wstring& out) {
  out.assign(text);
  for (wchar_t& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
}


}  // namespace

// Ids index the vocabulary's words, the lists and the bits, and the byte cache stores them too, so
// all of these must go together. The revision and the split rule stay as they are; Update sets
// them after calling this.
void RecordForms::Clear() {
  forms_.clear();
  ids_.clear();
  vocabulary_.Clear();
  lists_.clear();
  bits_.clear();
  byteIds_.clear();
  covered_ = 0;
  formed_ = 0;
}

void RecordForms::Update(const RecordList& records, bool spaced) {
  if (records.Revision() != revision_ || forms_.size() > records.size()) {
    Clear();
    revision_ = records.Revision();
    spaced_ = spaced;
  } else if (spaced != spaced_) {
    // The other split rule makes other forms; the records that hold each word are the same, so
    // the lists made when the library opened stay (and the ids they hold with them).
    std::fill(forms_.begin(), forms_.end(), Form{});
    // The forms hold offsets into ids_, so it may be emptied only because every form was reset
    // just before. The vocabulary stays, as the lists are indexed by its ids.
    ids_.clear();
    formed_ = 0;
    spaced_ = spaced;
  }
  // Forms already made survive growth and new records get unmade ones. Growth may move the table,
  // so a pointer from Get must not be kept across Update.
  forms_.resize(records.size());
}

const RecordForms::Form* RecordForms::Get(long long i, const RecordList& records) {
  if (i < 0 || static_cast<unsigned long long>(i) >= forms_.size()) return nullptr;
  Form& form = forms_[static_cast<std::size_t>(i)];
  // Making a form appends to ids_, which may reallocate: spans taken earlier from Words, Units or
  // Pieces can dangle after a Get that makes another form.
  if (!form.made) {
    records.Wide(static_cast<std::size_t>(i), record_);
    form = Make(record_);
    form.made = true;
  }
  return &form;
}

std::uint32_t RecordForms::Vocabulary::HashOf(std::wstring_view word) {
  std::uint64_t h = 1469598103934665603ull;
  for (wchar_t c : word) h = (h ^ static_cast<std::uint32_t>(c)) * 1099511628211ull;
  // Folds the upper half into the lower, since the slot index uses only the low bits.
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Linear probing: returns the word's slot, or the free one where it belongs. The mask needs a
// power-of-two table, and the loop ends only because a slot is free; Intern ensures both by
// growing first.
std::size_t RecordForms::Vocabulary::SlotOf(std::wstring_view word, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].id != kUnknown &&
         (slots_[at].hash != hash || words_[static_cast<std::size_t>(slots_[at].id)] != word))
    at = (at + 1) & mask;
  return at;
}

std::int32_t RecordForms::Vocabulary::Intern(std::wstring_view word) {
  // Keeps at least half of the slots free, and also makes the first table. With 512 words in 1024
  // slots, 2 * 513 is over 1024, so the next call grows the table, even for a known word. It must
  // come before the slot reference is taken, which growth would invalidate.
  if (2 * (words_.size() + 1) > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(word);
  Slot& slot = slots_[SlotOf(word, hash)];
  if (slot.id != kUnknown) return slot.id;
  // The id is the index the word gets in words_ on the next line, so the two steps belong
  // together.
  slot = {hash, static_cast<std::int32_t>(words_.size())};
  words_.emplace_back(word);
  return slot.id;
}

void RecordForms::Vocabulary::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(1024, old.size() * 2), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.id == kUnknown) continue;
    // The stored words are distinct, so the kept hash is enough to find a free slot and no word is
    // compared. Ids do not change.
    std::size_t at = slot.hash & mask;
    while (slots_[at].id != kUnknown) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

void RecordForms::Vocabulary::Clear() {
  slots_.clear();
  words_.clear();
}

std::size_t RecordForms::Vocabulary::Bytes() const {
  std::size_t bytes = slots_.capacity() * sizeof(Slot);
  for (const std::wstring& word : words_) bytes += sizeof(word) + word.capacity() * sizeof(wchar_t);
  return bytes;
}

// Returns the offset of the first id added. Only the first count texts are read, as the buffer may
// hold more than the current record's pieces.
std::uint32_t RecordForms::AddIds(const std::vector<std::wstring>& texts, std::size_t count) {
  const auto at = static_cast<std::uint32_t>(ids_.size());
  for (std::size_t k = 0; k < count; ++k) {
    Lower(texts[k], lowered_);
    ids_.push_back(vocabulary_.Intern(lowered_));
  }
  return at;
}

bool RecordForms::FillHeader(std::wstring_view header, std::wstring_view target, Form& f) {
  // Set before anything can fail, so a record whose field does not fit still counts as a candidate
  // and is read in full.
  f.candidate = true;
  f.blankTarget = IsBlankTarget(target);
  // The length filter reads the header's first field and its joiners before a "^".
  const std::wstring_view field = header.substr(0, header.find(L'|'));
  const std::wstring_view beforeCaret = header.substr(0, header.find(L'^'));
  int joins = 0;
  // Counting stops at 50, which keeps the number within its 8-bit field.
  for (std::size_t k = beforeCaret.size(); k > 0 && joins < 50; --k)
    if (beforeCaret[k - 1] == kJoiner) ++joins;
  f.headerJoins = static_cast<std::uint8_t>(joins);
  std::wstring wordsText, unitsText, count;
  SentLib::GetRecordCounts(header, wordsText, unitsText);
  f.headerWords = common::StringToInt(wordsText);
  f.headerUnits = common::StringToInt(unitsText);
  f.recordUnits = SentLib::GetRecordUnitCount(header, count);
  // A record whose field does not fit is read as before.
  if (field.size() > std::size(f.field)) return false;
  std::copy(field.begin(), field.end(), f.field);
  f.fieldLength = static_cast<std::uint8_t>(field.size());
  return true;
}

// Makes the form from the widened record. Without "| " it returns an empty form that is no
// candidate; Get still marks it made, so the record is not tried again.
RecordForms::Form RecordForms::Make(const std::wstring& record) {
  Form f;
  const std::size_t bar = record.find(L"| ");
  if (bar == npos) return f;
  const SentLib::RecordFields fields = SentLib::GetRecordFields(record);
  const bool fits = FillHeader(fields.header, fields.target, f);

  SentLib::SplitWordsAndUnits(fields.source, words_, units_, 0);
  const std::size_t pieces = SentLib::FillSourceWords(fields.source, pieces_, 0);
  constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
  // A record too long for the form is read as before.
  if (!fits || words_.size() > kMost || units_.size() > kMost || pieces > kMost) {
    // The counts are 16 bits wide, so more than 65535 entries cannot be held. Since exact stays
    // false, the form does not stand for the record.
    f.fieldLength = 0;
    return f;
  }

  f.words = AddIds(words_, words_.size());
  f.wordCount = static_cast<std::uint16_t>(words_.size());
  // Equal lists share one run of ids instead of storing it twice; the pieces below do the same.
  f.units = units_ == words_ ? f.words : AddIds(units_, units_.size());
  f.unitCount = static_cast<std::uint16_t>(units_.size());
  const bool piecesAreWords =
      pieces == words_.size() && std::equal(words_.begin(), words_.end(), pieces_.begin());
  f.pieces = piecesAreWords ? f.words : AddIds(pieces_, pieces);
  f.pieceCount = static_cast<std::uint16_t>(pieces);
  for (std::size_t k = 0; k < pieces; ++k) {
    const std::wstring& piece = pieces_[k];
    f.piecesHaveCaret |= piece.find(L'^') != npos;
    f.piecesLong |= piece.size() > 1;
    f.piecesBlankOrDash |= piece.find_first_of(L" -") != npos;
  }
  f.exact = true;
  return f;
}

namespace {

// Whether the words of a source are its blank-separated tokens on every reading of the
// matchers (words, units and pieces alike): one blank between tokens, none at the ends, no
// joiner, no other white space.
bool SplitsAtBlanksOnly(std::string_view source) {
  if (source.empty() || source.front() == ' ' || source.back() == ' ') return false;
  char before = 0;
  for (const char c : source) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 0x20 include the U+0007 joiner, tabs and line ends.
    if (b < 0x20 || (c == ' ' && before == ' ')) return false;
    before = c;
  }
  // White space beyond ASCII: U+1680, U+2000 to U+205F and U+3000 in UTF-8.
  for (const std::string_view lead : {"\xE1\x9A\x80", "\xE2\x80", "\xE2\x81", "\xE3\x80\x80"})
    if (source.find(lead) != std::string_view::npos) return false;
  // The prefixes refuse more than white space: U+2019, for example, also starts with E2 80. Such a
  // source only takes the slower way through Make.
  return true;
}

}  // namespace

bool RecordForms::MakeFromBytes(std::string_view header, std::string_view source,
                                std::string_view target, const std::vector<std::int32_t>& ids,
                                Form& f) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint16_t>::max();
  if (ids.size() > kMost || source.starts_with("{0>") || !SplitsAtBlanksOnly(source)) return false;
  Form made;
  platform::Utf8ToWide(header, record_);
  std::wstring wideTarget;
  if (target.size() <= 1) platform::Utf8ToWide(target, wideTarget);
  else wideTarget = L"..";  // longer than one blank: not blank
  if (!FillHeader(record_, wideTarget, made)) return false;
  // Each token is a word, a unit and a piece at once here, so one run of ids serves all three.
  made.words = made.units = made.pieces = static_cast<std::uint32_t>(ids_.size());
  ids_.insert(ids_.end(), ids.begin(), ids.end());
  made.wordCount = made.unitCount = made.pieceCount = static_cast<std::uint16_t>(ids.size());
  std::size_t points = 0;
  for (const char c : source) {
    if (c == ' ') {
      points = 0;
      continue;
    }
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes. In "a bc" the count
    // restarts at the blank and reaches 2 at "c", which makes the pieces long; a lone "é" of two
    // bytes counts as 1.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++points > 1) made.piecesLong = true;
    made.piecesHaveCaret |= c == '^';
    made.piecesBlankOrDash |= c == '-';
  }
  made.exact = true;
  made.made = true;
  // Assigned only at the end, so that a refusal leaves f untouched for Make.
  f = made;
  return true;
}

std::int32_t RecordForms::IdOf(std::wstring_view text) {
  Lower(text, lowered_);
  return vocabulary_.Intern(lowered_);
}

void RecordForms::IdsOf(const std::vector<std::wstring>& texts,
                        std::vector<std::int32_t>& out) {
  for (const std::wstring& text : texts) out.push_back(IdOf(text));
}

void RecordForms::AddToLists(std::uint32_t record, std::wstring_view source) {
  // The words of the source and its multiword units (their joiners read as blanks), each id
  // once per record.
  recordIds_.clear();
  auto add = [&](std::wstring_view text) {
    if (text.empty()) return;
    Lower(text, lowered_);
    recordIds_.push_back(vocabulary_.Intern(lowered_));
  };
  auto eachPart = [](std::wstring_view text, wchar_t separator, auto fn) {
    while (true) {
      const std::size_t at = text.find(separator);
      fn(text.substr(0, at));
      if (at == npos) return;
      text.remove_prefix(at + 1);
    }
  };
  // A token "a", U+0007, "b" puts the record in the lists of "a b", "a" and "b". Empty parts from
  // repeated blanks are skipped by add.
  eachPart(source, L' ', [&](std::wstring_view token) {
    if (token.find(kJoiner) == npos) return add(token);
    std::wstring unit(token);
    std::replace(unit.begin(), unit.end(), kJoiner, L' ');
    add(unit);
    eachPart(token, kJoiner, add);
  });
  AddIdsToLists(record);
}

std::int32_t RecordForms::IdOfBytes(std::string_view word) {
  // Caches ids by the stored spelling, so a repeated word is neither widened nor lowered again.
  // "The" and "the" are two entries with the same id.
  const auto known = byteIds_.find(word);
  if (known != byteIds_.end()) return known->second;
  const std::int32_t id = IdOf(platform::Utf8ToWide(word));
  byteIds_.emplace(std::string(word), id);
  return id;
}

void RecordForms::AddIdsToLists(std::uint32_t record) {
  // Sorting and removing duplicates destroys the source order of recordIds_, so a form that needs
  // that order must be made before this call.
  std::sort(recordIds_.begin(), recordIds_.end());
  recordIds_.erase(std::unique(recordIds_.begin(), recordIds_.end()), recordIds_.end());
  for (const std::int32_t id : recordIds_) {
    const auto at = static_cast<std::size_t>(id);
    if (at >= lists_.size()) lists_.resize(at + 1);
    // Records must arrive in ascending order, each once: Holds searches these lists by bisection.
    lists_[at].push_back(record);
    if (at < bits_.size() && !bits_[at].empty()) {
      std::vector<std::uint64_t>& bits = bits_[at];
      // Record 130 is bit 2 of word 2, so the bits must have at least 3 words.
      if (record / 64 >= bits.size()) bits.resize(record / 64 + 1, 0);
      bits[record / 64] |= std::uint64_t{1} << (record % 64);
    }
  }
}

void RecordForms::Cover(const RecordList& records) {
  // Goes first because it makes most plain forms cheaply from bytes; the loop below then makes
  // only those left.
  CoverLists(records);
  // The forms too, so that no lookup waits for the forms of its candidates.
  for (; formed_ < forms_.size(); ++formed_) Get(static_cast<long long>(formed_), records);
}

void RecordForms::CoverLists(const RecordList& records) {
  if (covered_ >= forms_.size()) return;
  for (std::size_t i = covered_; i < forms_.size(); ++i) {
    // Most sources are read from their stored bytes: words without joiners are looked up by
    // their bytes; the rest is widened as the matchers read it.
    std::string_view bytes = records.Utf8(i);
    const std::size_t bar = bytes.find("| ");
    if (bar == std::string_view::npos) continue;
    const std::string_view header = bytes.substr(0, bar);
    // Skips the whole run of bars and blanks after the header; when nothing else follows, the
    // source is empty.
    bytes.remove_prefix(std::min(bytes.find_first_not_of("| ", bar), bytes.size()));
    std::size_t end = bytes.find("|^|"), separator = 3;
    if (end == std::string_view::npos) {
      end = bytes.find('^');
      separator = 1;
    }
    const std::string_view source = bytes.substr(0, end);
    // Without a separator, or with a joiner in the source, the record is widened. Its form is not
    // made here but by Cover's loop or a later Get.
    if (end == std::string_view::npos || source.find('\x07') != std::string_view::npos) {
      records.Wide(i, record_);
      AddToLists(static_cast<std::uint32_t>(i), SentLib::GetRecordFields(record_).source);
      continue;
    }
    recordIds_.clear();
    for (std::string_view rest = source; !rest.empty();) {
      const std::size_t blank = rest.find(' ');
      const std::string_view word = rest.substr(0, blank);
      if (!word.empty()) recordIds_.push_back(IdOfBytes(word));
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
    // The form from the same words, where they are what the matchers read of the record.
    if (!forms_[i].made)
      MakeFromBytes(header, source, bytes.substr(end + separator), recordIds_, forms_[i]);
    AddIdsToLists(static_cast<std::uint32_t>(i));
  }
  covered_ = forms_.size();
  // A list that has become common gets its bits; those that have them were kept up above.
  const std::size_t words = (covered_ + 63) / 64;
  bits_.resize(lists_.size());
  for (std::size_t id = 0; id < lists_.size(); ++id) {
    std::vector<std::uint64_t>& bits = bits_[id];
    // With 3200 records a list of 100 gets bits and one of 99 does not. At that limit the bits
    // take 400 bytes, as much as the list's 100 four-byte numbers. Bits once made are kept, even
    // if the word's share falls later.
    if (!bits.empty() || lists_[id].size() * kDense < covered_) continue;
    bits.assign(words, 0);
    for (const std::uint32_t r : lists_[id]) bits[r / 64] |= std::uint64_t{1} << (r % 64);
  }
}

std::span<const std::uint32_t> RecordForms::RecordsWith(std::int32_t id) const {
  // An id interned after the last Cover may lie past the lists; it yields no records.
  if (id < 0 || static_cast<std::size_t>(id) >= lists_.size()) return {};
  return lists_[static_cast<std::size_t>(id)];
}

bool RecordForms::Holds(std::int32_t id, std::uint32_t record) const {
  if (id < 0 || static_cast<std::size_t>(id) >= lists_.size()) return false;
  // Indexing is in range because CoverLists ends with as many bit vectors as lists.
  const std::vector<std::uint64_t>& bits = bits_[static_cast<std::size_t>(id)];
  if (!bits.empty())
    return record / 64 < bits.size() && (bits[record / 64] >> (record % 64) & 1) != 0;
  const std::vector<std::uint32_t>& list = lists_[static_cast<std::size_t>(id)];
  // Uncommon words have no bits, so their short sorted list is searched.
  return std::binary_search(list.begin(), list.end(), record);
}

std::size_t RecordForms::Bytes() const {
  std::size_t bytes = forms_.capacity() * sizeof(Form) + ids_.capacity() * sizeof(std::int32_t) +
                      vocabulary_.Bytes();
  for (const auto& list : lists_) bytes += list.capacity() * sizeof(std::uint32_t);
  for (const auto& bits : bits_) bytes += bits.capacity() * sizeof(std::uint64_t);
  return bytes;
}

}  // namespace memory
