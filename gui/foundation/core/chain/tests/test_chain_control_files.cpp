// The station-history file and the control files of Gale2, Gale3, GaleGround,
// Gale5 and GaleWsr: what is written, what is read back, what is refused.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/tests/sample_chain_case.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;
using testing::SampleChainCase;
using testing::SampleControlText;

using Writer = std::function<bool(const std::string&, const CaseData&, ErrorSlot)>;

// Shared by the writer adapters below. It is a default ProjectData, so the random-number settings
// in &General are the defaults in every file they write.
const ProjectData kProject;

// This adapter and the four after it bring writers with different parameter orders to one
// signature (path, case, error slot), so that one table can hold any of them. GaleWsr's writer
// takes summaries instead of a case and is called directly.
Writer StationWriter() {
  return [](const std::string& p, const CaseData& c, ErrorSlot e) {
    return WriteStationHistoryFile(c, p, e);
  };
}
Writer Gale2Writer() {
  return [](const std::string& p, const CaseData& c, ErrorSlot e) {
    return WriteGale2Control(p, c, kProject, e);
  };
}
Writer Gale3Writer() {
  return [](const std::string& p, const CaseData& c, ErrorSlot e) {
    return WriteGale3Control(p, c, kProject, e);
  };
}
Writer GroundWriter() {
  return [](const std::string& p, const CaseData& c, ErrorSlot e) {
    return WriteGaleGroundControl(p, c, kProject, e);
  };
}
// The project comes before the case here, the reverse of the Gale2, Gale3 and GaleGround writers.
Writer Gale5Writer() {
  return [](const std::string& p, const CaseData& c, ErrorSlot e) {
    return WriteGale5Control(p, kProject, c, e);
  };
}

// Returns the file's text as read back from disk, not the text in memory. A refused write is a
// non-fatal failure that shows the writer's message, and the read still follows, so a comparison
// in the caller can fail as well.
std::string Written(const Writer& write, const CaseData& c, const std::string& path) {
  std::optional<tg::Error> error;
  EXPECT_TRUE(write(path, c, &error)) << (error ? error->what() : "");
  return tt::read_file(path);
}

// The hand-made control files of the sample case are the golden files of
// the sample case; the default case differs from them only where the table
// says.
TEST(ChainControlFiles, SampleAndDefaultCaseGoldenFiles) {
  tt::TempDir dir;
  const std::string db = dir / "typhoon-db/";
  // The case folder is also the folder the files are written to, so the design sites' absolute
  // paths are expected as "./" paths in the text.
  const CaseData sample = SampleChainCase(dir.path(), db);
  const CaseData defaults;

  // Holds a pointer to the case, so the two cases must outlive the table; the address also tells
  // the trace below which case a row uses.
  struct Golden {
    const char* file;
    Writer write;
    const CaseData* c;
    std::string expected;
  };
  // Keeps the sample text up to the first "n_site" and adds the ending of a file without sites.
  // Everything before the cut must therefore be the same for both cases, apart from the track
  // folder, which is empty here.
  const std::string gale5Default =
      SampleControlText("Gale5.tvi", "")
          .substr(0, SampleControlText("Gale5.tvi", "").find("n_site")) +
      "n_site = 0\t!n_site\n\n! call Part5 function\nis_calug_P13 = .true.\n/\n";
  const std::string ground = SampleControlText("GaleGround.tvi", "");
  const Golden goldens[] = {
      {"ObsFileT/101", StationWriter(), &sample, SampleControlText("ObsFileT/101", db)},
      {"Gale2.tvi", Gale2Writer(), &sample, SampleControlText("Gale2.tvi", db)},
      {"Gale3.tvi", Gale3Writer(), &sample, SampleControlText("Gale3.tvi", db)},
      {"GaleGround.tvi", GroundWriter(), &sample, SampleControlText("GaleGround.tvi", db)},
      {"Gale5.tvi", Gale5Writer(), &sample, SampleControlText("Gale5.tvi", db)},
      // Default case: Description empty -> "101", base point 0/0, height 0.
      {"ObsFileT/101", StationWriter(), &defaults,
       "101,101\nUSER_DEFINE_SITE\nrem\nrem\n1951,01,01,0,0.0,0,0.0,0.0\n"},
      // Every Gale2/Gale3 default equals the sample's value; the track folder is empty.
      {"Gale2.tvi", Gale2Writer(), &defaults, SampleControlText("Gale2.tvi", "")},
      {"Gale3.tvi", Gale3Writer(), &defaults, SampleControlText("Gale3.tvi", "")},
      // Height 0 and Z0 0.01 (the default class).
      {"GaleGround.tvi", GroundWriter(), &defaults,
       ground.substr(0, ground.find("oz = ")) + "oz = 0.0\nz0 = 0.01\n/\n"},
      // No design site: n_site 0 and the closing lines.
      {"Gale5.tvi", Gale5Writer(), &defaults, gale5Default},
  };
  // The station file goes into a subfolder, and a writer returns false when its folder is missing.
  // The placeholder file is there only to bring the folder into being.
  tt::write_file(dir / "ObsFileT/.keep", "");
  for (const Golden& g : goldens) {
    SCOPED_TRACE(g.file + std::string(g.c == &sample ? " sample" : " default"));
    EXPECT_EQ(Written(g.write, *g.c, dir / g.file), g.expected);
  }
}

TEST(ChainControlFiles, StationFileNameAndPosition) {
  tt::TempDir dir;
  CaseData c;
  // Blanks and tabs alone count as no description, so the first line falls back to "101,101".
  c.Description = " \t ";
  // Only the decimal members are set and DeriveBasePoint is not called, which shows that the
  // writer splits the decimal position itself: 35.5 gives 35 and (35.5 - 35) * 60 = 30.0.
  c.BaseSite.Latitude = 35.5;     // 35 degrees 30.0 minutes
  c.BaseSite.Longitude = 139.75;  // 139 degrees 45.0 minutes
  c.Height = 10.5;
  EXPECT_EQ(Written(StationWriter(), c, dir / "101"),
            "101,101\nUSER_DEFINE_SITE\nrem\nrem\n1951,01,01,35,30.0,139,45.0,10.5\n");
}

// A value the engines would refuse, or that is no number at all, stops the
// writer that carries it before anything is written: never "nan.0", an
// integer overflow of a NaN degree or a negative Simu_year in a file.
TEST(ChainControlFiles, WritersRefuseValuesTheEnginesRefuse) {
  tt::TempDir dir;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // `spoil` breaks one value of a sound case, and `text` must occur in the error message, so a
  // refusal for some other reason does not pass.
  struct Row {
    const char* what;
    std::function<void(CaseData&)> spoil;
    Writer write;
    const char* file;
    const char* text;
  };
  // Several rows sit right at a limit: a height of 1000 m is refused because the range ends below
  // it, and L is one above kMaxSimulationLength. The reversed period changes only the end year;
  // the beginning keeps its default, hence "1961 to 1950" in the message.
  const Row rows[] = {
      {"latitude NaN", [&](CaseData& c) { c.BaseSite.Latitude = nan; }, StationWriter(),
       "ObsFileT/101", "base latitude = nan"},
      {"latitude beyond the pole", [](CaseData& c) { c.BaseSite.Latitude = 90.5; }, GroundWriter(),
       "GaleGround.tvi", "base latitude = 90.5"},
      {"longitude infinite",
       [](CaseData& c) { c.BaseSite.Longitude = std::numeric_limits<double>::infinity(); },
       StationWriter(), "ObsFileT/101", "base longitude = inf"},
      {"height NaN", [&](CaseData& c) { c.Height = nan; }, GroundWriter(), "GaleGround.tvi",
       "Height = nan"},
      {"L -5", [](CaseData& c) { c.L = -5; }, Gale3Writer(), "Gale3.tvi",
       "simulation length L = -5"},
      {"L beyond the longest table", [](CaseData& c) { c.L = kMaxSimulationLength + 1; },
       Gale5Writer(), "Gale5.tvi", "simulation length L"},
      {"rsim 0", [](CaseData& c) { c.rsim = 0.0; }, Gale2Writer(), "Gale2.tvi", "rsim = 0"},
      {"pc0 NaN", [&](CaseData& c) { c.pc0 = nan; }, Gale2Writer(), "Gale2.tvi", "pc0 = nan"},
      {"period reversed", [](CaseData& c) { c.TyphoonDb.Period_End = 1950; }, Gale2Writer(),
       "Gale2.tvi", "database period 1961 to 1950"},
      {"cc_min NaN", [&](CaseData& c) { c.cc_min = nan; }, Gale3Writer(), "Gale3.tvi",
       "cc_min = nan"},
      {"site height NaN", [&](CaseData& c) { c.Sites[1].Height = nan; }, Gale5Writer(), "Gale5.tvi",
       "height of design site 'SiteB' = nan"},
      {"site height 1000 m", [](CaseData& c) { c.Sites[0].Height = 1000.0; }, Gale5Writer(),
       "Gale5.tvi", "height of design site 'SiteA' = 1000"},
      {"z0 too long", [](CaseData& c) { c.Z0 = 10000.0; }, Gale5Writer(), "Gale5.tvi",
       "roughness length Z0 = 10000"},
      {"sigma_ratio above 1", [](CaseData& c) { c.sigma_ratio = 1.5; }, Gale5Writer(), "Gale5.tvi",
       "sigma_ratio = 1.5"},
  };
  tt::write_file(dir / "ObsFileT/.keep", "");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Built anew for each row, so that one spoiled value does not carry over into the next row.
    CaseData c = SampleChainCase(dir.path(), "/db/");
    row.spoil(c);
    std::optional<tg::Error> error;
    EXPECT_FALSE(row.write(dir / row.file, c, &error));
    // Stops the test when no error was given, since the next line reads through the optional.
    ASSERT_TRUE(error);
    EXPECT_NE(std::string(error->what()).find(row.text), std::string::npos) << error->what();
    // Rows share file names, so this also fails if an earlier row has left its file behind.
    EXPECT_FALSE(tt::exists(dir / row.file));
    // The check of the whole case must refuse whatever a single writer refuses. The null slot
    // drops the reason, which was examined above.
    EXPECT_FALSE(CheckCase(c, dir / row.file, nullptr));
  }
  // The unspoiled sample passes, so each refusal above comes from the one value that was changed.
  EXPECT_TRUE(CheckCase(SampleChainCase(dir.path(), "/db/"), dir.path(), nullptr));
}

// A site without a ratio file is written as a site without ratios, whatever
// its type says, so that Gale5 runs it.
TEST(ChainControlFiles, SiteWithoutRatioFileIsWrittenWithoutRatios) {
  tt::TempDir dir;
  CaseData c = SampleChainCase(dir.path(), "/db/");
  // Types 0 and 1 belong to sites with a ratio file and -1 is kNoRatioFileType; without a file all
  // three must end as -1.
  for (const int type : {0, 1, -1}) {
    // A single blank counts as no file, just as an empty string does.
    c.Sites[0].ratio_file = " ";
    c.Sites[0].ratio_file_type = type;
    const std::string text = Written(Gale5Writer(), c, dir / "Gale5.tvi");
    // The file counts sites from 1, so Site(1) is Sites[0]. The leading newline and the closing
    // tab make the match cover the whole key and value.
    EXPECT_NE(text.find("\nSite(1).ratio_file_type = -1\t"), std::string::npos) << type;
  }
}

// Write a case with values unlike the defaults, read it into a fresh case:
// every read-back field returns (decimals at seven places).
TEST(ChainControlFiles, WriteThenReadKeepsEveryReadBackField) {
  tt::TempDir dir;
  CaseData c = SampleChainCase(dir.path(), "/db/");
  c.rsim = 612.25;
  c.pc0 = 990.5;
  // With type 0 the database period is switched off, yet its two years are still written and
  // expected back.
  c.TyphoonDb.Period_of_extract_type = 0;
  c.TyphoonDb.Period_Beginning = 1970;
  c.TyphoonDb.Period_End = 2000;
  c.L = 300;
  c.ds_min = 400.5;
  c.dp_min = 20.125;
  // Seven decimals are as many as the file keeps, so the exact comparison below holds; an eighth
  // digit would be lost on the way.
  c.rm_min = 9.1234567;
  c.cc_min = 1.5;
  // The case's own period, carried by Gale3.tvi, differs from the 1970 to 2000 of the typhoon
  // database in Gale2.tvi, so a mix-up of the two would show.
  c.db_period_begin = 1965;
  c.db_period_end = 2005;
  // Decomposition without modification is input kind 2, which is checked after the reading.
  SetGenerationOptions(c, true, false);
  c.Sites[0].flag_hi = true;
  c.Sites[1].Height = 22.5;
  ASSERT_TRUE(WriteGale2Control(dir / "Gale2.tvi", c, kProject));
  ASSERT_TRUE(WriteGale3Control(dir / "Gale3.tvi", c, kProject));
  ASSERT_TRUE(WriteGale5Control(dir / "Gale5.tvi", kProject, c));

  CaseData r;
  // Gale5's entries are matched to sites by name, so the fresh case needs the names first. Without
  // them no entry would find its site, and the heights, files and Z0 would stay as they were.
  r.Sites.resize(3);
  for (std::size_t i = 0; i < 3; ++i) r.Sites[i].SiteName = c.Sites[i].SiteName;
  // A default case already holds 101, so without this the check of station_id below would pass
  // even if the reader did nothing.
  r.station_id = 0;
  // The second class holds exactly the case's Z0 of 0.05, so index 1 and the name "sample" are
  // expected; the first, with 0.01, must be passed over.
  const std::vector<RoughnessClass> table = {{"flat", 0.1, 0.01}, {"sample", 0.15, 0.05}};
  ASSERT_TRUE(ReadGale2Control(dir / "Gale2.tvi", r));
  ASSERT_TRUE(ReadGale3Control(dir / "Gale3.tvi", r));
  ASSERT_TRUE(ReadGale5Control(dir / "Gale5.tvi", r, table));
  EXPECT_EQ(r.station_id, 101);
  EXPECT_EQ(r.rsim, 612.25);
  EXPECT_EQ(r.pc0, 990.5);
  EXPECT_EQ(r.TyphoonDb.Period_of_extract_type, 0);
  EXPECT_EQ(r.TyphoonDb.Period_Beginning, 1970);
  EXPECT_EQ(r.TyphoonDb.Period_End, 2000);
  EXPECT_EQ(r.L, 300);
  EXPECT_EQ(r.ds_min, 400.5);
  EXPECT_EQ(r.dp_min, 20.125);
  EXPECT_EQ(r.rm_min, 9.1234567);
  EXPECT_EQ(r.cc_min, 1.5);
  EXPECT_EQ(r.db_period_begin, 1965);
  EXPECT_EQ(r.db_period_end, 2005);
  EXPECT_TRUE(r.Generation_that_considers_correlating);
  EXPECT_FALSE(r.Modify);
  // Both files lead to 2: Gale3.tvi through its two flags and Gale5.tvi through its own
  // input_file_type line.
  EXPECT_EQ(r.input_file_type, 2);
  EXPECT_EQ(r.Z0, 0.05);
  EXPECT_EQ(r.RoughnessClassIndex, 1);
  EXPECT_EQ(r.RoughnessClassName, "sample");
  EXPECT_EQ(r.sigma_speed, 2.6);
  EXPECT_EQ(r.sigma_ratio, 0.1);
  // Follows from the sigmas 2.6 and 0.1 in the file; the hand-edited file further down has both at
  // zero and expects false.
  EXPECT_TRUE(r.Averaging_time_modification);
  // The files hold paths relative to the case folder, so equal paths here mean that the reader has
  // made them absolute again. SiteC also covers a site with type -1 and an empty ratio file.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(c.Sites[i].SiteName);
    EXPECT_EQ(r.Sites[i].Height, c.Sites[i].Height);
    EXPECT_EQ(r.Sites[i].flag_hi, c.Sites[i].flag_hi);
    EXPECT_EQ(r.Sites[i].roughness_file, c.Sites[i].roughness_file);
    EXPECT_EQ(r.Sites[i].ratio_file_type, c.Sites[i].ratio_file_type);
    EXPECT_EQ(r.Sites[i].ratio_file, c.Sites[i].ratio_file);
  }
}

// Values a hand-edited file may hold, and how they read back.
TEST(ChainControlFiles, ReadBackOfHandEditedValues) {
  tt::TempDir dir;
  // The period years are absent. That is no error, and because the flag is not 1 their order is
  // not checked either.
  tt::write_file(dir / "Gale2.tvi", "&Part2_Parameters\ndb_period_flag = 2\n/\n");
  // Mixes two spellings of a true value with a key that has nothing after its equals sign.
  tt::write_file(dir / "Gale3.tvi",
                 "&Part3_Parameters\nUse_ODM = .TRUE.\nis_Modify = T\nSimu_year = \n/\n");
  // The output file names at the end give the entries their labels A and B. The two z0 values
  // disagree on purpose, and only Site(2) carries sigmas, so its zeros are the ones that decide
  // the averaging-time flag.
  tt::write_file(
      dir / "Gale5.tvi",
      "&Part5_Parameters\nSite(1).flag_hi = 2\nSite(1).z0 = 0.05\nSite(2).z0 = 0.2\n"
      "Site(2).sigma_speed = 0\nSite(2).sigma_ratio = 0.0\n"
      "Site(1).output_file = './A_result.txt'\nSite(2).output_file = './B_result.txt'\n/\n");
  CaseData c;
  c.Sites.resize(2);
  c.Sites[0].SiteName = "A";
  c.Sites[1].SiteName = "B";
  // Starts as true, so the check below shows that the 2 in the file clears the flag and does not
  // merely leave it alone.
  c.Sites[0].flag_hi = true;
  ASSERT_TRUE(ReadGale2Control(dir / "Gale2.tvi", c));
  ASSERT_TRUE(ReadGale3Control(dir / "Gale3.tvi", c));
  // The empty table offers no roughness class to pick; Z0 is settled by the sites' values alone.
  ASSERT_TRUE(ReadGale5Control(dir / "Gale5.tvi", c, {}));
  EXPECT_EQ(c.TyphoonDb.Period_of_extract_type, 0);  // only 1 means a period
  EXPECT_TRUE(c.Generation_that_considers_correlating);
  EXPECT_TRUE(c.Modify);             // T is true, as Gale3 reads it
  EXPECT_EQ(c.L, 10000);             // an empty value leaves the member
  EXPECT_FALSE(c.Sites[0].flag_hi);  // only 1 sets it
  EXPECT_EQ(c.Z0, 0.01);             // the sites differ: Z0 stays
  EXPECT_FALSE(c.Averaging_time_modification);

  // Neither label finds a site in the empty list, so both entries are left out. The value 0.3
  // differs from the default and from both z0 values in the file, so any change would be seen.
  CaseData none;  // no sites: Z0 stays
  none.Z0 = 0.3;
  ASSERT_TRUE(ReadGale5Control(dir / "Gale5.tvi", none, {}));
  EXPECT_EQ(none.Z0, 0.3);

  // No error slot is passed, so the return value alone must tell that the file could not be
  // opened.
  CaseData untouched;
  EXPECT_FALSE(ReadGale2Control(dir / "missing.tvi", untouched));
  EXPECT_FALSE(ReadGale3Control(dir / "missing.tvi", untouched));
  EXPECT_FALSE(ReadGale5Control(dir / "missing.tvi", untouched, {}));
}

// The input kind always follows the two generation flags, whatever the
// member says, so Gale5 reads the file Gale3 writes.
TEST(ChainControlFiles, Gale5InputTypeFollowsTheGenerationFlags) {
  tt::TempDir dir;
  struct Row {
    bool odm, modify;
    int expected;
  };
  // The last row has the modify flag on without the decomposition: it still gives 3, because
  // modification counts only together with the decomposition.
  for (const Row row : {Row{true, true, 1}, Row{true, false, 2}, Row{false, true, 3}}) {
    CaseData c;
    // The flags are assigned one by one, so that input_file_type can be left out of step with
    // them.
    c.Generation_that_considers_correlating = row.odm;
    c.Modify = row.modify;
    c.input_file_type = 7;  // stale
    const std::string text = Written(Gale5Writer(), c, dir / "Gale5.tvi");
    // The closing tab ends the match right after the digit, so a longer number beginning with the
    // same digit would not pass.
    EXPECT_NE(text.find(fmt::format("input_file_type = {}\t", row.expected)), std::string::npos)
        << text;
  }
}

TEST(ChainControlFiles, Gale5SiteLinesOfAHeightOfTenAndAHalf) {
  tt::TempDir dir;
  CaseData c;
  c.Sites.resize(1);
  c.Sites[0].SiteName = "S";
  c.Sites[0].Height = 10.5;
  const std::string text = Written(Gale5Writer(), c, dir / "Gale5.tvi");
  // Numbers are written short: a whole value keeps one zero after the point (500.0), and 10.5 is
  // not padded to seven places.
  EXPECT_NE(text.find("dsmax = 500.0\n"), std::string::npos);
  EXPECT_NE(text.find("\nSite(1).height = 10.5\t!heigh(m)\n"), std::string::npos);
  EXPECT_NE(text.find("\nSite(1).output_file = './S_result.txt'\n"), std::string::npos);
}

// Inputs the writers refuse with a coded error, writing nothing.
TEST(ChainControlFiles, WritersRefuseStationsZ0AndSiteNamesThatCannotWork) {
  tt::TempDir dir;
  // Every writer runs on every row. Those listed must refuse, and the others must succeed, which
  // pins down which file depends on which value.
  struct Refusal {
    const char* name;
    std::function<void(CaseData&)> edit;
    std::vector<const char*> writers;  // the writers that refuse it
  };
  // Z0 = 1e-9 is above zero but would be written as 0.0 at seven decimals, so it is refused like a
  // plain zero. "sitea" repeats the first site's "SiteA" once case is ignored, and the two would
  // then share one result file name.
  const std::vector<Refusal> refusals = {
      {"StationOtherThan101",
       [](CaseData& c) { c.station_id = 102; },
       {"101", "Gale2.tvi", "Gale3.tvi", "GaleGround.tvi", "Gale5.tvi"}},
      {"Z0Zero", [](CaseData& c) { c.Z0 = 0.0; }, {"GaleGround.tvi", "Gale5.tvi"}},
      {"Z0Negative", [](CaseData& c) { c.Z0 = -0.05; }, {"GaleGround.tvi", "Gale5.tvi"}},
      {"Z0NotANumber", [](CaseData& c) { c.Z0 = std::nan(""); }, {"GaleGround.tvi", "Gale5.tvi"}},
      {"Z0WrittenAsZero", [](CaseData& c) { c.Z0 = 1e-9; }, {"GaleGround.tvi", "Gale5.tvi"}},
      {"SiteNameEmpty", [](CaseData& c) { c.Sites[1].SiteName = ""; }, {"Gale5.tvi"}},
      {"SiteNameWithSlash", [](CaseData& c) { c.Sites[1].SiteName = "a/b"; }, {"Gale5.tvi"}},
      {"SiteNameWithBackslash", [](CaseData& c) { c.Sites[1].SiteName = "a\\b"; }, {"Gale5.tvi"}},
      {"SiteNameDot", [](CaseData& c) { c.Sites[1].SiteName = "."; }, {"Gale5.tvi"}},
      {"SiteNameDotDot", [](CaseData& c) { c.Sites[1].SiteName = ".."; }, {"Gale5.tvi"}},
      {"SiteNameRepeatedIgnoringCase",
       [](CaseData& c) { c.Sites[1].SiteName = "sitea"; },
       {"Gale5.tvi"}},
      {"MoreThan1000Sites",
       [](CaseData& c) {
         // One more than the limit of 1000. The names S0 to S1000 all differ, so the refusal
         // cannot come from an empty or repeated name.
         c.Sites.resize(1001);
         for (std::size_t i = 0; i < c.Sites.size(); ++i)
           c.Sites[i].SiteName = fmt::format("S{}", i);
       },
       {"Gale5.tvi"}},
  };
  const std::vector<std::pair<const char*, Writer>> writers = {{"101", StationWriter()},
                                                               {"Gale2.tvi", Gale2Writer()},
                                                               {"Gale3.tvi", Gale3Writer()},
                                                               {"GaleGround.tvi", GroundWriter()},
                                                               {"Gale5.tvi", Gale5Writer()}};
  for (const Refusal& r : refusals) {
    CaseData c = SampleChainCase(dir.path(), "/db/");
    r.edit(c);
    for (const auto& [file, write] : writers) {
      // Compared as std::string, because comparing the two char pointers would compare addresses
      // and not the text.
      const bool refused = std::find_if(r.writers.begin(), r.writers.end(), [&](const char* w) {
                             return std::string(w) == file;
                           }) != r.writers.end();
      SCOPED_TRACE(std::string(r.name) + " " + file);
      // Each pair of row and writer has its own file name, so a file written by one pair cannot
      // upset the check that a refused one left nothing.
      const std::string path = dir / (std::string(r.name) + "_" + file);
      std::optional<tg::Error> error;
      EXPECT_EQ(write(path, c, &error), !refused);
      if (refused) {
        ASSERT_TRUE(error.has_value());
        // A value refused while writing is no read error.
        EXPECT_EQ(error->code(), tg::kErrorInternal);
        EXPECT_FALSE(tt::exists(path));
      }
    }
  }
}

TEST(ChainControlFiles, UnwritableFileGivesFalse) {
  tt::TempDir dir;
  // The folder does not exist, and the writers are expected to fail there rather than create it.
  const std::string path = dir / "missing/x.tvi";
  // A default case passes the value checks, as the golden files above show, so the failure here
  // comes from the path alone.
  const CaseData c;
  for (const Writer& w :
       {StationWriter(), Gale2Writer(), Gale3Writer(), GroundWriter(), Gale5Writer()}) {
    std::optional<tg::Error> error;
    EXPECT_FALSE(w(path, c, &error));
    EXPECT_TRUE(error.has_value());
  }
  // An empty list of summaries is valid input, so here too only the path can be the cause.
  EXPECT_FALSE(WriteGaleWsrControl(CalucWsrParameters(), path, {}));
}

TEST(ChainControlFiles, GaleWsrRefusesMoreThan1000Sites) {
  tt::TempDir dir;
  std::optional<tg::Error> error;
  // One summary above the limit must stop the writer before it creates the file.
  EXPECT_FALSE(WriteGaleWsrControl(CalucWsrParameters(), dir / "GaleWsr.tvi",
                                   std::vector<YmaxSummary>(1001), &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorInternal);
  EXPECT_FALSE(tt::exists(dir / "GaleWsr.tvi"));
  // The limit itself, 1000, must still be written. Only the names are filled in, S1 to S1000; the
  // other members keep their defaults.
  std::vector<YmaxSummary> sites(1000);
  for (std::size_t i = 0; i < sites.size(); ++i) sites[i].SiteName = fmt::format("S{}", i + 1);
  EXPECT_TRUE(WriteGaleWsrControl(CalucWsrParameters(), dir / "GaleWsr.tvi", sites));
}

// The summary of the recurrence engine's worked example: N 47, Sigma_N 5,
// u 40, R 50, 1961-2007, sigma_p on.
TEST(ChainControlFiles, GaleWsrGoldenFiles) {
  tt::TempDir dir;
  CalucWsrParameters p;
  // Only this flag is set. The recurrence period of 50 years and the years 1961 to 2007 in the
  // expected text are the defaults of CalucWsrParameters.
  p.is_Consider_SigmaP = true;
  YmaxSummary s;
  s.SiteName = "Site A";
  s.N_real = 47;
  s.Sigma_N_real = 5.0;
  // Entry 0 is the one the writer takes. The real-terrain values go to component(1) and the
  // flat-terrain ones to component(2); all four pairs differ, so swapped components would show.
  s.Data_index_0[0].u_real = 40.0;
  s.Data_index_0[0].theta = 135.0;
  s.N_flat = 12;
  s.Sigma_N_flat = 0.25;
  s.Data_index_0[0].u_flat = 30.5;
  s.Data_index_0[0].theta_flat = 90.0;
  // Shared by both expected texts, since nothing in it depends on the sites or on the sigma_p
  // flag.
  const std::string head =
      "! The uncertainty of recurrence wind speed obtained by MCS method\n"
      "&CalucWSR_Parameters\n"
      "ResultPath = './'\n"
      "\n"
      "TDB_period = 47,\n"  // 2007 - 1961 + 1
      "Recurrence_period = 50,\n"
      "\n";
  // The comparison is exact, so tabs, the UTF-8 comment and the commas, which the lines of a site
  // block do not have, are all part of what is checked.
  ASSERT_TRUE(WriteGaleWsrControl(p, dir / "GaleWsr.tvi", {s}));
  EXPECT_EQ(tt::read_file(dir / "GaleWsr.tvi"),
            head +
                "is_Consider_SigmaP = .true.,\t! σpの考慮\n"
                "GammaE = 0.5772156649,\n"  // Euler's constant to ten decimals
                "\n"
                "tu_site_num = 1,\t! [max. 1000]\n"
                "!\n"
                "tu_site(1).label = 'Site A'\n"
                "tu_site(1).component(1).N = 47\n"
                "tu_site(1).component(1).Sigma_N = 5.0\n"
                "tu_site(1).component(1).u = 40.0\n"
                "tu_site(1).component(1).theta_d = 135.0\n"
                "tu_site(1).component(2).N = 12\n"
                "tu_site(1).component(2).Sigma_N = 0.25\n"
                "tu_site(1).component(2).u = 30.5\n"
                "tu_site(1).component(2).theta_d = 90.0\n"
                "/\n");

  // Without summaries the count is 0, and both the "!" line and the site blocks are gone. The file
  // from the first part is written over, so the exact comparison also shows that none of its text
  // remains.
  p.is_Consider_SigmaP = false;
  ASSERT_TRUE(WriteGaleWsrControl(p, dir / "GaleWsr.tvi", {}));
  EXPECT_EQ(tt::read_file(dir / "GaleWsr.tvi"), head +
                                                    "is_Consider_SigmaP = .false.,\t! σpの考慮\n"
                                                    "GammaE = 0.5772156649,\n"
                                                    "\n"
                                                    "tu_site_num = 0,\t! [max. 1000]\n"
                                                    "/\n");
}

}  // namespace
}  // namespace tg::gui
