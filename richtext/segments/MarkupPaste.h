// What the user may paste into the bilingual text while the markup guard is raised: marks only
// as whole segments into raw text, never into a segment or as pieces of a pair, for a nested
// or orphan mark breaks the reading of the segments for good.
#pragma once
#include "richtext/Document.h"
#include "richtext/Protection.h"

namespace rt::seg {

// The paste hook of the bilingual view. Content without marks goes in unprotected; whole
// segments go into raw text as they are; any other content with marks goes in without its
// marks and match values (unprotected), and is refused when nothing else is left. With the
// guard lowered everything goes in unchanged.
rt::PasteHook MarkupPasteHook();

// True when the position lies inside a segment (after its "{0>", before its "<0}"), inside a
// hidden segment or between working marks.
bool InsideSegment(const rt::Document& doc, rt::Pos p);

}  // namespace rt::seg
