/*
 * Turns a DrawText string into lines ready to draw. layoutText first normalises carriage returns
 * and line feeds over the whole text, then takes one paragraph at a time, strips its prefix marks
 * and hands the result to breakParagraph when word breaking is on. Widths and underline positions
 * therefore refer to the stripped text, and each position is finally rebased to the line that
 * holds it.
 */
#include "drawlib/text_lines.h"

#include <algorithm>

namespace zeth::textlines {

namespace {

// Surrogates lie above this limit too, so both halves of a pair count as wide and the break test
// needs isLowSurrogate as well.
bool isWide(char16_t c) { return c >= 0x2E80; }
// The second half of a character beyond the BMP: never cut from the first.
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The line without its prefix marks; the positions of the marked characters
// go to underlines. A mark at the end of the line marks nothing and goes.
std::u16string stripPrefix(std::u16string_view line, std::vector<int>* underlines) {
  std::u16string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == u'&') {
      if (i + 1 < line.size()) {
        ++i;
        // The size of out before the append is the character's position in the stripped text:
        // A&&B&C gives A&BC with an underline at 3.
        if (line[i] != u'&') underlines->push_back(static_cast<int>(out.size()));
        out += line[i];
      }
      continue;
    }
    out += line[i];
  }
  return out;
}

}  // namespace

std::vector<LineSpan> breakParagraph(std::u16string_view para, double width,
                                     const Measure& measure) {
  std::vector<LineSpan> lines;
  auto addLine = [&](std::size_t from, std::size_t to) {
    while (to > from && para[to - 1] == u' ') --to;
    lines.push_back(LineSpan{from, to - from});
  };
  std::size_t start = 0;
  while (start < para.size()) {
    // The last place before which the line may end; start for none yet.
    std::size_t breakAt = start;
    std::size_t i = start;
    for (; i < para.size(); ++i) {
      const bool canBreak = i > start && !isLowSurrogate(para[i]) &&
                            (para[i] == u' ' || isWide(para[i]) || isWide(para[i - 1]));
      // Recorded before the width test, so a wide character that overflows can itself open the
      // next line.
      if (canBreak) breakAt = i;
      // Blanks are not tested against the width, so they may hang past it. Without a break after
      // start the scan runs on, which keeps an overlong word whole.
      if (para[i] != u' ' && i > start && measure(para.substr(start, i - start + 1)) > width &&
          breakAt > start)
        break;
    }
    if (i >= para.size()) {
      addLine(start, para.size());
      break;
    }
    addLine(start, breakAt);
    start = breakAt;
    while (start < para.size() && para[start] == u' ') ++start;
  }
  if (para.empty()) addLine(0, 0);
  return lines;
}

std::vector<TextLine> layoutText(std::u16string_view text, UINT format, double width,
                                 const Measure& measure) {
  std::u16string all;
  all.reserve(text.size());
  for (char16_t c : text)
    if (c != u'\r') all += (c == u'\n' && (format & DT_SINGLELINE)) ? u' ' : c;

  const bool prefix = !(format & DT_NOPREFIX);
  const bool wordBreak = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  std::vector<TextLine> lines;
  std::size_t from = 0;
  while (true) {
    // After the last line feed find gives npos, which min turns into the end of the text. A final
    // line feed thus leaves one more, empty paragraph.
    const std::size_t end = std::min(all.find(u'\n', from), all.size());
    std::vector<int> marks;
    const std::u16string_view raw = std::u16string_view(all).substr(from, end - from);
    const std::u16string para = prefix ? stripPrefix(raw, &marks) : std::u16string(raw);
    std::vector<LineSpan> spans;
    if (wordBreak) {
      spans = breakParagraph(para, width, measure);
    } else {
      std::size_t n = para.size();
      while (n > 0 && para[n - 1] == u' ') --n;
      spans.push_back(LineSpan{0, n});
    }
    for (const LineSpan& s : spans) {
      TextLine line{para.substr(s.begin, s.length), {}};
      for (int m : marks)
        if (m >= static_cast<int>(s.begin) && m < static_cast<int>(s.begin + s.length))
          line.underlines.push_back(m - static_cast<int>(s.begin));
      lines.push_back(std::move(line));
    }
    if (end == all.size()) break;
    from = end + 1;
  }
  return lines;
}

}  // namespace zeth::textlines
