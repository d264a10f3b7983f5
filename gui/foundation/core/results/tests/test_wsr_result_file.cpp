// GaleWsr_result.dat: the layout test, both readers and the writer.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/wsr_result_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The engine's header lines, with its integer widths.
const std::string kEngineHeader =
    "! The uncertainty of recurrence wind speed obtained by MCS method\n"
    "! TDB_Period =           47\n"
    "! Recurrence_period =           50\n"
    "! F =       0.9800000\n"
    "! Y =       3.9019387\n"
    "! site_num =     2\n"
    "!       no,          R,               Y,         Theta_d,         Gamma_P,            U_R^,"
    "             U_R,        N_R,       Sigma_N_R,       Sigma_U_R,       Sigma_P_R,         "
    "Sigma_R,            U_F^,             U_F,        N_F,       Sigma_N_F,       Sigma_U_F,      "
    " "
    "Sigma_P_F,         Sigma_F\n";

TEST(WsrResultFile, HeaderOfNoSitesGivesNoRows) {
  tt::TempDir dir;
  std::string header = kEngineHeader;
  header.replace(header.find("site_num =     2"), 16, "site_num =     0");
  tt::write_file(dir / "h.dat", header);
  RecurrenceSettings s;
  s.rows.resize(3);
  ASSERT_TRUE(ReadWsrResult(dir / "h.dat", s));
  EXPECT_TRUE(s.rows.empty());
  EXPECT_EQ(s.Recurrence_period, 50);
  EXPECT_DOUBLE_EQ(s.F, 0.98);
  EXPECT_DOUBLE_EQ(s.Y, 3.9019387);
  EXPECT_TRUE(IsPlainResultFile(dir / "h.dat"));
}

// A damaged result is refused whole: the coded error names the file and the
// line, and the settings are untouched.
TEST(WsrResultFile, DamagedFilesAreRefused) {
  const std::string row =
      "         1,         50,       3.9019387,     123.4567891,       0.5000000,      40.0000000,"
      "       1.5000000,       1200,       0.2500000,       0.1250000,       0.0625000,      "
      "40.0000000,      32.0000000,       2.5000000,       1100,       0.5000000,       0.2500000,"
      "       0.3750000,      32.0000000\n";
  const auto two = [&](std::string second) { return kEngineHeader + row + second; };
  const auto replaced = [](std::string t, const std::string& from, const std::string& to) {
    return t.replace(t.find(from), from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  std::string nan = row;
  nan.replace(nan.find("123.4567891"), 11, "        nan");
  std::string text = row;
  text.replace(text.find("1200"), 4, "12x0");
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"empty", "\n", tg::kErrorRead, 1},
      {"fewer rows than site_num", kEngineHeader + row, tg::kErrorRead, 8},
      {"cut in a row", two(row.substr(0, 100)), tg::kErrorRead, 9},
      {"not a number", two(text), tg::kErrorRead, 9},
      {"NaN", two(nan), tg::kErrorRead, 9},
      {"a count that is not a number", replaced(two(row), "site_num =     2", "site_num = two"),
       tg::kErrorRead, 6},
      {"no F", replaced(two(row), "! F =", "! G ="), tg::kErrorRead, 9},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    if (!t.text.empty()) tt::write_file(dir / "w.dat", t.text);
    RecurrenceSettings s;
    s.Recurrence_period = 7;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadWsrResult(dir / "w.dat", s, &error));
    EXPECT_TRUE(tt::refused(error, "w.dat", t.code, t.line));
    EXPECT_EQ(s.Recurrence_period, 7);
  }
  tt::TempDir dir;
  tt::write_file(dir / "w.dat", two(row));
  RecurrenceSettings s;
  ASSERT_TRUE(ReadWsrResult(dir / "w.dat", s));
  EXPECT_EQ(s.rows.size(), 2u);
}

// EtV0 = U_R^ / U_F^, EtV = max(EtV0, 1), 0 and 1 when U_F^ is 0.
TEST(WsrResultFile, RowsAndTheirSpeedUp) {
  struct Case {
    double uReal, uFlat, etv0, etv;
  };
  const Case cases[] = {{40.0, 32.0, 1.25, 1.25}, {30.0, 40.0, 0.75, 1.0}, {30.0, 0.0, 0.0, 1.0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.uFlat);
    RecurrenceSettings s;
    s.rows.resize(1);
    s.rows[0].R = 50;
    s.rows[0].Y = 3.9019387;
    s.rows[0].Theta_d = 123.4567891;
    s.rows[0].Gamma_P = 0.5;
    s.rows[0].components[0] = {1200, 1.5, 38.0, 0.25, 0.125, 0.0625, t.uReal};
    s.rows[0].components[1] = {1100, 2.5, 31.0, 0.5, 0.25, 0.375, t.uFlat};
    tt::TempDir dir;
    ASSERT_TRUE(WriteWsrUncertaintyTable(dir / "w.dat", s));
    RecurrenceSettings back;
    ASSERT_TRUE(ReadWsrResult(dir / "w.dat", back));
    ASSERT_EQ(back.rows.size(), 1u);
    const WsrResult& r = back.rows[0];
    EXPECT_EQ(r.R, 50);
    EXPECT_NEAR(r.Theta_d, 123.4567891, 5e-8);
    EXPECT_EQ(r.Gamma_P, 0.5);
    EXPECT_EQ(r.components[0].N, 1200);
    EXPECT_EQ(r.components[1].Sigma_T, 0.375);
    EXPECT_EQ(r.components[1].U, 31.0);
    EXPECT_DOUBLE_EQ(r.EtV0, t.etv0);
    EXPECT_DOUBLE_EQ(r.EtV, t.etv);
    EXPECT_EQ(r.U_hat_real, t.uReal);
  }
}

// The writer's rows are the engine's rows; only the header integers differ
// in width (the row below is written out by hand in the engine's row format:
// "%10d" integers, "%15.7f" reals, joined by ", ").
TEST(WsrResultFile, WriterMatchesTheEngineRows) {
  RecurrenceSettings s;
  s.PeriodBeginning = 1961;
  s.PeriodEnd = 2007;
  s.F = 0.98;
  s.Y = 3.9019387;
  s.rows.resize(1);
  s.rows[0].Y = 3.9019387;
  s.rows[0].components[0] = {300, 1.5, 38.0, 0.25, 0.125, 0.0625, 40.0};
  s.rows[0].components[1] = {300, 2.5, 31.0, 0.5, 0.25, 0.375, 32.0};
  tt::TempDir dir;
  ASSERT_TRUE(WriteWsrUncertaintyTable(dir / "w.dat", s));
  const std::string text = tt::read_file(dir / "w.dat");
  EXPECT_NE(text.find("! TDB_Period = 47\n! Recurrence_period = 50\n! F =       0.9800000\n"
                      "! Y =       3.9019387\n! site_num = 1\n!       no,"),
            std::string::npos);
  EXPECT_NE(text.find("\n         1,         50,       3.9019387,       0.0000000,       0.0000000,"
                      "      40.0000000,      38.0000000,        300,       1.5000000,       "
                      "0.2500000,       0.1250000,       0.0625000,      32.0000000,      "
                      "31.0000000,        300,       2.5000000,       0.5000000,       0.2500000,"
                      "       0.3750000\n"),
            std::string::npos);
}

// The "#" layout, which no program of ours writes.
TEST(WsrResultFile, KeyAndValueLayout) {
  tt::TempDir dir;
  tt::write_file(dir / "k.dat",
                 "# Year = 2007\n  # Recurrence_period = 100\n#F = 0.99\n# Y = 4.6\n"
                 "no,index,F,spare,EtV,EtV0,u_flat,theta_flat\n"
                 "1, 9899, 0.9899, 0, 1.2, 1.1, 30.5, 45, 9900, 0.99, 0, 1.3, 1.2, 31.5, 50\n"
                 "2, 7, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0\n");
  EXPECT_FALSE(IsPlainResultFile(dir / "k.dat"));
  EXPECT_FALSE(IsPlainResultFile(dir / "missing.dat"));
  RecurrenceList list;
  ASSERT_TRUE(ReadRecurrenceList(dir / "k.dat", list));
  EXPECT_EQ(list.Year, 2007);
  EXPECT_EQ(list.Recurrence_period, 100);
  EXPECT_DOUBLE_EQ(list.F, 0.99);
  EXPECT_DOUBLE_EQ(list.Y, 4.6);
  ASSERT_EQ(list.entries.size(), 2u);
  const YmaxQuantile& a = list.entries[0].quantiles[0];
  EXPECT_EQ(a.index, 9899);
  EXPECT_DOUBLE_EQ(a.EtV0, 1.1);
  EXPECT_DOUBLE_EQ(a.u_flat, 30.5);
  EXPECT_DOUBLE_EQ(a.theta_flat, 45.0);
  EXPECT_EQ(a.u_real, 0.0);
  EXPECT_EQ(list.entries[0].quantiles[1].index, 9900);
  EXPECT_DOUBLE_EQ(list.entries[0].quantiles[1].theta_flat, 50.0);
  EXPECT_EQ(list.entries[1].quantiles[0].index, 7);
  EXPECT_EQ(list.entries[1].quantiles[0].F, 0.0);

  // Damaged lists: code 2 naming the file and the line, the list untouched.
  const std::string head = "# Recurrence_period = 100\n#F = 0.99\n# Y = 4.6\ncolumns\n";
  const std::string entry = "1, 1, 0.9, 0, 1, 1, 30, 45, 2, 0.9, 0, 1, 1, 31, 50\n";
  const struct {
    const char* name;
    std::string text;
    int64_t line;
  } damaged[] = {
      {"empty", "", 1},
      {"short row", head + entry + "2, 7\n", 6},
      {"non-numeric", head + "1, 1, 0.9, 0, 1, 1, 30, 45, 2, 0.9, 0, 1, 1, 31, abc\n", 5},
      {"NaN", head + "1, 1, 0.9, 0, 1, nan, 30, 45, 2, 0.9, 0, 1, 1, 31, 50\n", 5},
      {"header value with text after it", "# Y = 4.6x\n" + head + entry, 1},
      {"no F", "# Recurrence_period = 100\n# Y = 4.6\ncolumns\n" + entry, 4},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    tt::write_file(dir / "k.dat", c.text);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRecurrenceList(dir / "k.dat", list, &error));
    EXPECT_EQ(list.entries.size(), 2u);
    EXPECT_TRUE(tt::refused(error, "k.dat", tg::kErrorRead, c.line));
    EXPECT_NE(std::string(error->what()).find("k.dat"), std::string::npos);
  }
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadRecurrenceList(dir / "none.dat", list, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
}

}  // namespace
}  // namespace tg::gui
