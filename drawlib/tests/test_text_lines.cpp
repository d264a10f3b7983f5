// DrawText's lines as functions: paragraphs, prefix marks and word breaking,
// measured by a fake in which every character is one unit wide and every
// full-width character two.
#include <QString>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawlib/text_lines.h"

using namespace zeth;
using namespace zeth::textlines;

namespace {

// Works on UTF-16 units, so each half of a surrogate pair, being above 0x2E80, counts two. "ab日"
// measures 1 + 1 + 2 = 4, which the width limits in the tables below rely on.
int fakeWidth(std::u16string_view s) {
  int w = 0;
  for (char16_t c : s) w += c >= 0x2E80 ? 2 : 1;
  return w;
}

// Passes the byte length along, so the conversion does not depend on a terminator and an empty
// string stays empty.
std::u16string u16(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}
std::string utf8(const std::u16string& s) { return QString::fromStdU16String(s).toStdString(); }

// The lines of a paragraph as text, for readable expectations.
std::vector<std::string> broken(const std::string& para, double width) {
  // The spans count UTF-16 units, so lines are cut from the converted paragraph. In the UTF-8
  // input 日本 takes six bytes instead of two units, and the same offsets would split characters.
  const std::u16string p = u16(para);
  std::vector<std::string> out;
  for (const LineSpan& s : breakParagraph(p, width, fakeWidth))
    out.push_back(utf8(p.substr(s.begin, s.length)));
  return out;
}

using Lines = std::vector<std::string>;

// Covers the choices a greedy breaker has to make. In "日abcd" at width 3, 日 and "a" would fit
// together, but no break is allowed inside "abcd", so the whole word moves down and overflows with
// its four units. At width 0 a line still takes one word, so the breaking moves on.
TEST(TextLines, BreakParagraphFillsEachLineGreedily) {
  const struct {
    const char* what;
    std::string para;
    double width;
    Lines want;
  } cases[] = {
      {"fits", "abc def", 10, Lines{"abc def"}},
      {"fits exactly", "abc def", 7, Lines{"abc def"}},
      {"breaks at the blank", "abc def", 5, Lines{"abc", "def"}},
      {"several blanks at a break go", "ab   cd", 3, Lines{"ab", "cd"}},
      {"a long word keeps its own line", "abcdefgh ij", 3, Lines{"abcdefgh", "ij"}},
      {"a long word alone", "abcdefgh", 3, Lines{"abcdefgh"}},
      {"no width: a word a line", "a b", 0, Lines{"a", "b"}},
      {"trailing blanks left out", "ab   ", 10, Lines{"ab"}},
      {"trailing blanks after a break", "ab cd   ", 3, Lines{"ab", "cd"}},
      {"leading blanks kept", "  ab cd", 4, Lines{"  ab", "cd"}},
      {"empty", "", 10, Lines{""}},
      {"blanks only", "   ", 10, Lines{""}},
      // Full-width text breaks between any two characters.
      {"Japanese without blanks", "日本語の文章", 5, Lines{"日本", "語の", "文章"}},
      {"Japanese, one character wider than the width", "日本", 1, Lines{"日", "本"}},
      // A break may come before or after a full-width character, not between
      // two narrow ones.
      {"mixed", "ab日本cd", 4, Lines{"ab日", "本cd"}},
      {"mixed, narrow word kept whole", "日abcd", 3, Lines{"日", "abcd"}},
  };
  for (const auto& c : cases) EXPECT_EQ(broken(c.para, c.width), c.want) << c.what;
}

// U+2000B takes two UTF-16 units (four units wide in the fake); a line
// break between them would leave half a character on each line.
TEST(TextLines, BreakNeverCutsACharacterBeyondTheBmp) {
  // Each character measures 4 against a width of 3, so it overflows on a line of its own instead
  // of being split to fit.
  EXPECT_EQ(broken("\U0002000B\U0002000B", 3), (Lines{"\U0002000B", "\U0002000B"}));
  EXPECT_EQ(broken("a\U0002000Bb", 1), (Lines{"a", "\U0002000B", "b"}));
}

TEST(TextLines, BreakParagraphSpansPointIntoTheParagraph) {
  // In the first paragraph "ab" ends at unit 4 and "cd" starts at 7. Units 4 to 6 and the trailing
  // 9 and 10 belong to no span, so a caller must not expect the spans to add up to the paragraph.
  EXPECT_EQ(breakParagraph(u"  ab   cd  ", 4, fakeWidth), (std::vector<LineSpan>{{0, 4}, {7, 2}}));
  // Empty input gives one span of length zero, not an empty list, so an empty paragraph still
  // takes up a line.
  EXPECT_EQ(breakParagraph(u"", 4, fakeWidth), (std::vector<LineSpan>{{0, 0}}));
}

// One expected line. The underline positions index the text after the prefix marks have been
// removed, counted from the start of that line.
struct Laid {
  std::string text;
  std::vector<int> underlines;
  friend bool operator==(const Laid&, const Laid&) = default;
  // Lets the test framework print a mismatch readably: "cd" underlined at its first character
  // appears as "cd" _0.
  friend std::ostream& operator<<(std::ostream& os, const Laid& l) {
    os << '"' << l.text << '"';
    for (int u : l.underlines) os << " _" << u;
    return os;
  }
};

std::vector<Laid> laid(const std::string& text, UINT format, double width) {
  std::vector<Laid> out;
  for (const TextLine& l : layoutText(u16(text), format, width, fakeWidth))
    out.push_back(Laid{utf8(l.text), l.underlines});
  return out;
}

// Rows without a second initializer expect no underlines. In "ab &cd" at width 3 the mark's
// position is 0 within "cd", not 3 within the paragraph. "&a&b&c d" has eight units as written,
// but its first word measures 3 once the marks are gone, so "abc" fits exactly.
TEST(TextLines, LayoutTextSplitsParagraphsAndTakesOutPrefixMarks) {
  using L = std::vector<Laid>;
  const struct {
    const char* what;
    std::string text;
    UINT format;
    double width;
    L want;
  } cases[] = {
      {"line feeds", "ab\ncd", 0, 100, L{{"ab"}, {"cd"}}},
      {"CR LF, and a last empty line", "ab\r\ncd\n", 0, 100, L{{"ab"}, {"cd"}, {""}}},
      {"an empty paragraph between", "a\n\nb", 0, 100, L{{"a"}, {""}, {"b"}}},
      {"empty text is one empty line", "", DT_WORDBREAK, 100, L{{""}}},
      {"without word break a line overflows", "abc def", 0, 1, L{{"abc def"}}},
      {"trailing blanks go without word break too", "ab  \ncd", 0, 100, L{{"ab"}, {"cd"}}},
      {"word break per paragraph", "ab cd\nef", DT_WORDBREAK, 3, L{{"ab"}, {"cd"}, {"ef"}}},
      {"single line: line feeds are blanks", "ab\ncd", DT_SINGLELINE, 100, L{{"ab cd"}}},
      {"single line wins over word break", "ab\ncd", DT_SINGLELINE | DT_WORDBREAK, 2, L{{"ab cd"}}},
      {"prefix underlines", "&File", 0, 100, L{{"File", {0}}}},
      {"double ampersand", "a&&b", 0, 100, L{{"a&b"}}},
      {"a mark at the end goes", "ab&\ncd", 0, 100, L{{"ab"}, {"cd"}}},
      {"no prefix", "&File", DT_NOPREFIX, 100, L{{"&File"}}},
      {"marks follow their line", "ab &cd", DT_WORDBREAK, 3, L{{"ab"}, {"cd", {0}}}},
      {"a marked trailing blank goes with it", "ab& ", 0, 100, L{{"ab"}}},
      {"marks measured after they go", "&a&b&c d", DT_WORDBREAK, 3, L{{"abc", {0, 1, 2}}, {"d"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(laid(c.text, c.format, c.width), c.want) << c.what;
}

}  // namespace
