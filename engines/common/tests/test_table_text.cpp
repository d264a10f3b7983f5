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
  // Lines about the 16-byte steps of the search for their end, and longer.
  std::string steps;
  for (int length : {15, 16, 17, 31, 32, 33, 63, 64, 65, 100}) steps += std::string(length, 'x') + '\n';
  for (const std::string bytes :
       {std::string("a,b\r\n\nlong line\nlast\r"), std::string("\xEF\xBB\xBFx\n"),
        std::string("\n\n"), std::string(""), std::string("only"), std::string("cr\r\r\n"), steps,
        steps + std::string(40, 'y'), steps + std::string(20, 'z') + '\r'}) {
    tg::LineReader reader;
    reader.set_text(bytes);
    EXPECT_EQ(scanned(bytes), reader.lines()) << bytes;
  }
}

TEST(LineScanner, RewindsToTheFirstLineAfterTheByteOrderMark) {
  const std::string bytes =
      "\xEF\xBB\xBF"
      "one\ntwo\n";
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
      {"x  y,z", 2, {"x y", "z"}},                    // inner spaces taken as one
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

// Rows without blanks take a quicker pass than rows with them; both give the
// same fields. A blank before and after a row leaves its fields as they are,
// and sends it the other way: random rows of every length about the quick
// pass's limits (16 and 64 bytes), one after another through one splitter
// whose field count changes from row to row.
TEST(TableFields, RowsWithoutBlanksSplitAsRowsWithThem) {
  std::mt19937 rng(71);
  tg::FieldSplitter quick, general;
  for (int i = 0; i < 20000; ++i) {
    const std::size_t length = rng() % 80;
    std::string line;
    for (std::size_t k = 0; k < length; ++k) line += "1,,.-a7,9"[rng() % 9];
    const std::size_t cut = rng() % 3 == 0 ? 3 : std::string_view::npos;
    const std::vector<std::string_view> got = quick.split(line, ',', cut);
    const std::string padded = " " + line + "\t";
    const std::vector<std::string_view>& want = general.split(padded, ',', cut);
    ASSERT_EQ(std::vector<std::string>(got.begin(), got.end()),
              std::vector<std::string>(want.begin(), want.end()))
        << '"' << line << "\" cut " << cut;
  }
  // The row of an observation series, in 22 and in 64 bytes.
  const std::vector<std::string_view>& row = quick.split("1961,1,1,0,10,92.0,8.0,", ',', 20);
  EXPECT_EQ(std::vector<std::string>(row.begin(), row.end()),
            (std::vector<std::string>{"1961", "1", "1", "0", "10", "92.0", "8.0"}));
  const std::string wide = std::string(30, '1') + ",," + std::string(32, '2');
  const std::vector<std::string_view>& cut = quick.split(wide, ',', 20);
  EXPECT_EQ(std::vector<std::string>(cut.begin(), cut.end()),
            (std::vector<std::string>{std::string(20, '1'), "", std::string(20, '2')}));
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
  for (const char* text : {"0",
                           "-0",
                           "-0.0",
                           "1.",
                           ".5",
                           "-.5",
                           "007",
                           "92.0",
                           "9999999",
                           "0.0000000001",
                           "16777217",
                           "123456789.123",
                           "3.4028235e38",
                           "0.12345678E+02",
                           "-0.12345678E-02",
                           "1e5",
                           "1E+05",
                           "1.e-3",
                           ".5e1",
                           "0.0E+00",
                           "1e-45",
                           "1e-40",
                           "33554431",
                           "16777217e0",
                           "0.000000000000000000000000000000000001",
                           "12345678901234567890123",
                           "1e22",
                           "1e23",
                           "1e39",
                           "-1e-50"})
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

// The double reader: the same forms, bit for bit as std::from_chars reads
// them, the quick path's 15 digits and powers up to 22 and beyond.
TEST(TableFields, DecimalDoublesReadAsFromChars) {
  const auto same = [](const std::string& text) {
    double want = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), want);
    double got = 1.0;
    ASSERT_EQ(tg::read_decimal_double(text, got),
              r.ec == std::errc() && r.ptr == text.data() + text.size())
        << text;
    if (r.ec != std::errc()) return;
    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << text;
  };
  for (const char* text :
       {"0", "-0", "-0.00", "1.", ".5", "007", "99.99", "123456789012345", "1234567890123456",
        "0.000000000000000000001", "9007199254740993", "1e22", "1e23", "1.7976931348623157e308",
        "1e309", "4.9e-324", "1e-400", "-12345.678e-3", "0.10000000000000000555"})
    same(text);
  std::mt19937 rng(20261218);
  for (int i = 0; i < 200000; ++i) {
    const int whole = int(rng() % 9), decimals = int(rng() % 18);
    std::string text = rng() % 2 ? "-" : "";
    for (int k = 0; k < whole; ++k) text += char('0' + rng() % 10);
    if (decimals > 0 || whole == 0) text += '.';
    for (int k = 0; k < std::max(decimals, whole == 0 ? 1 : 0); ++k) text += char('0' + rng() % 10);
    same(text);
    same(text + (rng() % 2 ? "E" : "e") + (rng() % 2 ? "-" : "+") + std::to_string(rng() % 40));
  }
  double v = 7.0;
  for (const char* text : {"", "-", ".", "+1", "1.2.3", " 1", "1 ", "0x1", "1e", "inf", "nan"})
    EXPECT_FALSE(tg::read_decimal_double(text, v)) << text;
  EXPECT_EQ(v, 7.0);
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

namespace {

// find_plain_field's rule, byte by byte: values split at blanks and commas,
// a comma with no value since the last one (or the line's start) an empty
// field, each value up to the wanted one plain.
bool plain_reference(std::string_view line, int32_t position, std::string& field) {
  const auto plain = [](std::string_view v) {
    if (v.size() > 30) return false;
    if (!v.empty() && v[0] == '-') v.remove_prefix(1);
    int dots = 0, digits = 0;
    for (char c : v) {
      if (c == '.') {
        ++dots;
      } else if (c >= '0' && c <= '9') {
        ++digits;
      } else {
        return false;
      }
    }
    return dots <= 1 && digits >= 1;
  };
  const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
  bool after_comma = true;
  int32_t k = 0;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
    } else if (line[i] == ',') {
      if (after_comma) return false;
      after_comma = true;
      ++i;
    } else {
      const std::size_t b = i;
      while (i < line.size() && !separator(line[i])) ++i;
      const std::string_view v = line.substr(b, i - b);
      if (!plain(v)) return false;
      after_comma = false;
      if (++k == position) {
        field = std::string(v);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// The wanted value of a record line when every value up to it is plain, as
// the byte-by-byte rule finds it: step rows, values across the 64-byte
// blocks, and every break of the rule (empty fields, a leading comma, '/',
// repeats, exponents, a second '.', a misplaced '-', a value without digits,
// one of 31 bytes) before the value and after it.
TEST(TableFields, PlainFieldAsTheByteRuleFindsIt) {
  const std::string row =
      "    1,    1,    1.250000,    2.500000,    3.750000,    5.000000,    6.250000,    7.500000,"
      "    8.750000,   10.000000,   11.250000,   12.500000,   98.765000,   17.500000,   18.750000,"
      "  8.000,  8.500,  9.000,  9.500, 10.000,";
  struct Case {
    std::string line;
    int32_t position;
    const char* field;  // nullptr: left to the general reader
  };
  const std::string digits30(30, '7'), digits31(31, '7');
  const std::vector<Case> cases = {
      {row, 13, "98.765000"},
      {row, 1, "1"},
      {row, 20, "10.000"},
      {row, 21, nullptr},
      {row.substr(0, 90) + "1e3," + row.substr(90), 13, nullptr},
      {row + "1..2", 13, "98.765000"},  // bytes after the value are not looked at
      {" -.5 5. .5", 3, ".5"},
      {"1,2 , 3\t4", 4, "4"},
      {",1,2", 1, nullptr},
      {"1,,2", 2, nullptr},
      {"1, ,2", 2, nullptr},
      {"1/ 2", 2, nullptr},
      {"3*1.5 2", 2, nullptr},
      {"1.2.3 4", 2, nullptr},
      {"1-2 4", 2, nullptr},
      {"- 4", 2, nullptr},
      {"-. 4", 2, nullptr},
      {"1 .", 2, nullptr},
      {"", 1, nullptr},
      {"   \t ", 1, nullptr},
      {std::string(61, ' ') + digits30 + " 5", 2, "5"},
      {std::string(61, ' ') + digits31 + " 5", 2, nullptr},
      {std::string(62, ' ') + "1.5", 1, "1.5"},
      {std::string(63, ' ') + "1." + std::string(70, '0') + ".", 1, nullptr},
      {std::string(64, ' ') + "2", 1, "2"},
      {std::string(63, ' ') + "2", 1, "2"},
      {std::string(124, ' ') + "-2.5", 1, "-2.5"},
      {std::string(60, ' ') + "12," + std::string(10, ' ') + ",3", 2, nullptr},
      {std::string(63, ' ') + ",", 1, nullptr},
      {"x", 1, nullptr},
      {"1 2", 0, nullptr},
  };
  for (const Case& c : cases) {
    std::string reference;
    ASSERT_EQ(plain_reference(c.line, c.position, reference), c.field != nullptr) << c.line;
    std::string_view field;
    // The line copied alone, so that no byte after it is readable by chance.
    const std::vector<char> bytes(c.line.begin(), c.line.end());
    for (const auto find : {tg::find_plain_field, tg::table_detail::find_plain_field_sse2}) {
      const bool found = find(std::string_view(bytes.data(), bytes.size()), c.position, field);
      ASSERT_EQ(found, c.field != nullptr) << c.line << " / " << c.position;
      if (found) EXPECT_EQ(field, c.field) << c.line;
    }
  }

  // Random lines over the bytes that matter, from rows of plain values with
  // a few bytes changed.
  std::mt19937 rng(20261218);
  const std::string alphabet = "0123456789012345678901234567890123456789..--  ,,\t/*eEx";
  int found = 0;
  for (int i = 0; i < 300000; ++i) {
    std::string line;
    const int values = int(rng() % 24);
    for (int v = 0; v < values; ++v) {
      line += std::string(rng() % 4, ' ');
      if (rng() % 3 == 0) line += '-';
      const int whole = int(rng() % (rng() % 8 == 0 ? 34 : 5)), decimals = int(rng() % 8);
      for (int k = 0; k < whole; ++k) line += char('0' + rng() % 10);
      if (decimals > 0 || whole == 0) line += '.';
      for (int k = 0; k < decimals; ++k) line += char('0' + rng() % 10);
      line += rng() % 2 ? "," : " ";
    }
    for (int changes = int(rng() % 3); changes > 0 && !line.empty(); --changes)
      line[rng() % line.size()] = alphabet[rng() % alphabet.size()];
    const int32_t position = int32_t(1 + rng() % 20);
    std::string reference;
    const bool expected = plain_reference(line, position, reference);
    const std::vector<char> bytes(line.begin(), line.end());
    for (const auto find : {tg::find_plain_field, tg::table_detail::find_plain_field_sse2}) {
      std::string_view field;
      ASSERT_EQ(find(std::string_view(bytes.data(), bytes.size()), position, field), expected)
          << '"' << line << "\" / " << position;
      if (expected) ASSERT_EQ(field, reference) << line;
    }
    found += expected ? 1 : 0;
  }
  EXPECT_GT(found, 50000);  // the quick path taken often enough to be tried
}

// A row of decimal numbers read at once: the same verdict and the same bits
// as cutting the row at the delimiter, trimming each field of blanks and
// reading it with read_decimal_double, for fields of the plain form (an
// optional '-', 1 to 15 digits with at most one point). Rows in the fixed
// layout put_f writes take their own quick path; the cases here mix both.
TEST(TableFields, DecimalRowsReadAsTheirFieldsAlone) {
  // The rule, one field at a time.
  const auto reference = [](std::string_view row, int count, std::vector<double>& values) {
    values.clear();
    for (int f = 0; f < count; ++f) {
      const std::size_t cut = row.find(',');
      std::string_view field = row.substr(0, cut);
      const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
      while (!field.empty() && blank(field.front())) field.remove_prefix(1);
      while (!field.empty() && blank(field.back())) field.remove_suffix(1);
      std::string_view digits = field.starts_with('-') ? field.substr(1) : field;
      const auto count_of = [&](char c) { return std::count(digits.begin(), digits.end(), c); };
      const std::size_t numerals =
          std::count_if(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (numerals < 1 || numerals > 15 || count_of('.') > 1 ||
          numerals + std::size_t(count_of('.')) != digits.size())
        return false;
      double v = 0.0;
      if (!tg::read_decimal_double(field, v)) return false;
      values.push_back(v);
      if (cut == std::string_view::npos) return f + 1 == count;
      row.remove_prefix(cut + 1);
    }
    return true;
  };
  const auto same = [&](const std::string& row, int count) {
    std::vector<double> want;
    const bool plain = reference(row, count, want);
    std::vector<double> got(std::size_t(count) + 1, 7.0);
    ASSERT_EQ(tg::read_decimal_row(row, ',', got.data(), count), plain) << '"' << row << '"';
    for (std::size_t i = 0; plain && i < want.size(); ++i)
      ASSERT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0) << row << " field " << i + 1;
    EXPECT_EQ(got[std::size_t(count)], 7.0) << row;  // nothing written past the fields asked for
  };
  const std::string fixed = "     12.34,    -56.78,      0.00,     -0.00,1234567.89";
  for (const char* row :
       {"     12.34,    -56.78,      0.00,     -0.00,1234567.89",  // put_f's layout
        "1,2.5,-3,.5,-.25", " 1 , 2 ,\t3\r,4,5", "1,2,3,4,5,6 and more",
        "0001234.56,     12.34,     12.34,     12.34,     12.34",  // leading zeros
        "     12.34,     12.34,     12.34,     12.34,     12.3 ",  // a short last field
        "     12.34,     12.34,     12.34,     12.34",             // one field short
        "     12.34,     12.34,,     12.34,     12.34",            // an empty field
        "     12.34,    +12.34,     12.34,     12.34,     12.34",  // a sign the rule refuses
        "     12.34,   1.2e+01,     12.34,     12.34,     12.34",  // an exponent
        "     12.34,  - 12.34 ,     12.34,     12.34,     12.34",  // a blank after the sign
        "     12.34,   12.3.4 ,     12.34,     12.34,     12.34",  // two points
        "     12.34,     --1.0,     12.34,     12.34,     12.34", "1234567890123456,1,2,3,4",
        "123456789012345,1,2,3,4", "", ",", "1,2,3,4,"})
    same(row, 5);
  // put_f's fields of every width and precision the quick path takes, then
  // the same rows with one byte changed.
  std::mt19937 rng(20261218);
  const std::string bytes = " -.,0123456789e+\tx";
  for (int i = 0; i < 60000; ++i) {
    const int width = 8 + int(rng() % 9), decimals = 1 + int(rng() % std::min(8, width - 3));
    const int count = 1 + int(rng() % 14);
    std::string row;
    for (int f = 0; f < count; ++f) {
      if (f > 0) row += ',';
      const double scale = std::pow(10.0, double(rng() % unsigned(width - decimals - 1)));
      const double v = (double(rng()) / 4294967296.0 - 0.3) * scale;
      tg::append_f(row, v, width, decimals);
    }
    if (rng() % 4 == 0) row += ",tail";
    same(row, count);
    std::string changed = row;
    changed[rng() % changed.size()] = bytes[rng() % bytes.size()];
    same(changed, count);
    same(row.substr(0, rng() % (row.size() + 1)), count);
  }
  same(fixed, 5);
}
