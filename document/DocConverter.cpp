/*
 * Leaves the decision to rt::FileFormatOfName, which sees only the path.
 */
#include "document/DocConverter.h"

#include "richtext/RtfFile.h"

namespace doc {

bool IsWordFileName(const std::wstring& path) {
  return rt::FileFormatOfName(path) == rt::FileFormat::Word;
}

}  // namespace doc
