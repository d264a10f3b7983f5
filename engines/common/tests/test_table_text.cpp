// The table text kit: lines as LineReader splits them (on the same bytes,
// byte-order mark, CR LF and a last line without LF included), the encoding
// of text fields decided once for the file, and the field rules of the
// time-series tables.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/table_text.h"
#include "common/text.h"

namespace {

std::vector<std::string> scanned(std::string_view bytes) {
  tg::LineScanner s(bytes);
  std::vector<std::string> out;
  std::string_view line;
  while (s.next(line)) {
    out.emplace_back(line);
    EXPECT_EQ(s.line_number(), out.size());
  }
  return out;
}

TEST(LineScanner, SplitsAsLineReader) {
  for (const std::string bytes :
       {std::string("a,b\r\n\nlong line\nlast\r"), std::string("\xEF\xBB\xBFx\n"),
        std::string("\n\n"), std::string(""), std::string("only"), std::string("cr\r\r\n")}) {
    tg::LineReader reader;
    reader.set_text(bytes);
    EXPECT_EQ(scanned(bytes), reader.lines()) << bytes;
  }
}

TEST(LineScanner, RewindsToTheFirstLineAfterTheByteOrderMark) {
  const std::string bytes = "\xEF\xBB\xBF" "one\ntwo\n";
  tg::LineScanner s(bytes);
  std::string_view line;
  while (s.next(line)) {
  }
  s.rewind();
  ASSERT_TRUE(s.next(line));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(s.line_number(), 1U);
}

TEST(LineScanner, DecodesTextFieldsByTheWholeFilesEncoding) {
  // "\x93\x8c\x8b\x9e" is Tokyo in code page 932 and no UTF-8: the file is
  // read as code page 932, so its ASCII-looking fields decode too.
  const std::string cp932 = "\x93\x8c\x8b\x9e,1\n";
  tg::LineScanner a(cp932);
  EXPECT_FALSE(a.is_utf8());
  EXPECT_EQ(a.text_of(std::string_view(cp932).substr(0, 4)), "\xE6\x9D\xB1\xE4\xBA\xAC");
  const std::string utf8 = "\xE6\x9D\xB1\xE4\xBA\xAC,1\n";
  tg::LineScanner b(utf8);
  EXPECT_TRUE(b.is_utf8());
  EXPECT_EQ(b.text_of(std::string_view(utf8).substr(0, 6)), "\xE6\x9D\xB1\xE4\xBA\xAC");
}

TEST(TableFields, CountAndSplitByTheSeriesRules) {
  struct Case {
    std::string line;
    int32_t count;
    std::vector<std::string> fields;  // cut to 5 bytes
  };
  const Case cases[] = {
      {"a,b,c", 3, {"a", "b", "c"}},
      {"  a , b ,c  ", 3, {"a", "b", "c"}},
      {"a,b,", 2, {"a", "b"}},
      {"a,b,   ", 2, {"a", "b"}},
      {"a,,b", 3, {"a", "", "b"}},
      {",a", 2, {"", "a"}},
      {"a, ,b", 3, {"a", "", "b"}},
      {"", 0, {""}},
      {"   \t", 0, {""}},
      {",", 1, {""}},
      {"x  y,z", 2, {"x y", "z"}},                   // inner spaces taken as one
      {"x \t  y,longfield", 2, {"x \t y", "longf"}},  // a tab is no space; cut to 5
      {"\t1.5,\t2\t", 2, {"1.5", "2"}},
  };
  tg::FieldSplitter splitter;
  for (const Case& c : cases) {
    EXPECT_EQ(tg::count_fields(c.line, ','), c.count) << '"' << c.line << '"';
    const std::vector<std::string_view>& got = splitter.split(c.line, ',', 5);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.fields) << '"' << c.line << '"';
  }
}

// Decimal and exponent forms read as std::from_chars reads them, bit for
// bit, on the quick path and off it (more digits, larger powers, values near
// a halfway point between floats, beyond the normal floats); anything else
// is left to the general reader.
TEST(TableFields, DecimalFloatsReadAsFromChars) {
  const auto same = [](const std::string& text) {
    float want = 0.0F;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), want);
    float got = 1.0F;
    // Beyond the floats from_chars refuses the text, and so does the reader.
    ASSERT_EQ(tg::read_decimal_float(text, got),
              r.ec == std::errc() && r.ptr == text.data() + text.size())
        << text;
    if (r.ec != std::errc()) return;
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
  };
  for (const char* text :
       {"0", "-0", "-0.0", "1.", ".5", "-.5", "007", "92.0", "9999999", "0.0000000001",
        "16777217", "123456789.123", "3.4028235e38", "0.12345678E+02", "-0.12345678E-02",
        "1e5", "1E+05", "1.e-3", ".5e1", "0.0E+00", "1e-45", "1e-40", "33554431", "16777217e0",
        "0.000000000000000000000000000000000001", "12345678901234567890123", "1e22", "1e23",
        "1e39", "-1e-50"})
    same(text);
  std::mt19937 rng(20261218);
  for (int i = 0; i < 200000; ++i) {
    const int whole = int(rng() % 5), decimals = int(rng() % 12);
    std::string text = rng() % 2 ? "-" : "";
    for (int k = 0; k < whole; ++k) text += char('0' + rng() % 10);
    if (decimals > 0 || whole == 0) text += '.';
    for (int k = 0; k < std::max(decimals, whole == 0 ? 1 : 0); ++k) text += char('0' + rng() % 10);
    same(text);
    // The profile tables' E16.8 of a float, and random exponent forms.
    float f;
    const uint32_t bits = uint32_t(rng()) & 0x7FFFFFFFU;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && f > 1e-37F) same(tg::trim(tg::fmt_e(double(f), 16, 8)));
    same(text + (rng() % 2 ? "E" : "e") + (rng() % 2 ? "-" : "+") + std::to_string(rng() % 40));
  }
  float v = 7.0F;
  for (const char* text : {"", "-", ".", "+1", "1-2", "1.2.3", " 1", "1 ", "--1", "0x1", "1e",
                           "1e+", "e5", "1d3", "inf", "nan", "1,5"})
    EXPECT_FALSE(tg::read_decimal_float(text, v)) << text;
  EXPECT_EQ(v, 7.0F);
}

// A row's values read token by token: each ends at a blank or the line's
// end; a token with anything after its number is refused whole.
TEST(TableFields, DecimalTokensEndAtBlanks) {
  struct Case {
    std::string_view line;
    std::vector<float> values;  // read before the first refusal
    bool whole;                 // every token read
  };
  const Case cases[] = {
      {"  0.10000000E+01 -0.25000000E+00\t3", {1.0F, -0.25F, 3.0F}, true},
      {"0.00000000E+00 1e5", {0.0F, 1e5F}, true},
      {"1.5 2.5x 3", {1.5F}, false},
      {"1e 2", {}, false},
      {"1.0d0", {}, false},
  };
  for (const Case& c : cases) {
    const char* p = c.line.data();
    const char* const end = p + c.line.size();
    std::vector<float> got;
    bool whole = true;
    while (p < end) {
      while (p < end && (*p == ' ' || *p == '\t')) ++p;
      if (p == end) break;
      const char* const at = p;
      float v = 0.0F;
      if (!tg::read_decimal_token(p, end, v)) {
        EXPECT_EQ(p, at) << c.line;
        whole = false;
        break;
      }
      got.push_back(v);
    }
    EXPECT_EQ(got, c.values) << c.line;
    EXPECT_EQ(whole, c.whole) << c.line;
  }
}

}  // namespace
