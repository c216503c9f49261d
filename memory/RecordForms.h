// The knowledge-base records as the matchers compare them, kept beside the record list and made
// when the library opens or an import ends (a record added otherwise, the first time it is a
// candidate): the words and units of its source as ids of
// one vocabulary of lowered words, the header's counts, and whether the target is blank. A
// lookup then neither widens nor splits a record it does not keep, and compares integers where
// it compared strings; the scores and the order of the hits stay those of the strings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace memory {

class RecordList;

class RecordForms {
 public:
  // No word's id: marks a free slot of the vocabulary.
  static constexpr std::int32_t kUnknown = -1;

  struct Form {
    std::uint32_t words = 0, units = 0, pieces = 0;  // offsets into the ids
    std::uint16_t wordCount = 0, unitCount = 0, pieceCount = 0;
    // The header's counts as the matchers read them: the word and unit texts of
    // GetRecordCounts and the number of GetRecordUnitCount.
    std::int32_t headerWords = 0, headerUnits = 0, recordUnits = 0;
    // The header's first field and its U+0007 before the first "^", for the length filter.
    wchar_t field[8] = {};
    std::uint8_t fieldLength = 0;
    std::uint8_t headerJoins = 0;
    bool made = false;         // the form has been made from its record
    bool candidate = false;    // the record has a header: the matchers look at it at all
    bool exact = false;        // the form stands for the record; else the record is read
    bool blankTarget = false;  // the target is empty or one blank
    // The pieces of the source (FillSourceWords) hold a "^" field, are longer than one
    // character, or hold a blank or "-": where the comparison's normalisation may change them.
    bool piecesHaveCaret = false, piecesLong = false, piecesBlankOrDash = false;

    std::wstring_view Field() const { return {field, fieldLength}; }
  };

  // Brings the forms up to the records: room for the new records at the end, and all forms
  // dropped when records were changed or the split rule (spaced source) is another.
  void Update(const RecordList& records, bool spaced);
  void Clear();

  // The form of record i of records (those of the last Update), made when it is not yet;
  // null for a number past the records.
  const Form* Get(long long i, const RecordList& records);
  // Asks the processor for what Get and the ids of record i will read, a few candidates ahead
  // of a matcher's walk over records spread through the list: the form itself, and the ids of
  // a form asked for before (nothing is read or made for a number past the forms).
  void PrefetchForm(long long i) const {
    if (i >= 0 && static_cast<unsigned long long>(i) < forms_.size())
      __builtin_prefetch(&forms_[static_cast<std::size_t>(i)]);
  }
  void PrefetchIds(long long i) const {
    if (i < 0 || static_cast<unsigned long long>(i) >= forms_.size()) return;
    const Form& f = forms_[static_cast<std::size_t>(i)];
    if (!f.made) return;
    for (const std::uint32_t at : {f.words, f.units, f.pieces}) __builtin_prefetch(ids_.data() + at);
  }
  std::span<const std::int32_t> Words(const Form& f) const { return {ids_.data() + f.words, f.wordCount}; }
  std::span<const std::int32_t> Units(const Form& f) const { return {ids_.data() + f.units, f.unitCount}; }
  std::span<const std::int32_t> Pieces(const Form& f) const {
    return {ids_.data() + f.pieces, f.pieceCount};
  }
  // The id of a text as the record words' ids are made (A to Z lowered). A text new to the
  // vocabulary gets its id now, so that a record made later with the word has the same.
  std::int32_t IdOf(std::wstring_view text);
  // Ids of texts, appended to out.
  void IdsOf(const std::vector<std::wstring>& texts, std::vector<std::int32_t>& out);

  // The records that hold a word or unit of this id, ascending: every record of the last
  // Update once Cover has run, whatever the word indexes kept of its words. The lists of the
  // word index drop a word that too many records hold; these are never dropped. Cover makes
  // the forms of the records not yet made as well.
  void Cover(const RecordList& records);
  std::span<const std::uint32_t> RecordsWith(std::int32_t id) const;
  // Whether record is in RecordsWith(id): a bit test for the lists of common words.
  bool Holds(std::int32_t id, std::uint32_t record) const;
  // Whether Holds answers for id by a bit.
  bool HasBits(std::int32_t id) const { return !Bits(id).empty(); }
  // The bits of a list of a common word, a bit per record (the last words of zeros may be
  // missing); empty for the others.
  std::span<const std::uint64_t> Bits(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= bits_.size()) return {};
    return bits_[static_cast<std::size_t>(id)];
  }
  // The records the lists cover.
  std::size_t Covered() const { return covered_; }

  std::size_t Bytes() const;

 private:
  // The lowered words and their ids: open addressing over the ids, each slot holding an id
  // and its word's hash, so that a lookup touches one small slot before it compares a word.
  class Vocabulary {
   public:
    std::int32_t Intern(std::wstring_view word);
    void Clear();
    std::size_t Bytes() const;

   private:
    struct Slot {
      std::uint32_t hash = 0;
      std::int32_t id = kUnknown;
    };
    static std::uint32_t HashOf(std::wstring_view word);
    std::size_t SlotOf(std::wstring_view word, std::uint32_t hash) const;
    void Grow();

    std::vector<Slot> slots_;
    std::vector<std::wstring> words_;
  };

  Form Make(const std::wstring& record);
  // The header's part of a form: candidate, blank target, counts and the length filter's
  // field; false when the field does not fit the form.
  static bool FillHeader(std::wstring_view header, std::wstring_view target, Form& f);
  // The form of a record whose source splits at its blanks only, from its stored bytes and its
  // words' ids in order; false (f untouched) for any other record, which Make reads.
  bool MakeFromBytes(std::string_view header, std::string_view source, std::string_view target,
                     const std::vector<std::int32_t>& ids, Form& f);
  std::uint32_t AddIds(const std::vector<std::wstring>& texts, std::size_t count);

  void CoverLists(const RecordList& records);
  void AddToLists(std::uint32_t record, std::wstring_view source);
  void AddIdsToLists(std::uint32_t record);
  std::int32_t IdOfBytes(std::string_view word);

  std::vector<Form> forms_;
  std::vector<std::int32_t> ids_;
  // RecordsWith of each id for the first covered_ records; a bit per record beside the lists
  // that hold at least one record in kDense.
  static constexpr std::size_t kDense = 32;
  std::vector<std::vector<std::uint32_t>> lists_;
  std::vector<std::vector<std::uint64_t>> bits_;
  std::size_t covered_ = 0;
  // The forms before formed_ are made.
  std::size_t formed_ = 0;
  std::vector<std::int32_t> recordIds_;
  // Ids of words by their stored bytes, as Cover meets them.
  struct BytesHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const noexcept {
      return std::hash<std::string_view>{}(word);
    }
  };
  std::unordered_map<std::string, std::int32_t, BytesHash, std::equal_to<>> byteIds_;
  Vocabulary vocabulary_;
  std::uint64_t revision_ = 0;
  bool spaced_ = false;
  // Buffers of the record being made.
  std::vector<std::wstring> words_, units_, pieces_;
  std::wstring lowered_, record_;
};

}  // namespace memory
