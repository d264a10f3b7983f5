// The comparison's pieces: profile files read back and evaluated at a height,
// the direction quantities, pairing and selection, and the table texts.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "ctpd/compare_tables.h"
#include "ctpd/direction_compare.h"
#include "ctpd/tpd_profile.h"

namespace tg::ctpd {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

// Three levels, z 0/10/20, u 0/5/10 (column 2), k 0/0.75/1.5 (column 3).
const char* const kThreeLevels =
    "3\n z_agl  u k\n"
    "0 0 0\n"
    "10 5 0.75 99\n"  // a value after the third is ignored
    "20\n10, 1.5\n";  // a record may run on to the next line

TEST(TpdProfile, ReadsFreeFormatRecords) {
  TempDir dir;
  write_file(dir / "a.tpd", kThreeLevels);
  tpd_profile p;
  ASSERT_EQ(read_tpd_profile(dir / "a.tpd", p), 0);
  EXPECT_EQ(p.header, "z_agl  u k");  // two blanks still give one field each
  EXPECT_EQ(p.columns, 3);
  EXPECT_EQ(p.levels, 3);
  EXPECT_EQ(p.data, (std::vector<float>{0, 0, 0, 10, 5, 0.75f, 20, 10, 1.5f}));

  // A count above the rows present, a value that is no number, a missing file.
  write_file(dir / "short.tpd", "4\n z u\n0 0\n1 1\n2 2\n");
  write_file(dir / "bad.tpd", "2\n z u\n0 0\n1 x\n");
  for (const char* name : {"short.tpd", "bad.tpd", "none.tpd"}) {
    tpd_profile q;
    EXPECT_NE(read_tpd_profile(dir / name, q), 0) << name;
  }
}

TEST(TpdProfile, InterpolatesAtTheExtractionHeight) {
  TempDir dir;
  write_file(dir / "a.tpd", kThreeLevels);
  tpd_profile p;
  ASSERT_EQ(read_tpd_profile(dir / "a.tpd", p), 0);
  struct Case {
    float height;
    bool covered;
    std::vector<float> values;
  };
  const Case cases[] = {
      {0, true, {0, 0, 0}},        // the first level exactly
      {10, true, {10, 5, 0.75f}},  // a level exactly: weight 1 on the lower pair
      {15, true, {15, 7.5f, 1.125f}}, {20, true, {20, 10, 1.5f}},
      {-1, false, {0, 0, 0}},  // outside: the values keep their zeros
      {20.5f, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    direction_result r;
    r.values.assign(3, 0.0f);
    EXPECT_EQ(profile_covers_height(p, c.height, 1), c.covered) << c.height;
    EXPECT_EQ(interp_profile_at_height(p, c.height, 1, r), 0);
    EXPECT_EQ(r.values, c.values) << c.height;
  }
  // Two levels at one height: the lower one, no division by zero.
  tpd_profile flat{0, "z u", 3, 2, {0, 1, 5, 2, 5, 3}};
  direction_result r;
  r.values.assign(2, 0.0f);
  interp_profile_at_height(flat, 5, 1, r);
  EXPECT_EQ(r.values, (std::vector<float>{5, 2}));
}

TEST(DirectionQuantities, GustCoefficientAndFlowDirection) {
  TempDir dir;
  write_file(dir / "a.tpd", kThreeLevels);
  tpd_profile p;
  ASSERT_EQ(read_tpd_profile(dir / "a.tpd", p), 0);
  // u 5, k 0.75 at 10 m: sigma_u = sqrt(0.9) = 0.9486833, I_u = 0.1897367,
  // I = sqrt(I_u^2 + 0.01) = 0.2144761, G = 1 + 0.5 ln 20 I = 1.3212565
  // (computed by hand).
  quantity_settings q{10, true, 1, 2, 2, 3, 0.1f, 60, 3};
  direction_result r;
  direction_quantities(p, q, r);
  EXPECT_NEAR(r.stats[3], 0.9486833, 1e-6);
  EXPECT_NEAR(r.stats[4], 0.1897367, 1e-6);
  EXPECT_NEAR(r.stats[5], 0.2144761, 1e-6);
  EXPECT_NEAR(r.stats[6], 1.4979, 5e-5);  // 0.5 ln 20
  EXPECT_NEAR(r.stats[7], 1.3212565, 1e-6);

  float s = 0, i_u = 0, i = 0, g = 0;
  EXPECT_EQ(gust_coefficient(5, 0.75f, 0.1f, 60, 0, s, i_u, i, g), 1.0f);  // t = 0
  EXPECT_EQ(g, 0.0f);
  const float g0 = gust_coefficient(0, 0.75f, 0.1f, 60, 3, s, i_u, i, g);  // U = 0: I = I_B
  EXPECT_EQ(i_u, 0.0f);
  EXPECT_FLOAT_EQ(g0, 1.0f + g * 0.1f);

  struct Flow {
    float u, v;
    bool take;
    float direction, inflow;
  };
  const Flow flows[] = {
      {1, 1, true, 315, 45},  // 0 - 45 + 360
      {1, -1, true, 45, -45},
      {1, 1, false, 0, 0},
      {0, 3, true, 0, 0},  // u = 0: the nominal direction
  };
  for (const Flow& f : flows) {
    float speed = 0, dir = 0, inflow = 0;
    flow_direction(f.u, f.v, 0, speed, dir, inflow, f.take);
    EXPECT_NEAR(dir, f.direction, 1e-4) << f.u << " " << f.v;
    EXPECT_NEAR(inflow, f.inflow, 1e-4);
    EXPECT_FLOAT_EQ(speed, std::sqrt(f.u * f.u + f.v * f.v));
  }
}

TEST(DirectionQuantities, DeflectionAngle) {
  struct Case {
    float from, to;
    bool fold;
    float angle;
  };
  const Case cases[] = {
      {10, 350, true, -20}, {350, 10, true, 20},   {0, 180, true, 180},
      {0, 190, true, -170}, {10, 350, false, 340}, {350, 10, false, 20},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(deflection_angle(c.from, c.to, c.fold), c.angle) << c.from << " " << c.to;
}

// Reference results with the given speeds and flow directions.
std::vector<direction_result> results(const std::vector<float>& speeds,
                                      const std::vector<float>& directions,
                                      const std::vector<float>& nominal) {
  std::vector<direction_result> out(speeds.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i].direction = nominal[i];
    out[i].values = {10, speeds[i], 0, 0, 0, 1};
    out[i].stats = {speeds[i], directions[i], 0, 0, 0, 0, 0, 1};
  }
  return out;
}

TEST(Pickups, PairsEncloseEachNominalDirection) {
  const std::vector<float> nominal{0, 90, 180, 270};
  // Without deflection every direction gets its own slot with weight 0.
  auto plain = find_pickups(results({1, 2, 3, 4}, nominal, nominal), nominal);
  for (std::size_t p = 0; p < 4; ++p) {
    ASSERT_EQ(plain[p].rows.size(), 1u);
    EXPECT_EQ(plain[p].id1[0], int32_t(p + 1));
    EXPECT_EQ(plain[p].id2[0], int32_t(p + 1) % 4 + 1);
    EXPECT_EQ(plain[p].rows[0][2], 0.0f);
  }

  // Flow directions 350 and 10 around north: e = -10, f = 10, weight 0.5;
  // 90 and 180 lie between slots 2 (10) and 3 (200): 90 has e = -80, f = 110.
  auto bent = find_pickups(results({2, 4, 6, 8}, {350, 10, 200, 260}, nominal), nominal);
  ASSERT_EQ(bent[0].rows.size(), 1u);
  EXPECT_EQ(bent[0].id1[0], 1);
  EXPECT_FLOAT_EQ(bent[0].rows[0][2], 0.5f);
  EXPECT_FLOAT_EQ(bent[0].rows[0][0], 3.0f);  // 2 + (4 - 2) 0.5
  EXPECT_FLOAT_EQ(bent[0].rows[0][1], 0.0f);  // 350 + 20 0.5 reduced
  EXPECT_FLOAT_EQ(bent[0].rows[0][8], -10.0f);
  EXPECT_FLOAT_EQ(bent[0].rows[0][9], 10.0f);
  ASSERT_EQ(bent[1].rows.size(), 1u);
  EXPECT_NEAR(bent[1].rows[0][2], 80.0f / 190.0f, 1e-6);
  EXPECT_EQ(bent[3].rows.size(), 1u);  // 270 between 260 and 350

  // Flow directions doubling back (they go round the compass twice): every
  // pair is taken by its shorter turn, so 0 is enclosed by (1, 2) and (3, 4)
  // forwards and by (2, 3) and (4, 1) backwards, the others by none (not by
  // turns of 345 and 330 degrees).
  auto twice = find_pickups(results({1, 1, 1, 1}, {350, 10, 355, 20}, nominal), nominal);
  ASSERT_EQ(twice[0].rows.size(), 4u);
  EXPECT_EQ(twice[0].id1, (std::vector<int32_t>{1, 2, 3, 4}));
  // (2, 3) turns back from 10 to 355: e = 10, f = -5, weight 10 / 15.
  EXPECT_FLOAT_EQ(twice[0].rows[1][8], 10.0f);
  EXPECT_FLOAT_EQ(twice[0].rows[1][9], -5.0f);
  EXPECT_FLOAT_EQ(twice[0].rows[1][2], 2.0f / 3.0f);
  for (std::size_t p = 1; p < 4; ++p) EXPECT_TRUE(twice[p].rows.empty()) << p;
  // One flow direction for every slot encloses nothing.
  for (const auto& dc : find_pickups(results({1, 1, 1, 1}, {45, 45, 45, 45}, nominal), nominal))
    EXPECT_TRUE(dc.rows.empty());
}

TEST(Pickups, BackwardReferenceIsPairedByTheShorterTurn) {
  // 16 slots; the reference flow of slot 5 (90) is 95.5, that of slot 6
  // (112.5) 88: the pair (5, 6) turns back by 7.5 degrees. The prediction
  // site has the reference's flow directions and 1.5 times its speed at
  // slots 5 and 6 only, so a pair through them wins every ratio comparison.
  std::vector<float> nominal, flow, ref_speed, pred_speed;
  for (int i = 0; i < 16; ++i) {
    nominal.push_back(22.5f * float(i));
    flow.push_back(i == 4 ? 95.5f : i == 5 ? 88.0f : 22.5f * float(i));
    ref_speed.push_back(10.0f);
    pred_speed.push_back(i == 4 || i == 5 ? 15.0f : 10.0f);
  }
  auto comparisons = find_pickups(results(ref_speed, flow, nominal), nominal);
  quantity_settings pred;
  pred.take_deflection = true;
  interpolate_predictions(comparisons, results(pred_speed, flow, nominal), nominal, pred);
  select_pickups(comparisons, 0);
  for (std::size_t p = 0; p < 16; ++p) {
    SCOPED_TRACE(nominal[p]);
    // Only 90 lies within the backward turn; no row turns further than the
    // short arc of its pair, and no selection deflects the flow across it.
    EXPECT_EQ(comparisons[p].rows.size(), p == 4 ? 3u : 1u);
    for (const pickup_row& row : comparisons[p].rows) EXPECT_LE(std::fabs(row[9] - row[8]), 47.0f);
    EXPECT_LE(std::fabs(comparisons[p].selected[3]), 1e-3f);
  }
  // 90: (4, 5) at 22.5 / 28, (5, 6) backwards at 5.5 / 7.5, (6, 7) at 2 / 47.
  const direction_comparison& d = comparisons[4];
  EXPECT_EQ(d.id1, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_NEAR(d.rows[0][2], 22.5f / 28.0f, 1e-6f);
  EXPECT_NEAR(d.rows[1][2], 5.5f / 7.5f, 1e-6f);
  EXPECT_NEAR(d.rows[1][1], 90.0f, 1e-4f);
  EXPECT_FLOAT_EQ(d.rows[1][8], 5.5f);
  EXPECT_FLOAT_EQ(d.rows[1][9], -2.0f);
  EXPECT_NEAR(d.rows[2][2], 2.0f / 47.0f, 1e-6f);
  EXPECT_FLOAT_EQ(d.selected[2], 1.5f);  // the pair (5, 6): both at 1.5
}

TEST(Pickups, SelectionByRatioOrDeflection) {
  auto row = [](float ratio, float dangle) {
    pickup_row r{};
    r[0] = 5;
    r[3] = ratio;
    r[4] = dangle;
    r[6] = 7;
    return r;
  };
  struct Case {
    std::vector<pickup_row> rows;
    int32_t judge;
    float ratio, dangle;
  };
  const Case cases[] = {
      // Ratios within 0.0001 count as equal: the smaller deflection wins.
      {{row(1.2f, 3), row(1.20005f, 2)}, 0, 1.20005f, 2},
      {{row(1.2f, 3), row(1.3f, 9)}, 0, 1.3f, 9},
      {{row(1.2f, 3), row(1.3f, -10)}, 1, 1.3f, -10},  // the sign counts
      {{row(1.2f, 3), row(1.1f, 3)}, 1, 1.2f, 3},      // full tie on dangle: larger ratio
      {{row(1.2f, 3), row(1.2f, 3)}, 0, 1.2f, 3},
      {{row(1.2f, 3), row(1.3f, 1)}, 2, 1.2f, 3},  // any other flag: the first row
  };
  for (const Case& c : cases) {
    direction_comparison dc;
    dc.direction = 45;
    dc.rows = c.rows;
    select_pickups(std::span<direction_comparison>(&dc, 1), c.judge);
    EXPECT_EQ(dc.selected[2], c.ratio) << c.judge;
    EXPECT_EQ(dc.selected[3], c.dangle) << c.judge;
    EXPECT_EQ(dc.selected[0], 45.0f);
    EXPECT_EQ(dc.selected[5], 7.0f);
  }
  direction_comparison none;
  none.direction = 90;
  select_pickups(std::span<direction_comparison>(&none, 1), 0);
  EXPECT_EQ(none.selected, (std::array<float, 6>{}));
}

TEST(CompareTables, Layouts) {
  direction_result r;
  r.header = "z_agl u";
  r.values = {1.5f, -2};
  r.stats = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(format_profile_table(std::vector<direction_result>{r}),
            "         1\n"
            "z_agl,u,windspeed,winddirection,inflow_to_wd,sigma_u,I_u,I,peakfactor,gust_coef,\n"
            "  0.15000000E+01, -0.20000000E+01,  0.10000000E+01,  0.20000000E+01,"
            "  0.30000000E+01,  0.40000000E+01,  0.50000000E+01,  0.60000000E+01,"
            "  0.70000000E+01,  0.80000000E+01,\n");
  EXPECT_EQ(format_profile_table({}), "         0\n");

  direction_comparison two;
  two.direction = 22.5f;
  pickup_row a{};
  a[3] = 100000;  // too wide for F10.5
  a[4] = -1000;
  a[5] = 9999.99f;  // the float 9999.990234
  pickup_row b{};
  b[3] = -999.99f;
  two.rows = {a, b};
  two.id1 = {1, 2};
  two.id2 = {2, 3};
  two.selected = {22.5f, 10000, 1.5f, -0.5f, 1, 0};
  direction_comparison none;
  const std::vector<direction_comparison> cs{two, none};
  const std::string z = "   0.00000,";
  EXPECT_EQ(format_progress_table(cs),
            "         2\n"
            "id,winddirection,windspeed,winddirection,coefficient,windspeed_ratio,"
            "winddirection_dangle,gust_coef,winddirection(pickup1),winddirection(pickup2),"
            "dangle(pickup1),dangle(pickup2),windspeed(pickup1),windspeed(pickup2),"
            "U_pred(pickup1),U_pred(pickup2),K_pred(pickup1),K_pred(pickup2),id1,id2,\n"
            " 1,     22.50," +
                z + z + z + "**********,**********,9999.99023," + z + z + z + z + z + z + z + z +
                z + z + "  1,  2,\n" + " 1,     22.50," + z + z + z + "-999.98999," + z + z + z +
                z + z + z + z + z + z + z + z + z + "  2,  3,\n");
  EXPECT_EQ(format_result_csv(cs),
            "         2\n"
            "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
            "winddirection(pickup),\n"
            "  1,  22.50000,**********,   1.50000,  -0.50000,   1.00000,   0.00000,\n"
            "  2," +
                z + z + z + z + z + z + "\n");

  // Ids from 100 on do not fit I2.
  std::vector<direction_comparison> many(100);
  many[99].rows.push_back({});
  many[99].id1 = {100};
  many[99].id2 = {1};
  const std::string progress = format_progress_table(many);
  EXPECT_NE(progress.find("\n**,"), std::string::npos);
  EXPECT_NE(progress.find(",100,  1,\n"), std::string::npos);
}

}  // namespace
}  // namespace tg::ctpd
