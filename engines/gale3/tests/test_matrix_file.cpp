/*
 * Checks that make_matrix turns an eigen-decomposition file, Z-Ck/101e.txt, into
 * step4/matrix101.txt with the means and the transposed eigenvector matrix. e_file builds the
 * input from four blocks for mean, covariance, eigenvalues and eigenvectors. The tests compare the
 * whole output, or damage the input and expect an error with no output file.
 */
#include <gtest/gtest.h>

#include <string>

#include "gale3/tests/gale3_case.h"
#include "gale3/run_matrix.h"
#include "common/testkit/testkit.h"

using namespace tg::gale3;
using namespace tg::gale3::testing;
namespace tt = tg::testing;

namespace {

std::string block(int count, const std::string& label, const std::string& rows) {
  return fmt::format("{:5d}\n {}\n", count, label) + rows;
}

const std::string kMean = "    1.5000     2.2500 123456.7000    -0.1250     0.0100\n";
const std::string kCov =
    "    1.0000     0.0000     0.0000     0.0000     0.0000\n"
    "    0.0000     1.0000     0.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     1.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     1.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     0.0000     1.0000\n";
const std::string kLambda = "    2.0000     1.0000     0.5000     0.2500     0.1250\n";
const std::string kVectors =
    "    0.6000     0.8000     0.0000     0.0000     0.0000\n"
    "   -0.8000     0.6000     0.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     1.0000     0.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     1.0000     0.0000\n"
    "    0.0000     0.0000     0.0000     0.0000     1.0000\n";

// vector_count changes only the count line of the last block; five rows follow whatever it says.
std::string e_file(int vector_count = 5) {
  return block(1, "平均値", kMean) + block(5, "共分散", kCov) + block(1, "固有値", kLambda) +
         block(vector_count, "固有ベクトル", kVectors);
}

}  // namespace

TEST(MatrixFile, TransposeOfTheEigenvectors) {
  tt::TempDir dir;
  tt::write_file(dir / "Z-Ck/101e.txt", e_file());
  tt::write_file(dir / "step4/.keep", "");
  ::testing::internal::CaptureStdout();
  make_matrix("101", dir / "Z-Ck/", dir / "step4/");
  ::testing::internal::GetCapturedStdout();
  // 123456.7 does not fit ten columns with four decimals.
  EXPECT_EQ(tt::read_file(dir / "step4/matrix101.txt"),
            " Averagevalue\n"
            "    1.5000\t    2.2500\t**********\t   -0.1250\t    0.0100\n"
            " Inverse Matrix\n"
            "    0.6000\t   -0.8000\t    0.0000\t    0.0000\t    0.0000\n"
            "    0.8000\t    0.6000\t    0.0000\t    0.0000\t    0.0000\n"
            "    0.0000\t    0.0000\t    1.0000\t    0.0000\t    0.0000\n"
            "    0.0000\t    0.0000\t    0.0000\t    1.0000\t    0.0000\n"
            "    0.0000\t    0.0000\t    0.0000\t    0.0000\t    1.0000\n");
}

// An e.txt that ends early or holds a wrong count is a read error: no
// matrix of zeros is written.
TEST(MatrixFile, ShortOrMalformedInputStopsWithoutMatrix) {
  struct Case {
    std::string e_txt;
    int exit_code;
    std::string pattern;
  };
  const Case cases[] = {
      {block(1, "平均値", kMean), 2, "file read error!! ecode=\\(-1\\) \\[.*Z-Ck/101e.txt, line 3\\]"},
      {e_file().substr(0, e_file().size() - 20), 2, "file read error!! ecode=\\(-1\\) \\[.*Z-Ck/101e.txt, line 20\\]"},
      {e_file(4), 2, "file read error!! \\[.*Z-Ck/101e.txt, line 14\\]"},  // the count line of the eigenvectors
      {"", 2, "file read error!!"},
  };
  for (const Case& c : cases) {
    tt::TempDir dir;
    tt::write_file(dir / "Z-Ck/101e.txt", c.e_txt);
    tt::write_file(dir / "step4/.keep", "");
    EXPECT_ENGINE_ERROR(make_matrix("101", dir / "Z-Ck/", dir / "step4/"), c.exit_code, c.pattern);
    EXPECT_FALSE(tt::exists(dir / "step4/matrix101.txt"));
  }
  // An absent input file gives exit code 1, unlike the empty one above, which gives 2.
  tt::TempDir empty;
  EXPECT_ENGINE_ERROR(make_matrix("101", empty / "Z-Ck/", empty / "step4/"), 1, "Cannot find file or folder!! ecode=\\(2\\) \\[.*Z-Ck/101e.txt\\]");
}
