/*
 * Single values are looked up by group and key, and the plain lookups leave the reader rewound, so
 * they can follow one another in any order on one reader. They report 0 for success, 2 for a
 * missing group, 3 for a missing key and 4 for a value that does not parse. The block reader opens
 * its file by path and has its own codes, 1 to 3, while the marker search throws instead. A
 * variable whose value is absent keeps what it held, which is why the tests preset their targets.
 */
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/error.h"
#include "ctpd/nml_key_reader.h"

using namespace tg::ctpd;

namespace {

// The name given here is what the fatal marker error has to quote.
LineReader tvi_reader(const std::string& text) {
  LineReader r;
  r.set_text(text, "talven.tvi");
  return r;
}

// A nest definition as flow-solver projects write it, with the spellings the
// readers must accept and refuse.
const char* const kNest =
    "&other\n"
    " nest_mode = 7,\n"
    "/\n"
    "\n"
    "&nest_points  nest_mode = 9\n"
    "   nest_mode=1,\n"
    " NEST_MODE = 5,\n"
    " nest_mode = 2,\n"
    " nest_site%label = 'Tokyo Tower',\n"
    " nest_site%name = Tokyo Tower,\n"
    " nest_site%lon = 139 44 28.8,\n"
    " nest_site%lat = 35.5,\n"
    " nest_site%bad = 1.0 abc,\n"
    " nest_site%n_x_div = ,\n"
    " nest_bc_ofix = .TRUE.,\n"
    " flag_t = T,\n"
    " flag_lower = true,\n"
    " flag_f = .false.,\n"
    " nest_site%c2xmax = 1.5D3,\n"
    "/\n"
    "&nest_points\n"
    " only_in_second = 4,\n"
    "/\n"
    "&open_group\n"
    " a = 1,\n"
    "&later\n"
    " b = 2,\n"
    "/\n";

TEST(CtpdKeyReader, StatusesAndValueRules) {
  LineReader f = tvi_reader(kNest);
  int32_t i = -1, status = -1;
  // First occurrence of the key in the first group; group-line text unseen;
  // capitals are another key.
  read_nml_key_int(f, "nest_points", "nest_mode", i, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i, 1);
  EXPECT_EQ(f.position(), 0u);  // left rewound
  // Key absent from the group (only in the second group of that name): 3.
  i = -1;
  read_nml_key_int(f, "nest_points", "only_in_second", i, status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(i, -1);
  read_nml_key_int(f, "nest_points", "NEST_mode", i, status);
  EXPECT_EQ(status, 3);
  read_nml_key_int(f, "missing", "nest_mode", i, status);
  EXPECT_EQ(status, 2);
  read_nml_key_int(f, "NEST_POINTS", "nest_mode", i, status);  // group case matters
  EXPECT_EQ(status, 2);
  read_nml_key_int(f, "nest", "nest_mode", i, status);  // a longer word opens the group
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i, 1);
  // A group without "/" runs into the next one.
  read_nml_key_int(f, "open_group", "b", i, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i, 2);
  // A key line with nothing after "=": unchanged, status 0.
  i = 42;
  read_nml_key_int(f, "nest_points", "nest_site%n_x_div", i, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(i, 42);
  // The key is found, but its quoted text is no integer: 4 rather than 3.
  read_nml_key_int(f, "nest_points", "nest_site%label", i, status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(f.position(), 0u);

  float x = 0;
  // The exponent letter D is accepted as well as E, so 1.5D3 reads as 1500.
  read_nml_key_real(f, "nest_points", "nest_site%c2xmax", x, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, 1500.0f);

  std::array<float, 3> lon{-1, -1, -1};
  read_nml_key_real_array(f, "nest_points", "nest_site%lon", lon, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lon, (std::array<float, 3>{139, 44, 28.8f}));
  std::array<float, 3> lat{-1, -2, -3};
  // One number for three elements is no error: the first becomes 35.5 and the others keep -2 and
  // -3. A word after the number, as in "1.0 abc", does give 4.
  read_nml_key_real_array(f, "nest_points", "nest_site%lat", lat, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lat, (std::array<float, 3>{35.5f, -2, -3}));
  read_nml_key_real_array(f, "nest_points", "nest_site%bad", lat, status);
  EXPECT_EQ(status, 4);

  // Zero bytes instead of blanks show whether the padding was really written.
  std::string label(20, '\0');
  read_nml_key_char(f, "nest_points", "nest_site%label", label, 20, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(label, "Tokyo Tower         ");
  // Text without quotes ends at its first blank, so only "Tokyo" is taken, while the quoted label
  // keeps both words.
  read_nml_key_char(f, "nest_points", "nest_site%name", label, 20, status);
  EXPECT_EQ(label, "Tokyo               ");
  // The length argument also sets the size of the result: with 5 the text is cut and nothing is
  // padded.
  read_nml_key_char(f, "nest_points", "nest_site%label", label, 5, status);
  EXPECT_EQ(label, "Tokyo");
  std::string untouched(20, '\0');
  read_nml_key_char(f, "nest_points", "nest_site%n_x_div", untouched, 20, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(untouched, std::string(20, '\0'));

  struct LogicalCase {
    const char* key;
    bool value;
  } logicals[] = {
      {"nest_bc_ofix", true}, {"flag_t", true}, {"flag_lower", true}, {"flag_f", false}};
  for (const LogicalCase& c : logicals) {
    // Starting from the opposite value makes a lookup that changes nothing fail the test.
    bool b = !c.value;
    read_nml_key_logical(f, "nest_points", c.key, b, status);
    EXPECT_EQ(status, 0) << c.key;
    EXPECT_EQ(b, c.value) << c.key;
  }
}

TEST(CtpdKeyReader, LineWidthsAndIntArrays) {
  // The value's second number starts after column 256 of the line.
  const std::string line = " k = 1" + std::string(260, ' ') + "2\n";
  // " k = 1" takes 6 columns and the blanks 260, so the 2 stands in column 267: past the 256 of
  // the echo variant, but within reach of the plain one.
  LineReader f = tvi_reader("&g\n" + line + "/\n");
  std::array<int32_t, 2> v{0, 0};
  int32_t status = -1;
  read_nml_key_int_array(f, "g", "k", v, status);  // 16384 wide: sees both
  EXPECT_EQ(status, 0);
  EXPECT_EQ(v, (std::array<int32_t, 2>{1, 2}));
  // Clearing is needed, since a 2 left over from the first call would hide that the second number
  // was not seen.
  v = {0, 0};
  std::ostringstream console;
  read_nml_key_int_array_echo(f, "g", "k", 2, v, status, console);  // 256 wide
  EXPECT_EQ(status, 0);
  // A list that ends early still gives status 0, and the second element keeps its 0.
  EXPECT_EQ(v, (std::array<int32_t, 2>{1, 0}));
  EXPECT_EQ(console.str(), "&g\nk = 1\n 1\n");

  // The echo variant does not stop at "/"; repeat counts fill elements.
  LineReader g = tvi_reader("x\n&h\n/\n k = 3*7\n");
  // In "3*7" the first number is a repeat count, so one item fills all three elements. The key
  // stands after the closing "/", where only the echo variant still finds it.
  std::array<int32_t, 3> w{};
  std::ostringstream echo;
  read_nml_key_int_array_echo(g, "h", "k", 3, w, status, echo);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(w, (std::array<int32_t, 3>{7, 7, 7}));
  EXPECT_EQ(echo.str(), "&h\n&h\nk = 3*7\n 3*7\n");
  read_nml_key_int_array(g, "h", "k", w, status);  // the plain one does
  EXPECT_EQ(status, 3);
}

class CtpdDataBlock : public ::testing::Test {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ctpd_block_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The file is closed when the unnamed stream goes away at the end of its statement, so the
  // returned path can be read at once.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(CtpdDataBlock, ReadsTheAskedBlockScaled) {
  // Two blocks of two rows and two columns; block 2 is read.
  const std::string path = write("d.txt",
                                 "header\n&DATA\n"
                                 "a\nb\nc\n50 100\n10 1000 2000\n20 3000 4000\n"
                                 "a\nb\nc\n20 10\n15 1000 2000\n25 3000 4000\n");
  std::vector<float> h, v;
  int32_t status = -1;
  // A block is three skipped lines, a line of column weights in percent, then the rows. To reach
  // block 2 the six lines of block 1 have to be passed.
  read_data_block(path, 2, 2, 2, h, v, status);
  EXPECT_EQ(status, 0);
  // h gets one element more than there are rows: a leading 0, then the first number of each row. v
  // is filled row by row, with the columns running fastest.
  EXPECT_EQ(h, (std::vector<float>{0, 15, 25}));
  // value / 1000 x w / 100: 1 x 0.2, 2 x 0.1, 3 x 0.2, 4 x 0.1
  EXPECT_FLOAT_EQ(v[0], 0.2f);
  EXPECT_FLOAT_EQ(v[1], 0.2f);
  EXPECT_FLOAT_EQ(v[2], 0.6f);
  EXPECT_FLOAT_EQ(v[3], 0.4f);

  struct Case {
    std::string text;
    int32_t status;
  } cases[] = {
      {"&data\n", 2},                                  // case matters
      {" &DATA\n", 2},                                 // column 1
      {"&DATA\na\nb\nc\n50 x\n", 3},                   // weights do not parse
      {"&DATA\na\nb\nc\n50 50\n10 1\n", 3},            // a short row
      {"&DATA\na\nb\nc\n100 100\n10 1000 1000\n", 0},  // the file ends in the block
  };
  // Two rows are asked for. The last case has one and still gives 0, so status 0 does not prove
  // that the block was complete; a row that is present but too short gives 3.
  for (const Case& c : cases) {
    std::vector<float> hh{-1, -1, -1}, vv{-1, -1, -1, -1};
    read_data_block(write("c.txt", c.text), 1, 2, 2, hh, vv, status);
    EXPECT_EQ(status, c.status) << c.text;
  }
  read_data_block((dir / "none.txt").string(), 1, 2, 2, h, v, status);
  EXPECT_EQ(status, 1);
}

TEST(CtpdDataMarker, SkipsToTheLineAfterTheMarker) {
  // Only the fourth line counts as the marker: it must start in column 1 and be in capitals, while
  // trailing blanks are ignored.
  LineReader f = tvi_reader("x\n &DATA\n&data\n&DATA   \nnext\n");
  skip_to_data_marker(f);
  std::string line;
  ASSERT_TRUE(f.next(line));
  EXPECT_EQ(line, "next");

  LineReader none = tvi_reader("x\n&DAT\n");
  try {
    skip_to_data_marker(none);
    FAIL() << "no marker must be fatal";
  } catch (const tg::Error& e) {
    // Unlike read_data_block, which returns 2 when the marker is missing, this search ends in an
    // error meant to stop the run with code 255.
    EXPECT_EQ(e.exit_code(), 255);
    ASSERT_EQ(e.console_lines().size(), 1u);
    EXPECT_NE(e.console_lines()[0].find("talven.tvi"), std::string::npos);
  }
}

}  // namespace
