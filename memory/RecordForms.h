// The knowledge-base records as the matchers compare them, made once per record and kept beside
// the record list: the words and units of each source as ids of one vocabulary of lowered
// words, the header's counts, and whether the target is blank. A lookup then neither widens nor
// splits a record it does not keep, and compares integers where it compared strings; the
// scores and the order of the hits stay exactly those of the string comparison.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace memory {

class RecordList;

class RecordForms {
 public:
  // The id of a word that no record holds; never equal to a record's id.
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
    bool candidate = false;    // the record has a header: the matchers look at it at all
    bool exact = false;        // the form stands for the record; else the record is read
    bool blankTarget = false;  // the target is empty or one blank
    // The pieces of the source (FillSourceWords) hold a "^" field, are longer than one
    // character, or hold a blank or "-": where the comparison's normalisation may change them.
    bool piecesHaveCaret = false, piecesLong = false, piecesBlankOrDash = false;

    std::wstring_view Field() const { return {field, fieldLength}; }
  };

  // Brings the forms up to the records: the new records at the end are added, and all are made
  // again when records were changed or the split rule (spaced source) is another.
  void Update(const RecordList& records, bool spaced);
  void Clear();

  // The form of record i; null for a number past the records.
  const Form* Find(long long i) const {
    return i >= 0 && static_cast<unsigned long long>(i) < forms_.size()
               ? &forms_[static_cast<std::size_t>(i)]
               : nullptr;
  }
  std::span<const std::int32_t> Words(const Form& f) const { return {ids_.data() + f.words, f.wordCount}; }
  std::span<const std::int32_t> Units(const Form& f) const { return {ids_.data() + f.units, f.unitCount}; }
  std::span<const std::int32_t> Pieces(const Form& f) const {
    return {ids_.data() + f.pieces, f.pieceCount};
  }
  // The id of a text as the record words' ids are made: A to Z lowered.
  std::int32_t IdOf(std::wstring_view text) const;
  // Ids of texts, appended to out.
  void IdsOf(const std::vector<std::wstring>& texts, std::vector<std::int32_t>& out) const;

  std::size_t Bytes() const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view key) const noexcept {
      return std::hash<std::wstring_view>{}(key);
    }
  };

  Form Make(const std::wstring& record);
  std::uint32_t AddIds(const std::vector<std::wstring>& texts, std::size_t count);
  std::int32_t Intern(std::wstring_view lowered);

  std::vector<Form> forms_;
  std::vector<std::int32_t> ids_;
  std::unordered_map<std::wstring, std::int32_t, Hash, std::equal_to<>> vocabulary_;
  std::uint64_t revision_ = 0;
  bool spaced_ = false;
  // Buffers of the record being made.
  std::vector<std::wstring> words_, units_, pieces_;
  std::wstring lowered_;
};

}  // namespace memory
