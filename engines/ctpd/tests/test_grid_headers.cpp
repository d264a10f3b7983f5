/*
 * Headers are parsed from text held in memory, and the checks cover both the values and the place
 * where the reader stands afterwards, because the data lines are read from the same reader. A
 * broken header ends either in a thrown error with an exit code and a console line, or in a status
 * number. The remaining tests compare file contents, stream contents or date records exactly, so
 * stray blanks and line ends count as failures.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "common/error.h"
#include "ctpd/grid_headers.h"

using namespace tg::ctpd;
using tg::LineReader;

namespace {

LineReader hgf_reader(const std::string& text) {
  LineReader r;
  r.set_text(text, "grid.hgf");
  return r;
}

// The quoted line with a blank before its number counts as a header line too, and the %% line is
// passed over. The first line without % has to stay unread, as it already holds data.
TEST(CtpdHgfHeader, ReadsHeaderAndLeavesTheDataLine) {
  LineReader f = hgf_reader("%HGF1.00\n%COLS120\n'%ROWS 80'\n%% comment\n1 2 3\n");
  int32_t cols = -1, rows = -1;
  read_hgf_header(f, cols, rows);
  EXPECT_EQ(cols, 120);
  EXPECT_EQ(rows, 80);
  std::string line;
  ASSERT_TRUE(f.next(line));
  EXPECT_EQ(line, "1 2 3");

  // cols and rows still hold 120 and 80 here, so the zeros show that they are reset even when
  // there is no header line.
  LineReader bare = hgf_reader("7 8\n");
  read_hgf_header(bare, cols, rows);
  EXPECT_EQ(cols, 0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(bare.position(), 0u);
}

TEST(CtpdHgfHeader, FatalHeadersNameCauseAndFile) {
  struct Case {
    const char* text;
    const char* cause;
  } cases[] = {
      {"%HGF1.0\n", "Error in HGF version"},
      {"%HGF1.00\n%XYZ\n", "Error in header of HGF file"},
      {"%COLS12x\n", "read error"},
      {"%ROWS\n", "read error"},
  };
  for (const Case& c : cases) {
    LineReader f = hgf_reader(c.text);
    int32_t cols = 0, rows = 0;
    try {
      read_hgf_header(f, cols, rows);
      ADD_FAILURE() << c.text;
    } catch (const tg::Error& e) {
      EXPECT_EQ(e.exit_code(), 255);
      ASSERT_EQ(e.console_lines().size(), 1u);
      const std::string& msg = e.console_lines()[0];
      // rfind from position 0 can match at the start only, so the message must begin with the
      // cause.
      EXPECT_EQ(msg.rfind(c.cause, 0), 0u) << msg;
      EXPECT_NE(msg.find("grid.hgf"), std::string::npos) << msg;
    }
  }
}

// Status 0 is a complete header, 1 the x-y kind, 2 a missing entry, and 3 an unknown first line, a
// missing --DATA-- or an entry without its comma. The kind comes from the first line, so it is set
// even when the rest fails.
TEST(CtpdMapHeader, StatusTable) {
  const std::string full =
      "<TALVEN_MAP lon-lat>\n"
      "# comment = 1, ignored\n"
      "n_lon = 10,\n n_lat=20,\n d_lon = 0.5,\n d_lat = 0.25,\n"
      "base_longitude = 139 30,\n base_latitude = 35 15,\n"
      "other = 3,\n"
      "--DATA--   \n"
      "data\n";
  // This entry line is 79 characters long and just fits the limit of 80. The last case puts ten
  // more blanks into it, so the cut leaves "base_latitu" and the entry counts as missing.
  const std::string one_line =
      "<TALVEN_MAP lon-lat>\n"
      "n_lon=10,n_lat=20,d_lon=.5,d_lat=.25,base_longitude=139 30,base_latitude=35 15,\n"
      "--DATA--\ndata\n";
  struct Case {
    std::string text;
    int32_t status, kind;
  } cases[] = {
      {full, 0, 1},
      {one_line, 0, 1},
      {"<TALVEN_MAP lon-lat>\nn_lon=1,\nn_lat=1,\nd_lon=1,\nbase_longitude=1 2,\n"
       "base_latitude=1 2,\n--DATA--\n",
       2, 1},                                     // no d_lat
      {"<TALVEN_MAP x-y>\nn_lon = 10,\n", 1, 2},  // nothing more read
      {"<talven_map lon-lat>\n", 3, 0},
      {"<TALVEN_MAP lon-lat>\nn_lon = 10,\n", 3, 1},           // no --DATA--
      {"<TALVEN_MAP lon-lat>\nn_lon = 10\n--DATA--\n", 3, 1},  // entry without comma
      {"", 3, 0},
      // Lines are seen to 80 characters: the last entry is cut off.
      {"<TALVEN_MAP lon-lat>\nn_lon=10,n_lat=20,d_lon=.5,d_lat=.25,base_longitude=139 30,"
       "          base_latitude=35 15,\n--DATA--\n",
       2, 1},
  };
  for (const Case& c : cases) {
    LineReader f = hgf_reader(c.text);
    int32_t status = -1;
    const map_header h = read_map_header(f, status);
    EXPECT_EQ(status, c.status) << c.text;
    EXPECT_EQ(h.kind, c.kind) << c.text;
    if (c.status == 0) {
      EXPECT_EQ(h.n_lon, 10);
      EXPECT_EQ(h.n_lat, 20);
      EXPECT_EQ(h.d_lon, 0.5f);
      EXPECT_EQ(h.d_lat, 0.25f);
      EXPECT_EQ(h.base_longitude, (std::array<float, 2>{139, 30}));
      EXPECT_EQ(h.base_latitude, (std::array<float, 2>{35, 15}));
      std::string line;
      ASSERT_TRUE(f.next(line));
      EXPECT_EQ(line, "data");
    }
    if (c.kind == 2) {
      EXPECT_EQ(h.n_lon, 0);
      EXPECT_EQ(h.d_lon, 0);
      EXPECT_EQ(h.base_latitude, (std::array<float, 2>{0, 0}));
    }
  }
  // A value of the wrong type, an empty one, a pair cut short by its comma.
  for (const char* bad : {"<TALVEN_MAP lon-lat>\nn_lon = x,\n", "<TALVEN_MAP lon-lat>\nd_lat = ,\n",
                          "<TALVEN_MAP lon-lat>\nbase_latitude = 35, 15,\n"}) {
    LineReader f = hgf_reader(bad);
    int32_t status = 0;
    EXPECT_THROW(read_map_header(f, status), tg::Error) << bad;
  }
}

TEST(CtpdDirectFile, ResetTakesRecordLengthFromRecordOne) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ctpd_direct_" + std::to_string(::getpid()) + ".dat");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // reset opens it. Record 1 sets the length, 12 characters before the line end, and its 3 is the
  // last record to be blanked.
  std::ofstream(path) << "       3  ab\nrecord 2    \nrecord 3    \nrecord 4    \n";
  reset_direct_file(path.string());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // Record length 12: record 1 "1" in 8 columns, 2..3 blank, 4 untouched.
  EXPECT_EQ(text.str(), "       1    \n            \n            \nrecord 4    \n");
  std::filesystem::remove(path);
  EXPECT_THROW(reset_direct_file(path.string()), tg::Error);
}

TEST(CtpdInline, WritersLeaveTheLineOpen) {
  struct Case {
    int kind;  // 0 trimmed, 1 int, 2 blanks
    std::string text;
    int32_t n;
    const char* out;
  } cases[] = {
      {0, "  ab c  ", 0, "ab c"}, {0, "    ", 0, ""}, {1, "", -42, "-42"}, {1, "", 7, "7"},
      {2, "", 3, "   "},          {2, "", -1, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    if (c.kind == 0) write_trimmed_inline(out, c.text);
    if (c.kind == 1) write_int_inline(out, c.n);
    if (c.kind == 2) write_blanks_inline(out, c.n);
    EXPECT_EQ(out.str(), c.out);
  }
}

TEST(CtpdTimeLength, AddsWithCarriesAndRefusesOtherUnits) {
  const time_length_rec start{2024, 12, 31, 22, 30, 0, {'J', 'S', 'T'}};
  // Ninety minutes after 22:30 is 24:00, which carries through day, month and year to 00:00 on 1
  // January 2025.
  struct Case {
    int32_t count;
    const char* unit;
    int32_t status;
    time_length_rec expect;
  } cases[] = {
      {90, "m", 0, {2025, 1, 1, 0, 0, 0, {'J', 'S', 'T'}}},  // 22:30 + 1 h 30 min
      {-1, "d", 0, {2024, 12, 30, 22, 30, 0, {'J', 'S', 'T'}}},
      {3600, "s", 0, {2024, 12, 31, 23, 30, 0, {'J', 'S', 'T'}}},
      {2, "h", 0, {2025, 1, 1, 0, 30, 0, {'J', 'S', 'T'}}},
      {5, "y", -1, {1, 2, 3, 4, 5, 6, {'J', 'S', 'T'}}},  // fields untouched, text copied
  };
  for (const Case& c : cases) {
    // The preset values 1 to 6 make a refused unit visible: fields that were cleared or filled
    // from start would differ.
    time_length_rec out{1, 2, 3, 4, 5, 6, {'x', 'x', 'x'}};
    int32_t status = 99;
    add_time_length(start, out, c.count, c.unit, status);
    EXPECT_EQ(status, c.status) << c.unit;
    EXPECT_EQ(std::tie(out.year, out.month, out.day, out.hour, out.minute, out.second, out.text),
              std::tie(c.expect.year, c.expect.month, c.expect.day, c.expect.hour, c.expect.minute,
                       c.expect.second, c.expect.text))
        << c.count << c.unit;
  }
}

}  // namespace
