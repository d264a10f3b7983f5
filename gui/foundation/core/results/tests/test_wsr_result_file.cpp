// GaleWsr_result.dat: its reader, its writer and the table a run writes in
// GaleWsr's place.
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
      // Values GaleWsr never writes: R of one year has no quantile, a wind
      // speed is at least 0 m/s.
      {"a header period of one year",
       replaced(two(row), "Recurrence_period =           50", "Recurrence_period =            1"),
       tg::kErrorRead, 3},
      {"a row period of one year", two(replaced(row, "         50,", "          1,")),
       tg::kErrorRead, 9},
      {"a negative U_R", two(replaced(row, "       1.5000000,", "      -1.5000000,")),
       tg::kErrorRead, 9},
      {"a negative U_F^", two(replaced(row, "      32.0000000,", "     -32.0000000,")),
       tg::kErrorRead, 9},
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

// A case without the uncertainty step: the run writes GaleWsr's table from
// the site summaries and recurrence blocks, and it reads back as GaleWsr's
// own would, each value in the field that names it.
TEST(WsrResultFile, TableWithoutUncertaintyReadsBackFieldForField) {
  CaseData c;
  c.Recurrence_period = 100;
  c.db_period_begin = 1951;
  c.db_period_end = 2010;
  std::vector<YmaxSummary> summaries(2);
  summaries[0].SiteName = "Pier";
  summaries[0].N_real = 300;
  summaries[0].Sigma_N_real = 1.5;
  summaries[0].N_flat = 310;
  summaries[0].Sigma_N_flat = 2.5;
  summaries[0].Data_index_0.front().u_real = 40.0;
  summaries[0].Data_index_0.front().u_flat = 32.0;
  // Fields that are not speeds must not land in the components.
  summaries[0].Data_index_0.front().F = 0.99;
  summaries[0].Data_index_0.front().theta_flat = 45.0;
  summaries[1].SiteName = "Tower";
  summaries[1].Data_index_0.front().u_real = 30.0;
  summaries[1].Data_index_0.front().u_flat = 0.0;
  std::vector<YmaxResult> blocks(1);  // the second site has no block
  blocks[0].RecurrenceF = 0.99;
  blocks[0].RecurrenceY = 4.6001492;
  blocks[0].Theta_d = 112.5;
  blocks[0].EtV = 1.25;
  blocks[0].EtV0 = 1.25;

  const RecurrenceSettings table = WsrTableWithoutUncertainty(c, summaries, blocks);
  tt::TempDir dir;
  ASSERT_TRUE(WriteWsrUncertaintyTable(dir / "w.dat", table));
  RecurrenceSettings read;
  std::optional<tg::Error> error;
  ASSERT_TRUE(ReadWsrResult(dir / "w.dat", read, &error)) << error->what();
  EXPECT_EQ(read.Recurrence_period, 100);
  EXPECT_DOUBLE_EQ(read.F, 0.99);
  EXPECT_DOUBLE_EQ(read.Y, 4.6001492);
  EXPECT_NE(tt::read_file(dir / "w.dat").find("! TDB_Period = 60\n"), std::string::npos);
  ASSERT_EQ(read.rows.size(), 2u);

  const WsrResult& pier = read.rows[0];
  EXPECT_EQ(pier.R, 100);
  EXPECT_DOUBLE_EQ(pier.Y, 4.6001492);
  EXPECT_DOUBLE_EQ(pier.Theta_d, 112.5);
  EXPECT_EQ(pier.Gamma_P, 0.0);
  const struct {
    int n;
    double sigmaN, u;
  } want[] = {{300, 1.5, 40.0}, {310, 2.5, 32.0}};
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k == 0 ? "real" : "flat");
    const WsrComponent& x = pier.components[k];
    EXPECT_EQ(x.N, want[k].n);
    EXPECT_DOUBLE_EQ(x.Sigma_N, want[k].sigmaN);
    EXPECT_DOUBLE_EQ(x.U, want[k].u);
    EXPECT_DOUBLE_EQ(x.U_hat, want[k].u);  // no error terms: U^ = U
    EXPECT_EQ(x.Sigma_U, 0.0);
    EXPECT_EQ(x.Sigma_P, 0.0);
    EXPECT_EQ(x.Sigma_T, 0.0);
  }
  EXPECT_DOUBLE_EQ(pier.EtV0, 1.25);  // 40 / 32, as from GaleWsr's own table

  // A site without a block: the default block's Y and Theta_d; a flat speed
  // of 0 leaves EtV0 at 0 and EtV at 1.
  const WsrResult& tower = read.rows[1];
  EXPECT_EQ(tower.Theta_d, 0.0);
  EXPECT_EQ(tower.Y, YmaxResult().RecurrenceY);
  EXPECT_EQ(tower.EtV0, 0.0);
  EXPECT_EQ(tower.EtV, 1.0);
}

}  // namespace
}  // namespace tg::gui
