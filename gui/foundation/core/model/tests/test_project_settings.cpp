/*
 * Tests the settings record and its text file in both directions: the defaults, the exact bytes
 * written, and what a read does to a record that already holds other values. A read answers 1 when
 * it took the file, 0 when it refused it and -1 when the file is not there. After 1 the record
 * holds the defaults overlaid with what the file sets; after 0 or -1 it keeps its old values.
 * Several tests therefore put a marker value into the record first, so that a reset and an
 * untouched record look different. Tests that touch the disk work in a temporary folder of their
 * own.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/model/project_settings.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// The settings file of the default record, line by line as the settings
// file's layout gives it (the Param values are the listed defaults).
const std::string kDefaultFile =
    "!=== TALVEN Gale Project Settings ===\n"
    "\n"
    "&nml_TGProjSettings\n"
    "IsCalcWCD = .false.,\t! 風速階級毎の出現頻度の集計\n"
    "sigma_speed = 2.6,\n"
    "sigma_ratio = 0.1,\n"
    "/\n"
    "\n"
    "!---------------------------------------\n"
    "!Settings - Design site\n"
    "&nml_TGSetting_DesignSite\n"
    "BmpSize_X = 800,\n"
    "BmpSize_Y = 600,\n"
    "DPI = 96,\n"
    "!Param (1):EtV, (2):Yaw, (3):EtS\n"
    "Param(1).RangeX = 0.0 360.0 45.0\t! min, max, pitch\n"
    "Param(1).RangeY = 0.0 2.0 0.2 1.0\t! min, max, pitch, center\n"
    "Param(2).RangeX = 0.0 360.0 45.0\n"
    "Param(2).RangeY = -10.0 10.0 2.0 0.0\n"
    "Param(3).RangeX = 0.0 360.0 45.0\n"
    "Param(3).RangeY = 0.0 2.0 0.2 1.0\n"
    "/\n";

// Compares exactly, with no tolerance: a bound such as 0.2 read from text must give the same
// double as the literal. A failure is reported at a line in here, not at the call, so callers in a
// loop need SCOPED_TRACE to show which pass failed.
void ExpectRange(const AxisRange& r, double lower, double upper, double pitch, double center) {
  EXPECT_EQ(r.Lower, lower);
  EXPECT_EQ(r.Upper, upper);
  EXPECT_EQ(r.Pitch, pitch);
  EXPECT_EQ(r.Center, center);
}

// The defaults as the settings record's tables list them.
TEST(ProjectSettings, Defaults) {
  const ProjectSettings s;
  EXPECT_FALSE(s.IsCalcWCD);
  EXPECT_EQ(s.sigma_speed, 2.6);
  EXPECT_EQ(s.sigma_ratio, 0.1);
  // A braced list in a range-for deduces one element type, so pointers to derived records must be
  // cast to the base pointer; without the casts the loop does not compile.
  for (const ViewImage* v : {static_cast<const ViewImage*>(&s.DesignSiteSettings), &s.MapImage,
                             &s.DesignSiteImage, static_cast<const ViewImage*>(&s.GraphImage),
                             static_cast<const ViewImage*>(&s.FreqWsImage)}) {
    EXPECT_EQ(v->BmpSize_X, 800);
    EXPECT_EQ(v->BmpSize_Y, 600);
    EXPECT_EQ(v->DPI, 96);
  }
  ASSERT_EQ(s.DesignSiteSettings.Param.size(), 3u);
  for (const GraphSettings& g : s.DesignSiteSettings.Param) {
    ExpectRange(g.RangeX, 0.0, 360.0, 45.0, 0.0);
    EXPECT_TRUE(g.Series.empty());
  }
  // Position 1 in memory is Param(2) in the file, the Yaw chart. Its vertical range runs on both
  // sides of 0, while the other two run from 0 to 2 around 1.
  ExpectRange(s.DesignSiteSettings.Param[1].RangeY, -10.0, 10.0, 2.0, 0.0);

  // Graphs 5 and 20 right-anchored with black symbols 3/1; 13 and 21 with
  // "Simulation"; 6, 7, 14, 22, 23 without series; the model hidden in 5,
  // 13, 20, 21 only.
  const auto& graphs = s.GraphImage.Graphs;
  ASSERT_EQ(graphs.size(), 24u);
  for (std::size_t n = 0; n < graphs.size(); ++n) {
    SCOPED_TRACE(n);
    const GraphSettings& g = graphs[n];
    // The conditional binds more loosely than ||, so this reads (n == 5 || n == 20) ? 1 : 0: graph
    // 5 gives 1, graph 6 gives 0.
    EXPECT_EQ(g.LegendCorner, n == 5 || n == 20 ? 1 : 0);
    EXPECT_EQ(g.LegendX, 5);
    EXPECT_EQ(g.LegendY, 5);
    // Lower equals upper, so these graphs start with no vertical range of their own, unlike the
    // design site charts above.
    ExpectRange(g.RangeY, 0.0, 0.0, 0.0, 0.0);
    // These graphs leave the loop here because the size check below demands three series and,
    // being an ASSERT, would end the whole test.
    if (n == 6 || n == 7 || n == 14 || n == 22 || n == 23) {
      EXPECT_TRUE(g.Series.empty());
      continue;
    }
    ASSERT_EQ(g.Series.size(), 3u);
    const bool right = n == 5 || n == 20;
    const bool simulation = n == 13 || n == 21;
    EXPECT_EQ(g.Series[0].Name, "Measurement");
    EXPECT_EQ(g.Series[0].Symbol, right ? 3 : 1);
    EXPECT_EQ(g.Series[0].Color, right ? 0x000000u : 0x0000FFu);  // black or red (low byte)
    EXPECT_EQ(g.Series[1].Name, simulation ? "Simulation" : "Function");
    EXPECT_EQ(g.Series[1].Symbol, right ? 1 : 0);
    EXPECT_EQ(g.Series[2].Name, "Model");
    EXPECT_EQ(g.Series[2].Color, 0xFF0000u);  // blue in the third byte
    // Graph 5 (right) and graph 13 (simulation) give 0, graph 0 gives 1.
    EXPECT_EQ(g.Series[2].Visible, right || simulation ? 0 : 1);
    for (const SeriesStyle& st : g.Series) {
      EXPECT_EQ(st.Width, 0);
      EXPECT_EQ(st.PenStyle, 0);
    }
  }

  ASSERT_EQ(s.FreqWsImage.Graphs.size(), 1u);
  const auto& series = s.FreqWsImage.Graphs[0].Series;
  ASSERT_EQ(series.size(), 4u);
  const char* names[] = {"Real", "Flat", "Uncertainty(Real)", "Uncertainty(Flat)"};
  // The colour ties an uncertainty to its curve, red for Real and blue for Flat. The pen style
  // sets Flat apart from Real, and symbols 1 and 2 mark the two uncertainties.
  const Color colors[] = {kRed, kBlue, kRed, kBlue};
  const int pens[] = {0, 1, 0, 0};
  const int symbols[] = {0, 0, 1, 2};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(series[k].Name, names[k]);
    EXPECT_EQ(series[k].Color, colors[k]);
    EXPECT_EQ(series[k].PenStyle, pens[k]);
    EXPECT_EQ(series[k].Symbol, symbols[k]);
    EXPECT_EQ(series[k].Visible, 1);
  }
}

TEST(ProjectSettings, DefaultFileIsTheLayoutAndReadsBackAsTheDefaults) {
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  ASSERT_TRUE(WriteProjectSettings(path, ProjectSettings()));
  EXPECT_EQ(tt::read_file(path), kDefaultFile);

  // Both values differ from the defaults before the read, so finding the defaults afterwards shows
  // that the file was applied and not that the record was left alone.
  ProjectSettings s;
  s.IsCalcWCD = true;
  s.DesignSiteSettings.Param[0].RangeY.Upper = 9.0;
  ASSERT_EQ(ReadProjectSettings(path, s), 1);
  EXPECT_FALSE(s.IsCalcWCD);
  ExpectRange(s.DesignSiteSettings.Param[0].RangeY, 0.0, 2.0, 0.2, 1.0);
}

TEST(ProjectSettings, WrittenValuesReadBack) {
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  ProjectSettings s;
  s.IsCalcWCD = true;
  s.sigma_speed = 3.25;
  // Zero differs from the default 0.1, so this also shows that a zero is written and read as a
  // value and not taken for an absent key.
  s.sigma_ratio = 0.0;
  // The RangeX line of the file carries three numbers and no center, so the center stays at its
  // default 0.0 here; another value could not come back.
  s.DesignSiteSettings.Param[2].RangeX = {-45.0, 315.0, 22.5, 0.0};
  s.DesignSiteSettings.Param[2].RangeY = {0.5, 1.5, 0.125, 1.0};
  ASSERT_TRUE(WriteProjectSettings(path, s));
  ProjectSettings r;
  ASSERT_EQ(ReadProjectSettings(path, r), 1);
  EXPECT_TRUE(r.IsCalcWCD);
  EXPECT_EQ(r.sigma_speed, 3.25);
  EXPECT_EQ(r.sigma_ratio, 0.0);
  ExpectRange(r.DesignSiteSettings.Param[2].RangeX, -45.0, 315.0, 22.5, 0.0);
  ExpectRange(r.DesignSiteSettings.Param[2].RangeY, 0.5, 1.5, 0.125, 1.0);
}

// Files that set a little; everything else stays at its default.
TEST(ProjectSettings, ReadingOverTheDefaults) {
  struct Case {
    const char* name;
    const char* body;
    std::function<void(const ProjectSettings&)> check;
  };
  const Case cases[] = {
      {"capital TRUE is true", "&nml_TGProjSettings\nIsCalcWCD = .TRUE.,\n/\n",
       [](const ProjectSettings& s) { EXPECT_TRUE(s.IsCalcWCD); }},
      // The engines' logical forms.
      {"T is true", "&nml_TGProjSettings\nIsCalcWCD = T,\n/\n",
       [](const ProjectSettings& s) { EXPECT_TRUE(s.IsCalcWCD); }},
      {"true is true", "&nml_TGProjSettings\nIsCalcWCD = true,\n/\n",
       [](const ProjectSettings& s) { EXPECT_TRUE(s.IsCalcWCD); }},
      {"text that is no logical is false", "&nml_TGProjSettings\nIsCalcWCD = yes,\n/\n",
       [](const ProjectSettings& s) { EXPECT_FALSE(s.IsCalcWCD); }},
      {"no final line end", "&nml_TGProjSettings\nIsCalcWCD = .true.,\n/",
       [](const ProjectSettings& s) { EXPECT_TRUE(s.IsCalcWCD); }},
      {"two parts of RangeY keep pitch and center",
       "&nml_TGSetting_DesignSite\nParam(2).RangeY = -5 5\n/\n",
       [](const ProjectSettings& s) {
         // "-5 5" replaces only Lower and Upper. Pitch 2.0 and center 0.0 are the defaults of this
         // chart, and the checks after it show that the neighbouring charts and the other group
         // did not move.
         ExpectRange(s.DesignSiteSettings.Param[1].RangeY, -5.0, 5.0, 2.0, 0.0);
         ExpectRange(s.DesignSiteSettings.Param[0].RangeY, 0.0, 2.0, 0.2, 1.0);
         ExpectRange(s.DesignSiteSettings.Param[2].RangeY, 0.0, 2.0, 0.2, 1.0);
         ExpectRange(s.DesignSiteSettings.Param[1].RangeX, 0.0, 360.0, 45.0, 0.0);
         EXPECT_EQ(s.sigma_speed, 2.6);
       }},
      {"a fourth chart is ignored", "&nml_TGSetting_DesignSite\nParam(4).RangeX = 1 2 3\n/\n",
       [](const ProjectSettings& s) {
         // Param(4) would be position 3, one past the list. The list must neither grow nor have
         // another chart take 1 2 3. A failed ASSERT leaves only this lambda, not the test.
         ASSERT_EQ(s.DesignSiteSettings.Param.size(), 3u);
         for (const auto& g : s.DesignSiteSettings.Param)
           ExpectRange(g.RangeX, 0.0, 360.0, 45.0, 0.0);
       }},
      {"image sizes are not read, not even checked",
       "&nml_TGSetting_DesignSite\nBmpSize_X = 1024,\nBmpSize_Y = abc,\nDPI = 300,\n/\n",
       [](const ProjectSettings& s) {
         // The writer puts these three keys into the file, but a read does not bring them back.
         // "abc" would refuse the file if it were parsed as a number, so the answer 1 also shows
         // that the keys are skipped before their values are looked at.
         EXPECT_EQ(s.DesignSiteSettings.BmpSize_X, 800);
         EXPECT_EQ(s.DesignSiteSettings.BmpSize_Y, 600);
         EXPECT_EQ(s.DesignSiteSettings.DPI, 96);
       }},
  };
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::write_file(path, c.body);
    ProjectSettings s;
    // A fresh record for each case keeps one case's values out of the next; the file itself is
    // overwritten on each pass.
    ASSERT_EQ(ReadProjectSettings(path, s), 1);
    c.check(s);
  }
}

// A logical that is no logical value is told, naming file, key and line.
TEST(ProjectSettings, LogicalThatIsNoLogicalValueIsANote) {
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  tt::write_file(path, "!\n&nml_TGProjSettings\nIsCalcWCD = 1,\n/\n");
  ProjectSettings s;
  ReadNotes notes;
  // Unlike a bad number, a bad logical does not refuse the file: the answer stays 1, the value
  // becomes false and the note is the only sign of it.
  ASSERT_EQ(ReadProjectSettings(path, s, nullptr, &notes), 1);
  EXPECT_FALSE(s.IsCalcWCD);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], path +
                          ", line 3: IsCalcWCD = 1 is not a logical value (T, F, .TRUE., "
                          ".FALSE.): read as false");
}

// A number that does not parse refuses the file (0) with a coded error
// naming its line; the record stays.
TEST(ProjectSettings, ValuesThatDoNotParseRefuseTheFile) {
  const std::pair<const char*, int> cases[] = {
      {"&nml_TGProjSettings\nsigma_speed = abc,\n/\n", 2},
      {"&nml_TGSetting_DesignSite\nParam(1).RangeX = 1 2 x\n/\n", 2},
  };
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  for (const auto& [body, line] : cases) {
    SCOPED_TRACE(body);
    tt::write_file(path, body);
    ProjectSettings s;
    // 9.0 is neither the default 2.6 nor in the file. Finding it afterwards shows that a refused
    // read does not leave the record reset.
    s.sigma_speed = 9.0;
    std::optional<tg::Error> error;
    EXPECT_EQ(ReadProjectSettings(path, s, &error), 0);
    EXPECT_EQ(s.sigma_speed, 9.0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_EQ(error->line(), line);
  }
}

// A styles change in memory does not survive a read: the read resets the
// record first, lists rebuilt.
TEST(ProjectSettings, ReadResetsTheStylesInMemory) {
  tt::TempDir dir;
  const std::string path = dir / "ProjectSettings.tgenv";
  // The group is empty, so whatever changes in the record comes from the reset and not from the
  // file.
  tt::write_file(path, "&nml_TGProjSettings\n/\n");
  ProjectSettings s;
  s.GraphImage.Graphs[0].Series[0].Name = "changed";
  // Leaves 23 graphs. Getting 24 back needs the list rebuilt, not just its remaining entries
  // restored.
  s.GraphImage.Graphs.pop_back();
  s.MapImage.BmpSize_X = 1;
  ASSERT_EQ(ReadProjectSettings(path, s), 1);
  EXPECT_EQ(s.GraphImage.Graphs.size(), 24u);
  EXPECT_EQ(s.GraphImage.Graphs[0].Series[0].Name, "Measurement");
  EXPECT_EQ(s.MapImage.BmpSize_X, 800);
}

TEST(ProjectSettings, MissingFileGivesMinusOneAndLeavesTheRecord) {
  tt::TempDir dir;
  ProjectSettings s;
  // A missing file must not trigger the reset that a successful read makes, so 7.0 has to survive.
  s.sigma_speed = 7.0;
  EXPECT_EQ(ReadProjectSettings(dir / "none.tgenv", s), -1);
  EXPECT_EQ(s.sigma_speed, 7.0);
}

TEST(ProjectSettings, UnwritableFileGivesFalse) {
  tt::TempDir dir;
  std::optional<tg::Error> error;
  // The folder "missing" does not exist and the writer does not create it, so the write fails; the
  // error must still name the file for the user.
  EXPECT_FALSE(
      WriteProjectSettings(dir / "missing/ProjectSettings.tgenv", ProjectSettings(), &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("ProjectSettings.tgenv"), std::string::npos);
}

}  // namespace
}  // namespace tg::gui
