// ReadWindClassData on class tables in TSB_WCD's layout.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/wind_class_data.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// A simulated series (kind 1) of 10000 years: 5 256 000 000 minutes.
constexpr const char* kSimulated =
    "&class_parameter\n"
    "wsc_kind =            1 ! 1:simu, 2:tc/ec\n"
    "simu_year =        10000\n"
    "simu_minute =              5256000000\n"
    "tc_minute =                     100\n"
    "tc_ratio =       0.0000019 ! (%)\n"
    "\n"
    "class_num =            3\n"
    "class_width =    2.50\n"
    "/\n"
    "\n"
    "! class, tcnum, tc\n"
    "&DATA\n"
    "   0.00,            5,      50.0000000\n"
    "   2.50,            3,      30.0000000\n"
    "\n"
    "   5.00,            2,      20.0000000\n"
    "   7.50,            0,       0.0000000\n"
    "total  ,           10,     100.0000000\n"
    "/\n";

TEST(WindClassData, SimulatedSeriesTableWithMinutesBeyondThirtyTwoBits) {
  tt::TempDir dir;
  tt::write_file(dir / "A_ws_class.dat", kSimulated);
  WsClassCaseRecord r;
  // The fields set here differ from what the file holds, so each check below tells an overwritten
  // field from a kept one; the file's wsc_kind 1 must turn the 1 into 0.
  r.dataKind = 1;
  r.simulationYears = 5;
  r.ec_num = 4;  // no key: kept
  // A leftover row: the reader must replace the list, since appending would give five rows instead
  // of four.
  r.classes.push_back({7, 7.0, 7, 7.0, 7.0});
  ASSERT_TRUE(ReadWindClassData(dir / "A_ws_class.dat", r));
  EXPECT_EQ(r.dataKind, 0);
  EXPECT_EQ(r.simulationYears, 10000);
  EXPECT_EQ(r.simu_minute, 5256000000);  // beyond 32 bits
  EXPECT_EQ(r.tc_minute, 100);
  EXPECT_EQ(r.ec_num, 4);
  EXPECT_EQ(r.tc_ratio, 0.0000019);
  EXPECT_EQ(r.classCount, 3);
  EXPECT_EQ(r.classWidth, 2.5);
  // class_num 3 goes with four rows, 0.00 to 7.50 in steps of 2.50: the table has one row more
  // than class_num. The blank line between 2.50 and 5.00 is not a row and does not shift the
  // indices.
  ASSERT_EQ(r.classes.size(), 4u);
  EXPECT_EQ(r.classes[1].index, 1);
  EXPECT_EQ(r.classes[1].value, 2.5);
  EXPECT_EQ(r.classes[1].count, 3);
  EXPECT_EQ(r.classes[1].ratio1, 30.0);
  EXPECT_EQ(r.classes[1].ratio2, 0.0);  // kind 1 reads no second ratio
  EXPECT_EQ(r.classes[3].index, 3);
  // The total row has a word where the class rows have their value, so its index and value hold
  // the markers -1 and -99999.99, while count and ratio come from the file.
  EXPECT_EQ(r.total.index, -1);
  EXPECT_EQ(r.total.value, -99999.99);
  EXPECT_EQ(r.total.count, 10);
  EXPECT_EQ(r.total.ratio1, 100.0);
}

// Kind 2 differs from kind 1 in two ways: the years come from observation_year, and each row
// carries a second ratio. The table also has CR LF line ends, an upper-case TOTAL and no
// class_width, none of which may stop the read.
TEST(WindClassData, ObservedSeriesTable) {
  tt::TempDir dir;
  tt::write_file(dir / "w.dat",
                 "&class_parameter\r\nwsc_kind = 2\r\nobservation_year = 20\r\nsimu_year = 99\r\n"
                 "tc_num = 30\r\nec_num = 70\r\nec_minute = 700\r\nclass_num = 1\r\n/\r\n"
                 "&DATA\r\n 0.00, 4, 40.0, 10.0\r\n 1.00, 6, 60.0, 90.0\r\n"
                 "TOTAL, 10, 100.0, 100.0\r\n/\r\n");
  WsClassCaseRecord r;
  ASSERT_TRUE(ReadWindClassData(dir / "w.dat", r));
  EXPECT_EQ(r.dataKind, 1);
  // simu_year = 99 stands after observation_year in the file, yet must not win for kind 2.
  EXPECT_EQ(r.simulationYears, 20);
  EXPECT_EQ(r.tc_num, 30);
  EXPECT_EQ(r.ec_num, 70);
  EXPECT_EQ(r.ec_minute, 700);
  ASSERT_EQ(r.classes.size(), 2u);
  EXPECT_EQ(r.classes[1].ratio2, 90.0);
  EXPECT_EQ(r.total.ratio2, 100.0);
}

TEST(WindClassData, DamagedFilesAreRefused) {
  // kSimulated: "&DATA" on line 13, class rows on 14, 15, 17 and 18, total on 19.
  const std::string good = kSimulated;
  // Changes the first occurrence only, and `from` must occur in the table: otherwise find gives
  // npos and replace throws std::out_of_range. The edits keep the number of lines, so the line
  // numbers above hold for each edited table.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
    bool missing;
    int32_t code;
    int64_t line;
  } cases[] = {
      {"missing", "", true, tg::kErrorNotFound, 0},
      {"empty", "", false, tg::kErrorRead, 1},
      {"cut: the table without its /", good.substr(0, good.size() - 2), false, tg::kErrorRead, 19},
      {"cut before the total", good.substr(0, good.find("total")), false, tg::kErrorRead, 18},
      {"no class_num", replaced("class_num =            3\n", "\n"), false, tg::kErrorRead, 1},
      {"class_num above the rows", replaced("class_num =            3", "class_num = 4"), false,
       tg::kErrorRead, 19},
      {"class_num below the rows", replaced("class_num =            3", "class_num = 2"), false,
       tg::kErrorRead, 18},
      {"non-numeric row", replaced("   5.00,            2,", "   5.00,            2x,"), false,
       tg::kErrorRead, 17},
      {"NaN ratio", replaced("30.0000000", "nan"), false, tg::kErrorRead, 15},
      {"short row", replaced("   7.50,            0,       0.0000000", "   7.50,            0"),
       false, tg::kErrorRead, 18},
      {"header count is no number", replaced("5256000000", "5256000000abc"), false, tg::kErrorRead,
       4},
      {"no table", "&class_parameter\nclass_num = 5\n/\n", false, tg::kErrorRead, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    if (!c.missing) tt::write_file(dir / "A_ws_class.dat", c.text);
    WsClassCaseRecord r;
    // Two rows and 5 years match neither the four rows nor the 10000 years of the table, so a
    // reader that filled the record before finding the damage would fail the checks below.
    r.classes.resize(2);
    r.simulationYears = 5;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadWindClassData(dir / "A_ws_class.dat", r, &error));
    EXPECT_EQ(r.classes.size(), 2u);
    EXPECT_EQ(r.simulationYears, 5);
    EXPECT_TRUE(tt::refused(error, "A_ws_class.dat", c.code, c.line));
    EXPECT_NE(std::string(error->what()).find("A_ws_class.dat"), std::string::npos);
  }
}

}  // namespace
}  // namespace tg::gui
