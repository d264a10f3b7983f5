// The control-group reader: the forms the GUI writers and hand-written files
// use, the two search modes, and malformed entries.
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/text.h"

namespace tg {
namespace {

// Feeds short texts to read_control_group and checks the values stored, the status returned and
// the wording of failures. spec_for ties key names to the fields of a Record, and read_text runs a
// text through a LineReader into that record. Its numbers start at -1 and its text at "default",
// so a key that was skipped or refused shows up as an unchanged field. The later tests build their
// own specs to check which way the search runs and how array components of records are filled.
struct Record {
  int32_t i = -1;
  float r = -1;
  double d = -1;
  bool b = false;
  std::string s = "default";
  std::array<double, 5> a{-1, -1, -1, -1, -1};
  std::array<double, 3> z0{-1, -1, -1};
  std::array<std::string, 3> label{};
  std::array<std::array<int32_t, 2>, 3> part_n{};  // SITE(i)%PART(j)%N
};

// The spec writes through references and pointers into rec, so it may be used only while rec is
// alive. Key names are given in mixed case on purpose: the texts spell them differently and must
// still match.
GroupSpec spec_for(Record& rec) {
  GroupSpec spec("Test_Group");
  spec.add("I", rec.i).add("r", rec.r).add("D", rec.d).add("B", rec.b).add("S", rec.s);
  // The callback gets the index as the text counts it, from 1, so A(1) is rec.a[0]. The size
  // passed here is the upper limit that makes A(6) an index error.
  spec.add_array("A", rec.a.size(), [&rec](std::size_t k) { return FreeTarget(&rec.a[k - 1]); });
  spec.add_component("SITE", "Z0", rec.z0.size(),
                     [&rec](std::size_t k) { return FreeTarget(&rec.z0[k - 1]); });
  // Lower-case "site" next to "SITE" above: both spellings must lead to the same record array.
  spec.add_component("site", "name", rec.label.size(),
                     [&rec](std::size_t k) { return FreeTarget(&rec.label[k - 1]); });
  // The inner index is part of the key text, one component for each j, which leaves only the
  // record index k to the callback: site(1).part(2).N lands in part_n[0][1]. The callback runs
  // after this loop has ended, so j has to be captured by value.
  for (std::size_t j = 1; j <= 2; ++j)
    spec.add_component("SITE", "PART(" + std::to_string(j) + ")%N", rec.part_n.size(),
                       [&rec, j](std::size_t k) { return FreeTarget(&rec.part_n[k - 1][j - 1]); });
  return spec;
}

// Each call reads from the top of a new LineReader, so no position carries over between calls.
// Fields whose keys the text leaves out keep what rec held before.
int read_text(const std::string& text, Record& rec, GroupSearch mode = GroupSearch::forward) {
  LineReader file;
  file.set_text(text, "test.tvi");
  return read_control_group(file, spec_for(rec), mode);
}

// The text puts a foreign group with its own i = 99 first, so a reader that took keys before
// finding its group would show it. It also mixes CRLF line ends, a tab, comments after a value and
// on a line alone, and an indented group name in another case.
TEST(ControlGroup, ReadsTheFormsWritersAndUsersProduce) {
  Record rec;
  const std::string text =
      "! 最接近時パラメータの抽出\r\n"
      "&Other\r\n i = 99\r\n/\r\n"
      "  &test_GROUP\r\n"
      "i = 7\t! 気象官署ID\r\n"
      "R = 500,\r\n"
      "! a comment line inside the group\r\n"
      "d = 1.5d3, b = .True.\r\n"
      "s = 'it''s C:\\cases\\A'\r\n"
      "A = 2*0.5, , 4\r\n"
      "Site(2).Z0 = 0.1\r\n"
      "SITE(3)%z0 = 0.2\r\n"
      "site(1)%name = \"x 'y'\"\r\n"
      "site(1).part(2).N = 5\r\n"
      "SITE(3)%Part ( 1 ) % n = 6\r\n"
      "i = 8\r\n"
      "/ the rest of this line is ignored\r\n";
  ASSERT_EQ(read_text(text, rec), 0);
  EXPECT_EQ(rec.i, 8);  // a key given twice keeps the last value
  // The comma after 500 only ends the value; it does not count as a second, empty one.
  EXPECT_EQ(rec.r, 500.0f);
  // A D exponent reads like an E: 1.5d3 is 1.5 * 1000. The entry for b follows on the same line
  // after a comma.
  EXPECT_EQ(rec.d, 1500.0);
  EXPECT_TRUE(rec.b);
  // Two single quotes inside a quoted text stand for one, while a backslash is an ordinary
  // character and starts no escape.
  EXPECT_EQ(rec.s, "it's C:\\cases\\A");
  // 2*0.5 fills elements 1 and 2, the empty place between the commas leaves element 3 at -1, and 4
  // goes to element 4. A list shorter than the array leaves the tail alone.
  EXPECT_EQ(rec.a, (std::array<double, 5>{0.5, 0.5, -1, 4, -1}));
  // A dot and a percent sign both join a record to its component.
  EXPECT_EQ(rec.z0, (std::array<double, 3>{-1, 0.1, 0.2}));
  EXPECT_EQ(rec.label[0], "x 'y'");
  EXPECT_EQ(rec.part_n[0][1], 5);  // a field of a nested record
  // Blanks inside the key, around the brackets and the percent sign, do not matter.
  EXPECT_EQ(rec.part_n[2][0], 6);
}

TEST(ControlGroup, ValueForms) {
  struct Case {
    const char* entries;
    int32_t i;
    bool b;
    std::array<double, 5> a;
  };
  // Blanks are enough to separate entries, and a value list runs on until the next KEY = or the
  // slash, across line ends too. A start index shifts the whole list: a(2) = 1, 2, 3 fills
  // elements 2 to 4. In 3* , 7 the repeat count without a value skips three places, so 7 lands in
  // element 4.
  const Case cases[] = {
      {"i = +3 b = T", 3, true, {-1, -1, -1, -1, -1}},
      {"i=-4,b=.f.,", -4, false, {-1, -1, -1, -1, -1}},
      {"b = false a(2) = 1, 2, 3", -1, false, {-1, 1, 2, 3, -1}},
      {"a = 1 2\n 3, 4 ,5", -1, false, {1, 2, 3, 4, 5}},
      {"a(5)=.5E1 i = 1 /", 1, false, {-1, -1, -1, -1, 5}},
      {"a = 3* , 7", -1, false, {-1, -1, -1, 7, -1}},
  };
  for (const Case& c : cases) {
    Record rec;
    // Entries begin on the line of the group name itself. In the row that has its own slash the
    // group closes there and the appended one is not needed.
    ASSERT_EQ(read_text(std::string("&TEST_GROUP ") + c.entries + "\n/\n", rec), 0) << c.entries;
    EXPECT_EQ(rec.i, c.i) << c.entries;
    EXPECT_EQ(rec.b, c.b) << c.entries;
    EXPECT_EQ(rec.a, c.a) << c.entries;
  }
}

// Each malformed entry ends the read with its status, stores nothing of the
// entry, and is described by its line, its key and what is wrong.
TEST(ControlGroup, MalformedEntriesEndWithAStatusAndStoreNothing) {
  struct Case {
    const char* text;
    int status;
    const char* detail;  // group_failure_detail after the file name "test.tvi"
  };
  const Case cases[] = {
      {"&test_group\nstation = 1\n/\n", kGroupUnknownKey,
       ", line 2, key STATION: no such key in &Test_Group"},
      {"&test_group\nsite(1)%h = 1\n/\n", kGroupUnknownKey,
       ", line 2, key SITE(1)%H: no such key in &Test_Group"},
      {"&test_group\na(6) = 1\n/\n", kGroupBadIndex, ", line 2, key A(6): index 6 outside 1 to 5"},
      {"&test_group\na(0) = 1\n/\n", kGroupBadIndex, ", line 2, key A(0): index 0 outside 1 to 5"},
      {"&test_group\na(x) = 1\n/\n", kGroupBadIndex,
       ", line 2: an index that is not a whole number"},
      {"&test_group\na(4) = 1, 2, 3\n/\n", kGroupBadIndex,
       ", line 2, key A(4): 3 values for 2 places"},
      {"&test_group\na = 6*1\n/\n", kGroupBadIndex, ", line 2, key A: 6 values for 5 places"},
      {"&test_group\na = 99999999999999*1\n/\n", kGroupBadIndex,
       ", line 2, key A: a repeat count beyond any array"},
      {"&test_group\ni(1) = 1\n/\n", kGroupBadIndex,
       ", line 2, key I(1): an index on a key that holds one value"},
      {"&test_group\ni = 2, 3\n/\n", kGroupBadIndex, ", line 2, key I: 2 values for one"},
      {"&test_group\nb = 'T'\n/\n", kGroupBadValue,
       ", line 2, key B: 'T' is a quoted text where a value belongs"},
      {"&test_group\ns = unquoted\n/\n", kGroupBadValue,
       ", line 2, key S: 'unquoted' is a text without quotes"},
      {"&test_group\ni = '7'\n/\n", kGroupBadValue,
       ", line 2, key I: '7' is a quoted text where a value belongs"},
      // A value on a line after its key names the value's line.
      {"&test_group\na = 1,\n  x, 3\n/\n", kGroupBadValue, ", line 3, key A: 'x' is not a number"},
      {"&test_group\ns = 'open\n/\n", kGroupBadSyntax,
       ", line 2, key S: a quoted text not closed on its line"},
      {"&test_group\n= 1\n/\n", kGroupBadSyntax,
       ", line 2: '= 1' where an entry KEY = value belongs"},
      {"&test_group\ni = 1\n&next\n/\n", kGroupBadSyntax,
       ", line 3: '&next' where an entry KEY = value belongs"},
      {"\n&test_group\ni = 1\n", -1, ", line 2: the group &Test_Group has no closing '/'"},
      {"&test_groupX\ni = 1\n/\n", -1, ": no group &Test_Group"},
      {"", -1, ": no group &Test_Group"},
      // Malformed numbers: each kind of fault says what it is.
      {"&test_group\nr = 500.0x\n/\n", kGroupBadValue, ", line 2, key R: '500.0x' is not a number"},
      {"&test_group\nd = 1.5.2\n/\n", kGroupBadValue, ", line 2, key D: '1.5.2' is not a number"},
      {"&test_group\ni = 101.0\n/\n", kGroupBadValue,
       ", line 2, key I: '101.0' is a real where an integer belongs"},
      {"&test_group\ni = 1e3\n/\n", kGroupBadValue,
       ", line 2, key I: '1e3' is a real where an integer belongs"},
      {"&test_group\ni = 12x\n/\n", kGroupBadValue, ", line 2, key I: '12x' is not an integer"},
      {"&test_group\ni = 2147483648\n/\n", kGroupBadValue,
       ", line 2, key I: '2147483648' is outside the range of a 4-byte integer"},
      {"&test_group\nr = 1e39\n/\n", kGroupBadValue,
       ", line 2, key R: '1e39' is outside the range of a 4-byte real"},
      {"&test_group\nd = 1d400\n/\n", kGroupBadValue,
       ", line 2, key D: '1d400' is outside the range of an 8-byte real"},
      {"&test_group\nr = NaN\n/\n", kGroupBadValue,
       ", line 2, key R: 'NaN' is not a finite number"},
      {"&test_group\nd = -inf\n/\n", kGroupBadValue,
       ", line 2, key D: '-inf' is not a finite number"},
      {"&test_group\ni = nan\n/\n", kGroupBadValue,
       ", line 2, key I: 'nan' is not a finite number"},
      {"&test_group\na = 2*nan\n/\n", kGroupBadValue,
       ", line 2, key A: 'nan' is not a finite number"},
      {"&test_group\nsite(2)%part(1)%n = 1.5\n/\n", kGroupBadValue,
       ", line 2, key SITE(2)%PART(1)%N: '1.5' is a real where an integer belongs"},
  };
  for (const Case& c : cases) {
    Record rec;
    LineReader file;
    file.set_text(c.text, "test.tvi");
    GroupFailure failure;
    // EXPECT instead of ASSERT lets the remaining rows run after one fails, with the row's text
    // naming the culprit.
    EXPECT_EQ(read_control_group(file, spec_for(rec), GroupSearch::forward, &failure), c.status)
        << c.text;
    EXPECT_EQ(group_failure_detail("test.tvi", failure), std::string("test.tvi") + c.detail)
        << c.text;
    // Rows such as a = 1, x, 3 begin with a good value, so this holds only if the whole list is
    // checked before the first element is stored.
    EXPECT_EQ(rec.a, (std::array<double, 5>{-1, -1, -1, -1, -1})) << c.text;
  }
  // A group that reads leaves no failure behind.
  Record rec;
  LineReader file;
  file.set_text("&test_group\ni = 1\n/\n", "test.tvi");
  // Filled with leftovers from an earlier failure, which a successful read has to clear; the
  // detail is then the bare file name.
  GroupFailure failure{7, "X", "old"};
  EXPECT_EQ(read_control_group(file, spec_for(rec), GroupSearch::forward, &failure), 0);
  EXPECT_EQ(group_failure_detail("test.tvi", failure), "test.tvi");
}

// The groups stand in the order Second, First, Third, so asking for First and then Second needs a
// step backwards.
TEST(ControlGroup, ForwardSearchNeverGoesBackFromStartDoes) {
  const std::string text =
      "&Second\n x = 2\n/\n"
      "&First\n x = 1\n/\n"
      "&Third x = 3 /\n";
  int32_t x1 = 0, x2 = 0, x3 = 0;
  GroupSpec first("FIRST"), second("second"), third("Third");
  first.add("X", x1);
  second.add("X", x2);
  third.add("X", x3);

  LineReader file;
  file.set_text(text);
  EXPECT_EQ(read_control_group(file, first, GroupSearch::forward), 0);
  // Six lines are consumed: three of &Second, passed over, and three of &First.
  EXPECT_EQ(file.position(), 6u);  // on the line after the closing '/'
  EXPECT_EQ(read_control_group(file, second, GroupSearch::forward), -1);
  // A group that is not found leaves its targets as they were.
  EXPECT_EQ(x2, 0);

  // &First now lies behind the reader, so without the rewind the next forward search would miss
  // it.
  file.rewind();
  EXPECT_EQ(read_control_group(file, first, GroupSearch::forward), 0);
  // &Third opens, sets its key and closes on a single line.
  EXPECT_EQ(read_control_group(file, third, GroupSearch::forward), 0);
  // The reader stands beyond &Second here, and only the search from the start can reach it.
  EXPECT_EQ(read_control_group(file, second, GroupSearch::from_start), 0);
  EXPECT_EQ(read_control_group(file, first, GroupSearch::from_start), 0);
  EXPECT_EQ(x1, 1);
  EXPECT_EQ(x2, 2);
  EXPECT_EQ(x3, 3);
}

// Array components of plain and indexed records: values fill the elements of
// one record, COMP(j) names one element, and nothing runs into the next record.
TEST(ControlGroup, ArrayComponentsFillTheirElements) {
  struct Sites {
    std::array<float, 3> ref_lat{};
    std::array<std::array<float, 3>, 2> lon{};
    std::array<std::array<float, 2>, 2> wd_a{};  // SITE(i)%WD(j)%A, j = 0, 1
  };
  // Builds the spec anew for the given Sites, whose elements the callbacks point into, and returns
  // the read status. Callbacks for array components get the record index and the element index,
  // both counted from 1.
  auto read = [](const std::string& entries, Sites& s) {
    GroupSpec spec("G");
    // REF has a single record, so the texts name it without an index and the callback ignores the
    // record number.
    spec.add_component_array("REF", "LOCATION%LAT", 1, 3, [&s](std::size_t, std::size_t j) {
      return FreeTarget(&s.ref_lat[j - 1]);
    });
    spec.add_component_array("SITE", "location%lon", 2, 3, [&s](std::size_t i, std::size_t j) {
      return FreeTarget(&s.lon[i - 1][j - 1]);
    });
    // WD counts from 0, so j is used as it stands, while the record index i still needs 1 taken
    // off.
    for (std::size_t j = 0; j <= 1; ++j)
      spec.add_component("SITE", "WD(" + std::to_string(j) + ")%A", 2,
                         [&s, j](std::size_t i) { return FreeTarget(&s.wd_a[i - 1][j]); });
    LineReader file;
    file.set_text("&G\n" + entries + "\n/\n");
    return read_control_group(file, spec, GroupSearch::forward);
  };
  struct Case {
    const char* entries;
    int status;
    std::array<float, 3> ref_lat;
    std::array<float, 3> lon2;
  };
  // A start index leaves only the rest of that record: lon(2) = 45, 6 fills elements 2 and 3, and
  // lon(3) = 1 2 is refused because one place is left, though site(2) would follow in memory.
  // Index 0, index 4 and record 3 fall outside the declared sizes.
  const Case cases[] = {
      {"ref.location.lat = 35.0 41.0 22.5", 0, {35, 41, 22.5f}, {0, 0, 0}},
      {"REF%Location%Lat(2) = 41", 0, {0, 41, 0}, {0, 0, 0}},
      {"site(2)%location%lon = 139 45 5.25", 0, {0, 0, 0}, {139, 45, 5.25f}},
      {"site(2).location.lon(2) = 45, 6", 0, {0, 0, 0}, {0, 45, 6}},
      {"site(2).location.lon = 2*1", 0, {0, 0, 0}, {1, 1, 0}},
      {"ref.location.lat = 1 2 3 4", kGroupBadIndex, {0, 0, 0}, {0, 0, 0}},
      {"site(1)%location%lon(3) = 1 2", kGroupBadIndex, {0, 0, 0}, {0, 0, 0}},
      {"site(2)%location%lon(4) = 1", kGroupBadIndex, {0, 0, 0}, {0, 0, 0}},
      {"site(2)%location%lon(0) = 1", kGroupBadIndex, {0, 0, 0}, {0, 0, 0}},
      {"site(3)%location%lon = 1", kGroupBadIndex, {0, 0, 0}, {0, 0, 0}},
      {"ref.location.lat = 1 x", kGroupBadValue, {0, 0, 0}, {0, 0, 0}},
      {"ref.location.lon = 1", kGroupUnknownKey, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    Sites s;
    EXPECT_EQ(read(c.entries, s), c.status) << c.entries;
    EXPECT_EQ(s.ref_lat, c.ref_lat) << c.entries;
    EXPECT_EQ(s.lon[1], c.lon2) << c.entries;
    // Record 1 stays zero in every row, since the only entry aimed at it is one that fails and
    // stores nothing.
    EXPECT_EQ(s.lon[0], (std::array<float, 3>{})) << c.entries;
  }
  Sites s;
  // Two entries on one line: record 2 with WD(0) goes to wd_a[1][0], record 1 with WD(1) to
  // wd_a[0][1].
  ASSERT_EQ(read("site(2)%wd(0)%a = 1.5 SITE(1).WD(1).A = 2", s), 0);
  EXPECT_EQ(s.wd_a[1][0], 1.5f);
  EXPECT_EQ(s.wd_a[0][1], 2.0f);
}

}  // namespace
}  // namespace tg
