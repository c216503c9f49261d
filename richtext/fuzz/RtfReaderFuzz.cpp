// Feeds arbitrary bytes to the RTF reader, whole and as a fragment. Besides crashes it stops
// on a broken model, and on writer output that does not read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

void Check(std::string_view input, rt::RtfReader::Mode mode) {
  rt::Document doc;
  rt::RtfReader().Read(input, doc, mode);
  if (!doc.CheckInvariants().empty()) std::abort();
  const std::string written = rt::WriteRtf(doc);
  rt::Document again;
  rt::RtfReader().Read(written, again);
  if (!again.CheckInvariants().empty() || rt::WriteRtf(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Check(input, rt::RtfReader::Mode::Document);
  Check(input, rt::RtfReader::Mode::Fragment);
  // Inputs that do not begin like RTF still reach the parser.
  if (input.substr(0, 5) != "{\\rtf") Check("{\\rtf1 " + std::string(input), rt::RtfReader::Mode::Document);
  return 0;
}
