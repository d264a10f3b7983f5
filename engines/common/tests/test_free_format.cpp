/*
 * Checks the free-format reader and writer: FreeReader takes values from a LineReader into the
 * variables passed to it, and FreeLine builds a line from values. A read may continue over several
 * lines, while read_row keeps to one. Statuses tell a complete record from the end of the text, a
 * bad value or a short row.
 */
#include <gtest/gtest.h>

#include "common/free_format.h"

using namespace tg;

namespace {

struct Record {
  int32_t i = -7;
  double a = -1, b = -1, c = -1;
  std::string s = "keep";
};

// Fields are filled in the order i, a, b, c, s. Those read before a failure keep their new values,
// unlike the entries of a control group.
int read_record(const std::string& text, Record& r) {
  LineReader lines;
  lines.set_text(text);
  FreeReader reader(lines);
  return reader.read(r.i, r.a, r.b, r.c, r.s);
}

}  // namespace

TEST(FreeReader, RecordCases) {
  struct Case {
    const char* name;
    const char* text;
    int status;
    int32_t i;
    double a, b, c;
    const char* s;
  };
  // An empty field or a repeat count without a value leaves its variables alone: 2* skips a and b,
  // so the 4 goes to c. A slash ends the record with success and the rest keep their presets. When
  // the text runs out after 5 1.5 and 2, i, a and b are set and c stays -1.
  const Case cases[] = {
      {"blanks", "5 1.5 2 3e2 word", kReadOk, 5, 1.5, 2, 300, "word"},
      {"commas and tabs", "5,1.5,\t2 , 3d2,'a b'", kReadOk, 5, 1.5, 2, 300, "a b"},
      {"empty field keeps value", "5,,2,,z", kReadOk, 5, -1, 2, -1, "z"},
      {"empty last field", "5,1,2,3,,", kReadOk, 5, 1, 2, 3, "keep"},
      {"slash ends record", "5 1.5 / 9 9", kReadOk, 5, 1.5, -1, -1, "keep"},
      {"repeat count", "5 3*0.5 x", kReadOk, 5, 0.5, 0.5, 0.5, "x"},
      {"null repeat", "5 2* 4 x", kReadOk, 5, -1, -1, 4, "x"},
      {"continues on next line", "5 1.5\n\n2\n3 txt rest ignored", kReadOk, 5, 1.5, 2, 3, "txt"},
      {"crlf", "5 1.5\r\n2 3 y\r\n", kReadOk, 5, 1.5, 2, 3, "y"},
      {"fortran reals", "+5 .5 1. -2.5E-1 t", kReadOk, 5, 0.5, 1, -0.25, "t"},
      {"runs out", "5 1.5\n2", kReadEnd, 5, 1.5, 2, -1, "keep"},
      {"not a number", "5 x 2 3 y", kReadBadValue, 5, -1, -1, -1, "keep"},
      {"real for integer", "5.5 1 2 3 y", kReadBadValue, -7, -1, -1, -1, "keep"},
      {"no nan", "5 nan 2 3 y", kReadBadValue, 5, -1, -1, -1, "keep"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Record r;
    EXPECT_EQ(read_record(k.text, r), k.status);
    EXPECT_EQ(r.i, k.i);
    EXPECT_EQ(r.a, k.a);
    EXPECT_EQ(r.b, k.b);
    EXPECT_EQ(r.c, k.c);
    EXPECT_EQ(r.s, k.s);
  }
}

TEST(FreeReader, RestOfLineSkippedAndEndOfFileAfterLastRecord) {
  LineReader lines;
  lines.set_text("1 2 3 extra\n4 5 6\n");
  FreeReader reader(lines);
  int32_t a = 0, b = 0;
  EXPECT_EQ(reader.read(a, b), kReadOk);
  EXPECT_EQ(a * 10 + b, 12);
  // The first read dropped "3 extra", so this one starts on the second line.
  EXPECT_EQ(reader.read(a, b), kReadOk);
  EXPECT_EQ(a * 10 + b, 45);
  EXPECT_EQ(reader.read(a, b), kReadEnd);
}

TEST(FreeReader, CodePage932TextIsDecoded) {
  LineReader lines;
  // Decoding comes first, so the reader is given text that is already converted.
  lines.set_text(decode_text("'\x93\x8C\x8B\x9E' 3\n"));
  FreeReader reader(lines);
  std::string name;
  int32_t n = 0;
  EXPECT_EQ(reader.read(name, n), kReadOk);
  EXPECT_EQ(name, "東京");
  EXPECT_EQ(n, 3);
}

TEST(FreeReader, ArraysAndLogicals) {
  LineReader lines;
  lines.set_text("1, 2*7\n.true. F .FALSE. T");
  FreeReader reader(lines);
  double v[3] = {};
  EXPECT_EQ(reader.read_array(v), kReadOk);
  // 2*7 fills v[1] and v[2].
  EXPECT_EQ(v[2], 7.0);
  bool b[4] = {false, true, true, false};
  EXPECT_EQ(reader.read(b[0], b[1], b[2], b[3]), kReadOk);
  EXPECT_TRUE(b[0] && !b[1] && !b[2] && b[3]);
}

TEST(FreeLine, Layout) {
  // Integers take 12 columns, right-aligned: 11 blanks and the 5.
  EXPECT_EQ((FreeLine() << "abc" << int32_t(5)).str(), " abc           5");
  EXPECT_EQ((FreeLine() << int32_t(5) << int32_t(-6)).str(), "           5          -6");
  // Texts in a row are joined without a blank between them.
  EXPECT_EQ((FreeLine() << "nrerror: tag:" << "gammln_s arg").str(), " nrerror: tag:gammln_s arg");
  // Reals use the shortest digits of their own type, so 0.1f is not written with the extra digits
  // of its double value.
  EXPECT_EQ((FreeLine() << 35.6581 << 2.0 << 0.1f).str(), " 35.6581 2.0 0.1");
  EXPECT_EQ((FreeLine() << int32_t(3) << "finish").str(), "           3 finish");
  // What the writer writes, the reader reads back exactly.
  const double x = 0.1 + 0.2;
  LineReader lines;
  lines.set_text((FreeLine() << x).str());
  FreeReader reader(lines);
  double y = 0;
  EXPECT_EQ(reader.read(y), kReadOk);
  // Exact equality is meant: the sum is 0.30000000000000004 and needs all 17 digits.
  EXPECT_EQ(y, x);
}

// Table rows are one line each: a short row is refused at its line instead of
// taking values from the next one, blank lines are skipped.
TEST(FreeReader, RowsNeverContinueOnTheNextLine) {
  LineReader lines;
  lines.set_text("1 2\n\n  \n3\n4 5\n", "rows.txt");
  FreeReader reader(lines);
  int32_t a = 0, b = 0;
  EXPECT_EQ(reader.read_row(a, b), kReadOk);
  EXPECT_EQ(a * 10 + b, 12);
  EXPECT_EQ(reader.read_row(a, b), kReadShortRow);
  EXPECT_EQ(lines.line_number(), 4u);
  // The short row is used up, so reading resumes at 4 5.
  EXPECT_EQ(reader.read_row(a, b), kReadOk);
  EXPECT_EQ(a * 10 + b, 45);
  EXPECT_EQ(reader.read_row(a, b), kReadEnd);
  float f = 0;
  // The reader works on the same LineReader, so the new text is what it reads next.
  lines.set_text("1e300\n");
  EXPECT_EQ(reader.read_row(f), kReadBadValue) << "beyond single precision";
}
