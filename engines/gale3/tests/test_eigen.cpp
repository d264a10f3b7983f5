/*
 * Runs eigenv() on small typhoon tables in a temporary folder and checks both the files it writes
 * and the way it stops. EigenRun serves the run that succeeds: it lays out the folders, calls the
 * step and hands back its files. The two stop tests call eigenv() themselves, inside the macro
 * that checks the error.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale3/run_eigenv.h"
#include "gale3/tests/gale3_case.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

const std::string kHeader = " dp\trm\tcc\tdir\tdx_min\n";

struct EigenRun {
  tt::TempDir dir;
  // The step runs during construction, so read() sees finished files. Writing .keep creates Z-Ck
  // beforehand.
  explicit EigenRun(const std::string& correl) {
    tt::write_file(dir / "step5/correl101.txt", correl);
    tt::write_file(dir / "Z-Ck/.keep", "");
    ::testing::internal::CaptureStdout();
    eigenv("101", dir / "step5/", dir / "Z-Ck/", dir.path());
    ::testing::internal::GetCapturedStdout();
  }
  std::string read(const std::string& rel) const { return tt::read_file(dir / rel); }
};

const std::string kIdentity =
    "    1.0000     0.0000     0.0000     0.0000     0.0000\n"
    "    0.0000     1.0000     0.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     1.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     1.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     0.0000     1.0000\n";
const std::string kZeroRow = "    0.0000     0.0000     0.0000     0.0000     0.0000\n";

}  // namespace

TEST(Eigen, OneTyphoon) {
  EigenRun run(kHeader + "1.700000000\t1.600000000\t1.500000000\t 180.00\t -40.00\n");
  // A single row is its own mean, so each deviation from it is zero.
  EXPECT_EQ(run.read("Z-Ck/101z.txt"),
            "    0.0000\t    0.0000\t    0.0000\t    0.0000\t    0.0000\n");
  EXPECT_EQ(run.read("Z-Ck/101-keep.txt"), "    1\n z1 z2 z3 z4 z5\n");
  // The means 1.8000 and -0.1000 come from 180.00 and -40.00: the last two columns are scaled,
  // here by 1/100 and 1/400. One row has no spread, so covariance and eigenvalues are zero and the
  // eigenvectors form the unit matrix.
  EXPECT_EQ(run.read("Z-Ck/101e.txt"),
            "    1\n 平均値\n    1.7000     1.6000     1.5000     1.8000    -0.1000\n"
            "    5\n 共分散\n" +
                kZeroRow + kZeroRow + kZeroRow + kZeroRow + kZeroRow + "    1\n 固有値\n" +
                kZeroRow + "    5\n 固有ベクトル\n" + kIdentity);
  // The trace holds the header's first word.
  EXPECT_EQ(run.read("trace_eigenv.txt").find(" dp\n --- 平均値"),
            run.read("trace_eigenv.txt").find('\n') + 1);
}

// A row that cannot be read stops the step with its line; the files of an
// earlier run, the trace included, stay as they were.
TEST(Eigen, UnreadableRowStopsBeforeAnythingIsWritten) {
  struct Case {
    std::string rows;
    std::string pattern;
  };
  const Case cases[] = {
      {"1.5 0.3 0.6 150.00 120.00\n1.4 x 0.5 10 10\n1.3 0.2 0.4 20 20\n",
       "ecode=\\(5010\\) \\[.*step5/correl101.txt, line 3\\]"},
      {"1.5 0.3 0.6 150.00 120.00\n1.4 nan 0.5 10 10\n1.3 0.2 0.4 20 20\n",
       "ecode=\\(5010\\) \\[.*correl101.txt, line 3\\]"},
      {"1.5 0.3 0.6 150.00 120.00\n1.4 0.5 10 10\n1.3 0.2 0.4 20 20\n",
       "ecode=\\(-2\\) \\[.*correl101.txt, line 3\\]"},
      {"1.5 0.3 0.6 150.00 120.00\n1.3 0.2 0.4 20", "ecode=\\(-2\\) \\[.*correl101.txt, line 3\\]"},
  };
  for (const Case& c : cases) {
    tt::TempDir dir;
    tt::write_file(dir / "step5/correl101.txt", kHeader + c.rows);
    for (const char* file :
         {"Z-Ck/101z.txt", "Z-Ck/101-keep.txt", "Z-Ck/101e.txt", "trace_eigenv.txt"}) {
      tt::write_file(dir / file, "earlier\n");
    }
    EXPECT_ENGINE_ERROR(eigenv("101", dir / "step5/", dir / "Z-Ck/", dir.path()), 2, c.pattern);
    for (const char* file :
         {"Z-Ck/101z.txt", "Z-Ck/101-keep.txt", "Z-Ck/101e.txt", "trace_eigenv.txt"}) {
      EXPECT_EQ(tt::read_file(dir / file), "earlier\n") << file;
    }
  }
}

// No typhoon, and a covariance that is not a number: the run stops with a
// coded error and writes no result file for the next steps to read.
TEST(Eigen, NoSampleOrRefusedCovarianceStops) {
  struct Case {
    std::string correl;
    int exit_code;
    std::string pattern;
  };
  // An empty file stops like one with only a header. In the last case 1e308 + 1e308 exceeds the
  // largest double, about 1.8e308, so a mean taken from that sum is infinite; infinity times a
  // zero deviation is NaN, which does not even equal itself.
  const Case cases[] = {
      {kHeader, 2,
       "file read error!! ecode=\\(-1\\) \\[.*step5/correl101.txt: no typhoon row after the "
       "header\\]"},
      {"", 2,
       "file read error!! ecode=\\(-1\\) \\[.*step5/correl101.txt: no typhoon row after the "
       "header\\]"},
      // The step prints "対称な行列ではありません。" before it stops.
      {kHeader + "1e308 1 1 1 1\n1e308 2 1 1 1\n", 255, " error!! \\[.*step5/correl101.txt\\]"},
  };
  for (const Case& c : cases) {
    tt::TempDir dir;
    tt::write_file(dir / "step5/correl101.txt", c.correl);
    tt::write_file(dir / "Z-Ck/.keep", "");
    EXPECT_ENGINE_ERROR(eigenv("101", dir / "step5/", dir / "Z-Ck/", dir.path()), c.exit_code,
                        c.pattern);
    // Unlike the test above, this one does not check trace_eigenv.txt.
    for (const char* file : {"Z-Ck/101z.txt", "Z-Ck/101-keep.txt", "Z-Ck/101e.txt"}) {
      EXPECT_FALSE(tt::exists(dir / file)) << file;
    }
  }
}
