// Gale5 on damaged inputs: every reader stops with a coded error naming the
// file and the line, a run that fails on its inputs leaves the files of an
// earlier run as they were, a result name that would overwrite an input is
// refused, and a run that ends with exit code 0 wrote no field it could not
// fill.
#include <filesystem>
#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "gale5/tests/gale5_case.h"

namespace tg::gale5 {
namespace {

namespace fs = std::filesystem;
using namespace testcase;
using tg::testing::read_file;

// Every regular file below dir, by relative path.
std::map<std::string, std::string> all_files(const TempDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file())
      out[fs::relative(e.path(), dir.path()).string()] = read_file(e.path().string());
  return out;
}

// No "nan", "inf" or asterisk field in any result file of the case (the
// files that begin with a result header, and Sg_log.txt).
void expect_clean_results(const TempDir& dir) {
  int results = 0;
  for (const auto& [name, text] : all_files(dir)) {
    const bool result = text.rfind("iyy,iid,", 0) == 0 || text.rfind("      ymxg,", 0) == 0 ||
                        text.rfind(" year, tyID,", 0) == 0 || name == "Sg_log.txt";
    if (!result) continue;
    ++results;
    EXPECT_EQ(text.find("nan"), std::string::npos) << name;
    EXPECT_EQ(text.find("inf"), std::string::npos) << name;
    EXPECT_EQ(text.find('*'), std::string::npos) << name;
  }
  EXPECT_GT(results, 0);
}

std::string design_wind_speed_text() {
  std::string s = "&talven_peak\nver =  2.00\ndescription = 'T'\nn_wind_direction = 16\n/\n&DATA\n";
  s += "[T] estimated by TALVEN\n   WINDDIR         Z\n";
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 26; ++c) {
      double v = -9999.99;
      if (c == 0) v = 22.5 * i;
      if (c == 8) v = 1.1;
      if (c == 16) v = 2.0;
      if (c == 17) v = 0.18;
      s += c == 3 ? fmt::format("{:10d}", 0) : fmt::format("{:10.3f}", v);
    }
    s += "\n";
  }
  return s + "/\n";
}

// Line n (from 1) of a text, and the text with it replaced.
std::string line_of(const std::string& text, int n) {
  std::size_t b = 0;
  for (int i = 1; i < n; ++i) b = text.find('\n', b) + 1;
  return text.substr(b, text.find('\n', b) - b);
}
std::string with_line(const std::string& text, int n, const std::string& line) {
  std::size_t b = 0;
  for (int i = 1; i < n; ++i) b = text.find('\n', b) + 1;
  return text.substr(0, b) + line + text.substr(text.find('\n', b));
}
// Value k (from 0) of a line of blank-, tab- or comma-separated values
// replaced by `token`; k < 0 replaces the whole line.
std::string with_value(const std::string& line, int k, const std::string& token) {
  if (k < 0) return token;
  std::size_t pos = 0;
  for (int i = 0;; ++i) {
    const std::size_t b = line.find_first_not_of(" \t,", pos);
    const std::size_t e = line.find_first_of(" \t,", b);
    if (i == k) return line.substr(0, b) + token + (e == std::string::npos ? "" : line.substr(e));
    pos = e;
  }
}
// The first k values of a line.
std::string first_values(const std::string& line, int k) {
  if (k <= 0) return "";
  std::size_t pos = 0;
  for (int i = 0; i < k; ++i) pos = line.find_first_of(" \t,", line.find_first_not_of(" \t,", pos));
  return line.substr(0, pos);
}

// One reader of Gale5 and where the table damages its file.
struct Reader {
  const char* name;
  std::function<void(Case&)> setup;
  std::string file;  // relative to the case folder
  int line;          // the line whose value is damaged
  int value;         // which value of it (-1: the whole line)
  int last_line;     // the last line the reader takes, cut in the middle
  bool one_value;    // a row of one value: a short or cut row is a missing year
  int empty_exit;    // the exit code of an empty file
};

std::vector<Reader> readers() {
  const auto ratio = [](Case& c) {
    c.sites[0].ratio_type = 0;
    c.sites[0].ratio_file = "ratio.txt";
  };
  const auto dws = [](Case& c) {
    c.sites[0].ratio_type = 1;
    c.sites[0].ratio_file = "t.tpk";
  };
  const auto history = [](Case& c) { c.timehis_flag = 0; };
  return {
      {"typhoon counts", nullptr, "Result_Part3/TyphoonNumber101.txt", 2, -1, 3, true, 2},
      {"simulated parameters", nullptr, "Result_Part3/modified/drc-af101.txt", 2, 2, 4, false, 2},
      {"time history", history, "Result_Part3/o101.txt", 2, 3, -1, false, 0},
      {"roughness", nullptr, "rough.txt", 5, 1, 36, false, 2},
      {"speed-up ratio", ratio, "ratio.txt", 3, 2, 17, false, 2},
      {"design wind speed", dws, "t.tpk", 10, 8, 24, false, 2},
  };
}

// A case with a time history written by an earlier run, for every reader.
void write_reader_case(const TempDir& dir, const Reader& r) {
  Case c;
  write_case(dir, c);
  write_file(dir / "t.tpk", design_wind_speed_text());
  ASSERT_EQ(run_gale5(dir).exit_code, 0);
  if (r.setup) r.setup(c);
  write_file(dir / "Gale5.tvi", control_text(c));
}

TEST(Gale5Hardening, EveryReaderStopsOnDamageNamingFileAndLine) {
  struct Fault {
    const char* name;
    std::function<std::string(const Reader&, const std::string&)> damage;  // empty result: a folder
  };
  const Fault faults[] = {
      {"non-numeric",
       [](const Reader& r, const std::string& t) {
         return with_line(t, r.line, with_value(line_of(t, r.line), r.value, "x1"));
       }},
      {"NaN",
       [](const Reader& r, const std::string& t) {
         return with_line(t, r.line, with_value(line_of(t, r.line), r.value, "nan"));
       }},
      {"1e300",
       [](const Reader& r, const std::string& t) {
         return with_line(t, r.line, with_value(line_of(t, r.line), r.value, "1e300"));
       }},
      {"short row",
       [](const Reader& r, const std::string& t) {
         return with_line(t, r.line, first_values(line_of(t, r.line), r.value));
       }},
      {"cut line",
       [](const Reader& r, const std::string& t) {
         const int n =
             r.last_line > 0 ? r.last_line : static_cast<int>(std::count(t.begin(), t.end(), '\n'));
         const std::string l = line_of(t, n);
         std::size_t b = 0;
         for (int i = 1; i < n; ++i) b = t.find('\n', b) + 1;
         return t.substr(0, b) + l.substr(0, l.size() / 2);
       }},
      {"empty", [](const Reader&, const std::string&) { return std::string(" \n"); }},
      {"folder", [](const Reader&, const std::string&) { return std::string(); }},
  };
  for (const Reader& r : readers()) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(r.name) + ", " + f.name);
      TempDir dir;
      write_reader_case(dir, r);
      const std::string text = read_file(dir / r.file);
      const std::string damaged = f.damage(r, text);
      if (damaged.empty()) {
        fs::remove(dir / r.file);
        fs::create_directory(dir / r.file);
      } else {
        write_file(dir / r.file, damaged);
      }
      const auto run = run_gale5(dir);
      const std::string base = fs::path(r.file).filename().string();
      const std::string fault = f.name;
      if (fault == "folder") {
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(base + "]"), std::string::npos) << run.output;
      } else if (fault == "empty") {
        EXPECT_EQ(run.exit_code, r.empty_exit) << run.output;
        // The file named, alone or with what is wrong after it.
        if (r.empty_exit != 0)
          EXPECT_TRUE(run.output.find(base + "]") != std::string::npos ||
                      run.output.find(base + ": ") != std::string::npos)
              << run.output;
      } else if (fault == "cut line" || fault == "short row") {
        EXPECT_EQ(run.exit_code, 2) << run.output;
        const int n = fault == "short row" ? r.line
                      : r.last_line > 0
                          ? r.last_line
                          : static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        const std::string where = r.one_value ? base + "]" : fmt::format("{} line {}", base, n);
        EXPECT_NE(run.output.find(where), std::string::npos) << run.output;
      } else {
        EXPECT_EQ(run.exit_code, 2) << run.output;
        EXPECT_NE(run.output.find(fmt::format("{} line {}", base, r.line)), std::string::npos)
            << run.output;
      }
      if (run.exit_code == 0) expect_clean_results(dir);
    }
  }
}

// Values that are numbers but that the model cannot use, or that would carry
// a result out of its field: refused by the reader, naming file and line.
TEST(Gale5Hardening, AbsurdValuesStopNamingFileAndLine) {
  struct Absurd {
    const char* name;
    const char* reader;
    int line, value;
    std::string token;
  } cases[] = {
      {"roughness 1e30", "roughness", 5, 1, "1e30"},
      {"roughness 0", "roughness", 5, 1, "0"},
      {"ratio 1e30", "speed-up ratio", 3, 2, "1e30"},
      {"ratio never entered", "speed-up ratio", 3, 2, "-99999.99"},
      {"deflection never entered", "speed-up ratio", 3, 3, "-99999.99"},
      {"gust factor negative", "speed-up ratio", 3, 5, "-1.0"},
      {"gust factor 0", "speed-up ratio", 3, 5, "0.0"},
      {"gust factor below 1", "speed-up ratio", 3, 5, "0.99"},
      {"roughness 5000 m", "roughness", 5, 1, "5000"},
      {"roughness at the limit", "roughness", 5, 1, "100"},
      {"directions not ascending", "speed-up ratio", 3, 1, "0.0"},
      {"ratio never entered, design file", "design wind speed", 10, 8, "-9999.990"},
      {"dp of 10^30 hPa", "simulated parameters", 2, 0, "30.0"},
      {"translation speed of 10^30 km/h", "simulated parameters", 2, 2, "30.0"},
      {"direction 1e30", "simulated parameters", 2, 3, "1e28"},
      {"rm of 10^30 km", "simulated parameters", 2, 1, "30.0"},
      {"latitude 1e30", "time history", 2, 3, "1e30"},
      {"negative radius", "time history", 2, 7, "-50.0"},
      {"negative count", "typhoon counts", 2, -1, " -1"},
      {"count wider than its field", "typhoon counts", 2, -1, "1000"},
  };
  for (const Absurd& a : cases) {
    SCOPED_TRACE(a.name);
    const auto all = readers();
    const Reader& r = *std::find_if(
        all.begin(), all.end(), [&](const Reader& x) { return x.name == std::string(a.reader); });
    TempDir dir;
    write_reader_case(dir, r);
    const std::string text = read_file(dir / r.file);
    write_file(dir / r.file,
               with_line(text, a.line, with_value(line_of(text, a.line), a.value, a.token)));
    const auto before = all_files(dir);
    const auto run = run_gale5(dir);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    const std::string base = fs::path(r.file).filename().string();
    EXPECT_NE(run.output.find(fmt::format("{} line {}", base, a.line)), std::string::npos)
        << run.output;
    EXPECT_EQ(all_files(dir), before);
  }
}

// Control values the driver's formulas cannot use: code 2 naming the control
// file, after a line naming the key.
TEST(Gale5Hardening, ControlValuesOutOfRangeStopNamingTheKey) {
  struct Control {
    const char* name;
    std::function<void(Case&)> edit;
    std::string key;
  } cases[] = {
      {"Simu_year 0", [](Case& c) { c.simu_year = 0; }, "Simu_year = 0"},
      {"dsmax 0", [](Case& c) { c.dsmax = 0; }, "dsmax = 0"},
      {"dsmax negative", [](Case& c) { c.dsmax = -5; }, "dsmax = -5"},
      {"dsmax beyond half the globe", [](Case& c) { c.dsmax = 30000; }, "dsmax = 30000"},
      {"height 1e30", [](Case& c) { c.sites[0].height = 1e30; }, "Site(1).height = 1e+30"},
      {"height 0", [](Case& c) { c.sites[0].height = 0; }, "Site(1).height = 0"},
      {"z0 1e30", [](Case& c) { c.sites[0].z0 = 1e30; }, "Site(1).z0 = 1e+30"},
      {"z0 negative", [](Case& c) { c.sites[0].z0 = -0.1; }, "Site(1).z0 = -0.1"},
      {"z0 5000 m", [](Case& c) { c.sites[0].z0 = 5000; },
       "Site(1).z0 = 5000: must be greater than 0 and less than 100"},
      {"sigma_speed negative", [](Case& c) { c.sites[0].sigma_speed = -1; },
       "Site(1).sigma_speed = -1"},
      {"sigma_ratio 2", [](Case& c) { c.sites[0].sigma_ratio = 2; }, "Site(1).sigma_ratio = 2"},
      {"n_site beyond the sites", [](Case& c) { c.n_site = 2; }, "Site(2).roughness_file = ''"},
      {"blank output file", [](Case& c) { c.sites[0].output = ""; }, "Site(1).output_file = ''"},
      {"blank ratio file", [](Case& c) { c.sites[0].ratio_type = 0; }, "Site(1).ratio_file = ''"},
  };
  for (const Control& k : cases) {
    SCOPED_TRACE(k.name);
    TempDir dir;
    Case c;
    k.edit(c);
    write_case(dir, c);
    const auto before = all_files(dir);
    const auto run = run_gale5(dir);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find(k.key), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Gale5.tvi]"), std::string::npos) << run.output;
    EXPECT_EQ(all_files(dir), before);
  }
}

// A result name that is an input of the run, a folder or another site's
// result: refused before anything is opened for writing.
TEST(Gale5Hardening, OutputNameThatWouldOverwriteAnInputIsRefused) {
  struct Name {
    const char* name;
    std::string output;
  } cases[] = {
      {"control file", "Gale5.tvi"},
      {"station file", ".\\ObsFileT\\101"},
      {"roughness file of another site", "rough.txt"},
      {"ratio file", "ratio.txt"},
      {"simulated parameters", ".\\Result_Part3\\modified\\drc-af101.txt"},
      {"typhoon counts, other case", "RESULT_PART3\\TYPHOONNUMBER101.TXT"},
      {"time history", "Result_Part3/o101.txt"},
      {"another site's output", ".\\site_result.txt"},
      {"another site's annual maxima", "site_result_ymxV.txt"},
      // Not there yet: the linked folder alone makes the two names one file.
      {"another site's per-typhoon maxima, through a link", "alias\\SITE_RESULT_tymxV.txt"},
      {"a folder", "sub"},
      {"a folder by the per-typhoon form", "sub\\x.txt"},
  };
  for (const Name& n : cases) {
    SCOPED_TRACE(n.name);
    TempDir dir;
    Case c;
    Site second;
    second.ratio_type = 0;
    second.ratio_file = "ratio.txt";
    second.output = n.output;
    c.sites = {Site{}, second};
    write_case(dir, c);
    fs::create_directories(dir / "sub/x_tymxV.txt");
    fs::create_directory_symlink(".", dir / "alias");
    write_file(dir / "site_result.txt", "earlier\n");
    write_file(dir / "site_result_ymxV.txt", "earlier\n");
    const auto before = all_files(dir);
    const auto run = run_gale5(dir);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find("Site(2).output_file"), std::string::npos) << run.output;
    EXPECT_EQ(all_files(dir), before);
  }
}

// A run that fails on an input read late leaves every file of the earlier
// run byte for byte.
TEST(Gale5Hardening, ResultsSurviveAFailedRun) {
  struct Late {
    const char* name;
    std::function<void(Case&)> edit_case;
    std::function<void(const TempDir&)> edit_files;
    int exit_code;
  } cases[] = {
      {"third site's ratio file damaged", nullptr,
       [](const TempDir& d) {
         const std::string t = read_file(d / "ratio.txt");
         write_file(d / "ratio.txt", with_line(t, 17, first_values(line_of(t, 17), 3)));
       },
       2},
      {"third site's roughness file missing", nullptr,
       [](const TempDir& d) { fs::remove(d / "rough3.txt"); }, 1},
      {"last parameter row short", nullptr,
       [](const TempDir& d) {
         const std::string t = read_file(d / "Result_Part3/modified/drc-af101.txt");
         write_file(d / "Result_Part3/modified/drc-af101.txt",
                    with_line(t, 4, first_values(line_of(t, 4), 4)));
       },
       2},
      {"input file type 0", [](Case& c) { c.input_file_type = 0; }, nullptr, 2},
      {"time history cut", [](Case& c) { c.timehis_flag = 0; },
       [](const TempDir& d) {
         const std::string t = read_file(d / "Result_Part3/o101.txt");
         write_file(d / "Result_Part3/o101.txt", t.substr(0, t.size() - 30));
       },
       2},
      {"station missing, time history kept", [](Case& c) { c.timehis_flag = 0; },
       [](const TempDir& d) { fs::remove(d / "ObsFileT/101"); }, 1},
      {"fewer counts than years", [](Case& c) { c.simu_year = 4; }, nullptr, 2},
      {"negative count in the last year", nullptr,
       [](const TempDir& d) {
         write_file(d / "Result_Part3/TyphoonNumber101.txt", "  0\n  2\n -2\n");
       },
       2},
      {"100 typhoons in a year", nullptr,
       [](const TempDir& d) {
         write_file(d / "Result_Part3/TyphoonNumber101.txt", "  0\n100\n  2\n");
       },
       255},
      {"dsmax 0", [](Case& c) { c.dsmax = 0; }, nullptr, 2},
      {"Simu_year of 2147483647", [](Case& c) { c.simu_year = 2147483647; }, nullptr, 2},
      {"second site's output folder missing",
       [](Case& c) { c.sites[1].output = "gone\\second.txt"; }, nullptr, 1},
      {"station off the globe", nullptr,
       [](const TempDir& d) {
         write_file(d / "ObsFileT/101",
                    "101,TEST_STATION\nrem\nrem\nrem\n1951,01,01,95,0.0,135,0.0,10.0\n");
       },
       2},
  };
  for (const Late& l : cases) {
    SCOPED_TRACE(l.name);
    TempDir dir;
    Case c;
    Site second;
    second.ratio_type = 1;
    second.ratio_file = "t.tpk";
    second.output = "second.txt";
    Site third;
    third.roughness = "rough3.txt";
    third.ratio_type = 0;
    third.ratio_file = "ratio.txt";
    third.output = "third.txt";
    c.sites = {Site{}, second, third};
    write_case(dir, c);
    write_file(dir / "t.tpk", design_wind_speed_text());
    write_file(dir / "rough3.txt", roughness_text(0.3));
    ASSERT_EQ(run_gale5(dir).exit_code, 0);
    expect_clean_results(dir);
    if (l.edit_case) {
      l.edit_case(c);
      write_file(dir / "Gale5.tvi", control_text(c));
    }
    if (l.edit_files) l.edit_files(dir);
    const auto before = all_files(dir);
    ASSERT_TRUE(before.count("third_tymxV.txt"));
    const auto run = run_gale5(dir, 2);
    EXPECT_EQ(run.exit_code, l.exit_code) << run.output;
    EXPECT_EQ(all_files(dir), before);
  }
}

// Odd values the design allows still run, at the edges of every limit, and
// their results hold no field they cannot fill.
TEST(Gale5Hardening, OddButAllowedValuesGiveCleanResults) {
  TempDir dir;
  Case c;
  c.dsmax = 20000;  // every track stays near: cut at the track limits
  c.simu_year = 1;
  c.counts = {2};
  c.typhoons = {{150, 40, 36, 90, 0}, {999, 40, 999, 300, 10}};  // dp, c just below 1000
  c.uni_seed_type = 1;
  Site high;
  high.height = 999.0;
  high.z0 = 99.9;
  high.sigma_speed = 99.9;
  high.sigma_ratio = 1;
  high.roughness = "rough_high.txt";
  high.ratio_type = 0;
  high.ratio_file = "ratio_high.txt";
  high.output = "high.txt";
  c.sites = {Site{}, high};
  write_case(dir, c);
  write_file(dir / "rough_high.txt", roughness_text(99.9));
  std::string ratio = "n   dir      Etv      Yaw      EtS      GF\n";
  for (int i = 0; i <= 16; ++i)
    ratio += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i, 9.99,
                         i % 2 ? 360.0 : -360.0, -99999.99, 9.99);
  write_file(dir / "ratio_high.txt", ratio);
  const auto run = run_gale5(dir);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  expect_clean_results(dir);
  EXPECT_GT(read_file(dir / "high.txt").size(), 1000u);
}

// RATIO_FILE_TYPE other than 0 and 1 means no ratio file, and
// TIMEHIS_RUN_FLAG other than 1 keeps the time-history file: 7 is such a
// value, not a fault.
TEST(Gale5Hardening, OtherFlagValuesKeepTheirDesignedMeaning) {
  TempDir none, seven;
  Case c;
  c.sites[0].ratio_type = -1;
  write_case(none, c);
  ASSERT_EQ(run_gale5(none).exit_code, 0);
  c.sites[0].ratio_type = 7;
  write_case(seven, c);
  ASSERT_EQ(run_gale5(seven).exit_code, 0);
  EXPECT_EQ(read_file(seven / "site_result.txt"), read_file(none / "site_result.txt"));

  const std::string history = read_file(seven / "Result_Part3/o101.txt");
  c.timehis_flag = 7;
  write_case(seven, c);
  const auto run = run_gale5(seven);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("passing step1"), std::string::npos) << run.output;
  EXPECT_EQ(read_file(seven / "Result_Part3/o101.txt"), history);
  EXPECT_EQ(read_file(seven / "site_result.txt"), read_file(none / "site_result.txt"));
}

}  // namespace
}  // namespace tg::gale5
