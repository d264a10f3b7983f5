#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> list;
  SplitValueList(list, text, separator);
  return list;
}

using Strings = std::vector<std::string>;

TEST(SplitValueList, CasesOfTheFormat) {
  struct Case {
    std::string text, separator;
    Strings expected;
  };
  const std::vector<Case> cases = {
      {"a,,b", ",", {"a", "b"}},               // empty pieces dropped
      {"\"x, y\",z", ",", {"x, y", "z"}},      // a quoted stretch keeps its separator
      {"\"", ",", {""}},                       // a lone double quote: one empty element
      {" 1 ,  2 , 3 ", ",", {"1", "2", "3"}},  // pieces trimmed
      {"a\xE3\x80\x80"
       "b",
       " ",
       {"a", "b"}},  // a full-width space is a blank
      {"..\\Data\\x.txt", "\\", {"..", "Data", "x.txt"}},
      {"K = \"x=y\"", "=", {"K", "x=y"}},
      {"a = b = c", "=", {"a", "b", "c"}},
      {"\"\"a\"\"", ",", {"a"}},  // every quote at either end goes
      {"  \t ", ",", {}},         // nothing but blanks
      {",a,,\tb ,", ",", {"a", "b"}},
      {"a<>b <> <>", "<>", {"a", "b"}},  // a separator of two characters
      {" x  y ", "", {"x  y"}},          // no separator: the whole text
      {"1 2\t3", " ", {"1", "2\t3"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.separator), c.expected) << c.text;
}

TEST(SplitValueList, AppendsAndCountsTheWholeList) {
  Strings list = {"first"};
  EXPECT_EQ(SplitValueList(list, "a,b", ","), 3);
  EXPECT_EQ(list, (Strings{"first", "a", "b"}));
  EXPECT_EQ(SplitValueList(list, "", ","), 0);  // an empty text returns 0, list untouched
  EXPECT_EQ(list.size(), 3u);
  // The elements held before lose their quotes as the new ones do.
  list = {"\"q\""};
  EXPECT_EQ(SplitValueList(list, "a", ","), 2);
  EXPECT_EQ(list, (Strings{"q", "a"}));
}

TEST(FormatReal, ExamplesOfTheFormat) {
  struct Case {
    int precision;
    bool integerForm;
    double value;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {8, false, 1.5, "1.5"},
      {8, false, 100.0, "100.0"},
      {8, false, -0.00000001, "0.0"},  // "-0.0000000" -> "-0" -> "0" -> "0.0"
      {8, false, 0.123456789, "0.1234568"},
      {8, true, 100.0, "100"},
      {0, false, 2.25, "2.25"},  // precision below 1 formats like "%f"
      {-3, false, 1.0 / 3.0, "0.333333"},
      {11, false, 1.0 / 3.0, "0.3333333333"},
      {2, true, 45.0, "45"},
      {2, false, 0.2, "0.2"},
      {2, false, -10.0, "-10.0"},
      {1, false, 2.5, "2.0"},  // no decimals: "%.0f" rounds half to even
      {8, false, 1e20, "100000000000000000000.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReal(c.precision, c.integerForm, c.value), c.expected) << c.value;
}

TEST(ParseLeadingNumber, StopsAtTheFirstCharacterNotOfTheNumber) {
  EXPECT_EQ(ParseLeadingInt("1961,"), 1961);
  EXPECT_EQ(ParseLeadingInt("  -12x"), -12);
  EXPECT_EQ(ParseLeadingInt("+7"), 7);
  EXPECT_EQ(ParseLeadingInt("12.7"), 12);
  EXPECT_EQ(ParseLeadingInt("abc"), std::nullopt);
  EXPECT_EQ(ParseLeadingInt(""), std::nullopt);
  EXPECT_EQ(ParseLeadingInt("+-3"), std::nullopt);
  EXPECT_EQ(ParseLeadingInt("99999999999"), std::nullopt);  // does not fit: not a value
  EXPECT_EQ(ParseLeadingReal("1.5e3,"), 1500.0);
  EXPECT_EQ(ParseLeadingReal("\t.5 m"), 0.5);
  EXPECT_EQ(ParseLeadingReal("-2.25D0"), -2.25);
  EXPECT_EQ(ParseLeadingReal(",1"), std::nullopt);
}

TEST(StripNamelistLine, CutsCommentsAndTrailingCommas) {
  struct Case {
    std::string line;
    bool usable;
    std::string stripped;
  };
  const std::vector<Case> cases = {
      {"  Key = 5,,  ", true, "Key = 5"},
      {"Simu_year = 10000,\t! years", true, "Simu_year = 10000"},
      {"   ", false, ""},
      {"! comment", false, ""},
      {"/", false, ""},
      {"&General", true, "&General"},
      {"Path = 'a!b',", true, "Path = 'a!b'"},  // '!' inside quotes is kept
      {"Path = \"a!b\" ! note", true, "Path = \"a!b\""},
      {"Name = 'it''s!',  ! x", true, "Name = 'it''s!'"},
      {",,,", false, ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(StripNamelistLine(line), c.usable) << c.line;
    if (c.usable) EXPECT_EQ(line, c.stripped);
  }
}

class ReadNamelistValueTest : public ::testing::Test {
 protected:
  std::string Read(const std::string& text, std::string_view group, std::string_view key) {
    m_file.SetText(text);
    return ReadNamelistValue(m_file, group, key);
  }
  NamelistFile m_file;
};

TEST_F(ReadNamelistValueTest, KeysCompareWithoutCaseBlanksOrPercent) {
  EXPECT_EQ(Read("&G\nParam(2)%RangeX = 1, 2,\n/\n", "G", "Param(2).RangeX"), "1, 2");
  EXPECT_EQ(Read("&G\nParam (2). rangex = 7,\n/\n", "G", "Param(2)%RangeX"), "7");
  EXPECT_EQ(Read("&G\nparam(2).RANGEX = 8,\n/\n", "G", " Param( 2 )%RangeX "), "8");
}

TEST_F(ReadNamelistValueTest, GroupLinesMatchWithoutCaseAndWithBlanksAfterTheAmpersand) {
  EXPECT_EQ(Read("&general\nA = 1,\n/\n", "GENERAL", "A"), "1");
  EXPECT_EQ(Read("&   General ! note\nA = 2,\n/\n", "general", "a"), "2");
  EXPECT_EQ(Read("&Other\nA = 3,\n/\n", "General", "A"), "");
}

TEST_F(ReadNamelistValueTest, TheGroupRunsToTheNextGroupLineAndTheFirstOccurrenceWins) {
  const std::string text = "&G\nA = 1,\nA = 2,\n/\nB = 3,\n&H\nC = 4,\n/\n&G\nD = 5,\n/\n";
  EXPECT_EQ(Read(text, "G", "A"), "1");  // the first of two entries
  EXPECT_EQ(Read(text, "G", "B"), "3");  // after "/" but before the next group line
  EXPECT_EQ(Read(text, "G", "C"), "");   // in another group
  EXPECT_EQ(Read(text, "G", "D"), "");   // only the first occurrence of a group is searched
  EXPECT_EQ(Read(text, "H", "C"), "4");
}

TEST_F(ReadNamelistValueTest, ValueForms) {
  struct Case {
    std::string entry, expected;
  };
  const std::vector<Case> cases = {
      {"K = 'x=y',", "x=y"},          // '=' inside quotes reads whole
      {"K = b = c", "b"},             // unquoted: the second piece
      {"K = 'a, b',", "a, b"},        // a list keeps its content
      {"K = 'a', 'b',", "a\", \"b"},  // quotes inside a list read as double quotes
      {"K = 'a\xE3\x80\x80"
       "b',",
       "a b"},  // a full-width space reads as a blank
      {"K = '',", ""},
      {"K = .true.,\t! flag", ".true."},
      {"K = 1.5,", "1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Read("&G\n" + c.entry + "\n/\n", "G", "K"), c.expected) << c.entry;
}

TEST_F(ReadNamelistValueTest, ExclamationMarkInsideQuotesIsPartOfTheValue) {
  // Cut at the '!' this read as "a", while the engines read "a!b".
  EXPECT_EQ(Read("&G\nK = 'a!b',\t! note\n/\n", "G", "K"), "a!b");
  EXPECT_EQ(Read("&G\nK = \"x ! y\", ! note\n/\n", "G", "K"), "x ! y");
  EXPECT_EQ(Read("&G\nK = 1, ! 'quoted' note\n/\n", "G", "K"), "1");
}

TEST_F(ReadNamelistValueTest, DoubledQuoteInsideQuotesReadsAsOneApostrophe) {
  EXPECT_EQ(Read("&G\nK = 'it''s',\n/\n", "G", "K"), "it's");
  EXPECT_EQ(Read("&G\nK = '''x''',\n/\n", "G", "K"), "'x'");
  EXPECT_EQ(Read("&G\nK = 'a''b, c',\n/\n", "G", "K"), "a'b, c");
}

TEST_F(ReadNamelistValueTest, AListOverSeveralLinesReadsAsOneList) {
  const std::string text = "&G\nV = 1, 2,\n  3, 4,\n\n! note\n  5\nW = 9,\n/\n";
  EXPECT_EQ(Read(text, "G", "V"), "1, 2, 3, 4, 5");
  EXPECT_EQ(Read(text, "G", "W"), "9");
}

TEST_F(ReadNamelistValueTest, TheFileStandsAfterTheMatchOrWhereTheSearchStopped) {
  const std::string text = "! head\n&G\nA = 1,\n  2,\nB = 3,\n/\n&H\nC = 4,\n/\n";
  m_file.SetText(text);
  EXPECT_EQ(ReadNamelistValue(m_file, "G", "A"), "1, 2");
  EXPECT_EQ(m_file.Position(), 3u);  // after the matched entry line, continuations unread
  std::string line;
  ASSERT_TRUE(m_file.NextLine(line));
  EXPECT_EQ(line, "  2,");
  EXPECT_EQ(ReadNamelistValue(m_file, "G", "Z"), "");
  EXPECT_EQ(m_file.Position(), 7u);  // after the "&H" line that ended the search
  EXPECT_EQ(ReadNamelistValue(m_file, "X", "A"), "");
  EXPECT_EQ(m_file.Position(), 9u);  // the end: the group never came
  m_file.SetPosition(1);
  EXPECT_EQ(ReadNamelistValue(m_file, "G", "  "), "");
  EXPECT_EQ(m_file.Position(), 1u);  // an empty key leaves the file alone
}

TEST_F(ReadNamelistValueTest, ReadsCodePage932FilesWithCrLf) {
  // "&General\r\nLabel = '表',\r\n/\r\n" in code page 932: 表 is 0x95 0x5C.
  m_file.SetText(tg::decode_text("&General\r\nLabel = '\x95\x5C',\r\n/\r\n"));
  EXPECT_EQ(ReadNamelistValue(m_file, "General", "Label"), "表");
}

TEST(NamelistFile, OpensFilesWhoseNameDiffersInCase) {
  tg::testing::TempDir dir;
  tg::testing::write_file(dir / "Case/casedata.tvi", "&General\nCaseName = 'c1',\n/\n");
  NamelistFile file;
  ASSERT_TRUE(file.Open(dir / "case/CaseData.tvi"));
  EXPECT_EQ(ReadNamelistValue(file, "General", "CaseName"), "c1");
  EXPECT_FALSE(file.Open(dir / "Case/missing.tvi"));
  EXPECT_FALSE(file.Open(dir / "Case"));
  EXPECT_EQ(ReadNamelistValue(file, "General", "CaseName"), "");
}

// The file holds its text once; its lines and index are kept as places in
// that text, so a copy reads alone once the original is gone.
TEST(NamelistFile, ACopyReadsAloneAfterTheOriginalIsGone) {
  auto original = std::make_unique<NamelistFile>();
  original->SetText("\xEF\xBB\xBF&G\r\nA = 1,\r\nB = 'x',\r\n/\r\n", "f.tvi");
  EXPECT_EQ(ReadNamelistValue(*original, "G", "A"), "1");  // indexed before the copy
  NamelistFile copy = *original;
  NamelistFile assigned;
  assigned = *original;
  original.reset();
  for (NamelistFile* file : {&copy, &assigned}) {
    EXPECT_EQ(ReadNamelistValue(*file, "G", "B"), "x");
    EXPECT_EQ(file->EntryLine("g", "a"), 2u);
    ASSERT_EQ(file->LineCount(), 4u);
    EXPECT_EQ(file->Line(0), "&G");  // no byte-order mark, no CR
    EXPECT_EQ(file->Lines(), (std::vector<std::string>{"&G", "A = 1,", "B = 'x',", "/"}));
    file->Rewind();
    std::string line;
    ASSERT_TRUE(file->NextLine(line));
    EXPECT_EQ(line, "&G");
    EXPECT_EQ(file->Position(), 1u);
  }
}

// Keys compare in upper case eight bytes at a time: only 'a'..'z' change,
// not their neighbours '`' and '{' (whose upper forms would be '@' and '['),
// and a blank or '%' anywhere in a long key still counts.
TEST(NamelistFile, LongKeysCompareByTheirLettersOnly) {
  NamelistFile file;
  file.SetText(
      "&G\n"
      "Param(12)%Long_Name_az = 1\n"
      "Key`{long`{name = 2\n"
      "abcdefghijklmnopqrstuvwxyz = 3\n"
      "/\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"param (12).LONG_NAME_AZ", "1"},
      {"PARAM(12)%long_name_AZ", "1"},
      {"Param(12).Long_Name_az   ", "1"},
      {"KEY`{LONG`{NAME", "2"},
      {"key@[long@[name", ""},
      {"KEY@{LONG`{NAME", ""},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "3"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", ""},
  };
  for (const auto& [key, value] : cases) EXPECT_EQ(ReadNamelistValue(file, "G", key), value) << key;
}

TEST(NamelistWriters, LinesOfTheFormat) {
  std::string out;
  WriteNamelistGroup(out, "General");
  WriteNamelistCommentLine(out, " as is ");
  WriteNamelistInteger(out, "Simu_year", 10000, "simulation years");
  WriteNamelistLogical(out, "Modify", true, {});
  WriteNamelistLogical(out, "Flag", false, "!! off ");
  WriteNamelistReal(out, "rsim", 500.0, {});
  WriteNamelistReal(out, "z0", 0.123456789, {});
  WriteNamelistReal(out, "coarse", 0.123456789, {}, 3);
  WriteNamelistString(out, "Path", "  ../a b/x.txt ", {}, true);
  WriteNamelistString(out, "Bare", "  v  ", {}, false);
  WriteNamelistString(out, "Empty", "", {}, true);
  WriteNamelistString(out, "Nothing", "   ", {}, false);  // no line at all
  WriteNamelistString(out, "Quote", "it's", {}, true);
  out += "/\n";
  EXPECT_EQ(out,
            "&General\n"
            "! as is \n"
            "Simu_year = 10000,\t! simulation years\n"
            "Modify = .true.,\n"
            "Flag = .false.,\t! off\n"
            "rsim = 500.0,\n"
            "z0 = 0.1234568,\n"
            "coarse = 0.12,\n"
            "Path = '  ../a b/x.txt ',\n"
            "Bare = v,\n"
            "Empty = '',\n"
            "Quote = 'it''s',\n"
            "/\n");
}

TEST(NamelistWriters, CommentFormat) {
  EXPECT_EQ(FormatNamelistComment({}), "");
  EXPECT_EQ(FormatNamelistComment("  !  "), "");
  EXPECT_EQ(FormatNamelistComment(" !!  note ! more "), "\t! note ! more");
  std::string group;
  WriteNamelistGroup(group, "G", "c");
  EXPECT_EQ(group, "&G\t! c\n");
}

// What the entry writers write reads back the same through the GUI lookup and
// through the engines' group reader.
TEST(NamelistWriters, EntriesReadBackThroughBothReaders) {
  const std::vector<std::string> texts = {"plain",         "C:\\Proj\\Data 1\\x.txt",
                                          "../a b/表.txt", "a!b",
                                          "x=y",           "it's",
                                          "'quoted'",      "a, b",
                                          " padded ",      "データフォルダー"};
  const std::vector<int32_t> ints = {0, -7, 2147483647};
  const std::vector<double> reals = {0.0, 1.5, -0.1234567, 6378136.0, 1e-7};
  std::string out;
  WriteNamelistGroup(out, "Round");
  for (std::size_t i = 0; i < texts.size(); ++i)
    WriteNamelistString(out, "Text" + std::to_string(i + 1), texts[i], "comment", true);
  for (std::size_t i = 0; i < ints.size(); ++i)
    WriteNamelistInteger(out, "Int(" + std::to_string(i + 1) + ")", ints[i], {});
  for (std::size_t i = 0; i < reals.size(); ++i)
    WriteNamelistReal(out, "Real" + std::to_string(i + 1), reals[i], "r");
  WriteNamelistLogical(out, "Yes", true, {});
  WriteNamelistLogical(out, "No", false, "n");
  out += "/\n";

  NamelistFile file;
  file.SetText(out);
  tg::LineReader reader;
  reader.set_text(out, "round.tvi");
  std::vector<std::string> engineTexts(texts.size());
  std::vector<int32_t> engineInts(ints.size());
  std::vector<double> engineReals(reals.size());
  bool yes = false, no = true;
  tg::GroupSpec spec("Round");
  for (std::size_t i = 0; i < texts.size(); ++i)
    spec.add("Text" + std::to_string(i + 1), engineTexts[i]);
  spec.add_array("Int", ints.size(),
                 [&](std::size_t i) { return tg::FreeTarget(&engineInts[i - 1]); });
  for (std::size_t i = 0; i < reals.size(); ++i)
    spec.add("Real" + std::to_string(i + 1), engineReals[i]);
  spec.add("Yes", yes).add("No", no);
  ASSERT_EQ(tg::read_control_group(reader, spec, tg::GroupSearch::from_start), 0) << out;

  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string key = "Text" + std::to_string(i + 1);
    const std::string gui = ReadNamelistValue(file, "Round", key);
    EXPECT_EQ(gui, texts[i]) << key;
    EXPECT_EQ(engineTexts[i], texts[i]) << key;
  }
  for (std::size_t i = 0; i < ints.size(); ++i) {
    const std::string key = "Int(" + std::to_string(i + 1) + ")";
    EXPECT_EQ(ParseLeadingInt(ReadNamelistValue(file, "Round", key)), ints[i]);
    EXPECT_EQ(engineInts[i], ints[i]);
  }
  for (std::size_t i = 0; i < reals.size(); ++i) {
    const std::string key = "Real" + std::to_string(i + 1);
    // Seven decimals: the written value, not the double, is what comes back.
    const double written = *ParseLeadingReal(FormatReal(8, false, reals[i]));
    EXPECT_EQ(ParseLeadingReal(ReadNamelistValue(file, "Round", key)), written);
    EXPECT_EQ(engineReals[i], written);
  }
  EXPECT_EQ(ReadNamelistValue(file, "Round", "Yes"), ".true.");
  EXPECT_EQ(ReadNamelistValue(file, "Round", "No"), ".false.");
  EXPECT_TRUE(yes);
  EXPECT_FALSE(no);
}

}  // namespace
}  // namespace tg::gui
