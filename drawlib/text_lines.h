// The lines of a DrawText call: paragraphs at the line feeds, prefix marks
// ("&x" underlines x, "&&" is "&") taken out, and, with word breaking, each
// paragraph broken greedily to a width. Text is UTF-16 as the painter's; the
// width is measured through a callback, so no device is needed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawlib/drawing_types.h"

namespace zeth::textlines {

// The width of a run of text in whole device pixels.
using Measure = std::function<int(std::u16string_view)>;

// One line of a paragraph: its first character and its length, trailing
// blanks left out.
struct LineSpan {
  std::size_t begin = 0;
  std::size_t length = 0;
  friend bool operator==(const LineSpan&, const LineSpan&) = default;
};

// Breaks one paragraph (no line feeds) into lines no wider than width, in
// device pixels. A line may end before a blank, before a full-width character
// or after one (U+2E80 and above: CJK text breaks between any two of its
// characters, though never inside a character beyond the BMP); the blanks at a break are dropped,
// those that open the paragraph kept. Each line takes as many characters as fit; a word wider than
// the width keeps a line of its own rather than being cut. An empty paragraph,
// or one of blanks only, gives one empty line; any paragraph gives at least one.
std::vector<LineSpan> breakParagraph(std::u16string_view para, double width,
                                     const Measure& measure);

// One line as drawn: its text, and the positions in it of the characters to
// underline.
struct TextLine {
  std::u16string text;
  std::vector<int> underlines;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// The lines of a DrawText text under its format (DT_...): carriage returns
// are dropped; each line feed starts a paragraph, or with DT_SINGLELINE counts
// as a blank; prefix marks are taken out unless DT_NOPREFIX; with DT_WORDBREAK
// (and not DT_SINGLELINE) each paragraph is broken to width (device pixels),
// otherwise it is one line. Trailing blanks are left out of every line.
std::vector<TextLine> layoutText(std::u16string_view text, UINT format, double width,
                                 const Measure& measure);

}  // namespace zeth::textlines
