// The settings of a series correction and the control file TsRemapDesk.tvi:
// the written text line by line, reading it back, and the names of a run.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/testkit/testkit.h"
#include "timeseries/tsremap/tsremap_parameters.h"
#include "tools/tsremapdesk/remap_settings.h"

namespace tg::tools {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

// Checks the control file in both directions: settings built here are formatted, written and read
// back, hand-made text goes straight to ReadRemapControl, and one written file is also given to
// the engine's own group reader. Where a read must be refused, the settings hold a known
// description beforehand, so that any change to them shows. Tests that read or write files work in
// a TempDir, the others on made-up paths. `root` has to end in '/', since the folder names are
// joined to it as plain text.
RemapSettings Example(const std::string& root) {
  RemapSettings s;
  s.Files = {{1, root + "out/", "a.csv"},
             {2, root + "out/obs/", "b.csv"},
             {3, root + "elsewhere/", "c.csv"}};
  s.RatioFile = root + "ratio/extract_S1_result.csv";
  s.ValidWindSpeedLower = 0.5;
  s.ValidWindSpeedUpper = 60;
  s.InterpolateDirection = true;
  s.Description = "Site A";
  s.OutputFolder = root + "out/";
  return s;
}

TEST(RemapControl, WrittenTextLineByLine) {
  // Checked by hand against the control-file layout: 33 lines, no commas,
  // paths relative to the control file's folder, 0.5 and 60 written as 0.5
  // and 60.0.
  const std::string expected =
      "! 時系列データの風向別風速比による補正\n"
      "&General\n"
      "timeseries_file_num = 3\n"
      "timeseries_file(1) = './a.csv'\n"
      "timeseries_file(2) = './obs/b.csv'\n"
      "timeseries_file(3) = '../elsewhere/c.csv'\n"
      "windspeed_ratio_file = '../ratio/extract_S1_result.csv'\n"
      "\n"
      "Description = 'Site A'\n"
      "output_folder = './'\n"
      "output_file_header = ''\n"
      "output_file_footer = '_conv'\n"
      "\n"
      "timeseries_file_kind = 1\t! 時系列ファイル種別 (= 0 : Seriesmithデータ, 1 : "
      "AMeDAS変換データ)\n"
      "\n"
      "row_first = 4\t! 読み込み開始行\n"
      "read_to_end = .true.\t! 最終行まで読むか\n"
      "row_last = -1\t! 読み込み終了行\n"
      "\n"
      "IsExtractHeader = .true.\t! ヘッダーの抽出フラグ\n"
      "IsSpecifiedHeader = .false.\t! ヘッダー行数の指定(false:row_first-1, true:specified value)\n"
      "row_header = 3\t! ヘッダー行数\n"
      "\n"
      "col_ws = 7\t! 風速列の指定\n"
      "col_wd = 6\t! 風向列の指定\n"
      "\n"
      "valid_ws_lower = 0.5\t! 風速有効値（下限値）\n"
      "valid_ws_upper = 60.0\t! 風速有効値（上限値）\n"
      "valid_wd_lower = 0.0\t! 風向有効値（下限値）\n"
      "valid_wd_upper = 360.0\t! 風向有効値（上限値）\n"
      "\n"
      "Interpolation_wd = .true.\t! 風向の補間（.true.:補間する、.false.:補間しない）\n"
      "\n"
      "is_pause = .false.\n"
      "/\n";
  RemapSettings s = Example("/r/");
  s.Files[2].Folder = "/r/elsewhere/";
  // The folder of the first argument is the base for all relative paths: from /r/out/, the folder
  // /r/out/obs/ becomes './obs/' and /r/elsewhere/ becomes '../elsewhere/'.
  EXPECT_EQ(FormatRemapControl("/r/out/Site A_TsRemapDesk.tvi", s), expected);
  // Only the root shared (another mount): absolute; a drive-letter path stays as it is.
  s.Files[2].Folder = "/elsewhere/";
  s.RatioFile = "C:\\ratio\\r.csv";
  const std::string text = FormatRemapControl("/r/out/Site A_TsRemapDesk.tvi", s);
  EXPECT_NE(text.find("timeseries_file(3) = '/elsewhere/c.csv'\n"), std::string::npos);
  EXPECT_NE(text.find("windspeed_ratio_file = 'C:\\ratio\\r.csv'\n"), std::string::npos);
}

TEST(RemapControl, WrittenAndReadBack) {
  TempDir dir;
  const RemapSettings s = Example(dir.path());
  const std::string path = dir / "out/TsRemapDesk.tvi";
  // Writing this placeholder creates the folder out/, which WriteRemapControl needs and does not
  // create itself, as the last check of this test shows.
  write_file(dir / "out/keep", "");
  ASSERT_TRUE(WriteRemapControl(path, s));
  RemapSettings back;
  // A value that differs from both the default and the file, so the 4 expected below proves that
  // the read replaces what the caller's settings held.
  back.FirstRow = 99;
  ASSERT_TRUE(ReadRemapControl(path, back));
  ASSERT_EQ(back.Files.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The file holds './', './obs/' and '../elsewhere/' in front of the names; reading has to turn
    // them back into absolute folders, split from the name and with the final '/' kept.
    EXPECT_EQ(back.Files[i].Folder, s.Files[i].Folder);
    EXPECT_EQ(back.Files[i].FileName, s.Files[i].FileName);
  }
  EXPECT_EQ(back.RatioFile, s.RatioFile);
  EXPECT_EQ(back.OutputFolder, s.OutputFolder);
  EXPECT_EQ(back.Description, "Site A");
  EXPECT_EQ(back.FirstRow, 4);
  EXPECT_EQ(back.LastRow, -1);
  // Exact comparison is sound here: 0.5 and 60.0 have exact binary forms and need no more than one
  // of the seven decimals that are written.
  EXPECT_EQ(back.ValidWindSpeedLower, 0.5);
  EXPECT_EQ(back.ValidWindSpeedUpper, 60.0);
  EXPECT_TRUE(back.InterpolateDirection);
  EXPECT_EQ(back.OutputFileFooter, "_conv");

  // A file that cannot be opened leaves the settings alone.
  EXPECT_FALSE(ReadRemapControl(dir / "absent.tvi", back));
  EXPECT_EQ(back.Description, "Site A");
  // Nor can a control file be written into a missing folder.
  EXPECT_FALSE(WriteRemapControl(dir / "missing/TsRemapDesk.tvi", s));
}

TEST(RemapControl, ReadingHandWrittenFiles) {
  TempDir dir;
  const std::string path = dir / "c.tvi";
  // Logicals in any case; an empty quoted footer keeps "_conv"; no row_first
  // gives 4; file 2 of 3 missing stays an empty entry.
  write_file(path,
             "&GENERAL\r\n"
             "TIMESERIES_FILE_NUM = 3\r\n"
             "timeseries_file(1) = 'x.csv'\r\n"
             "timeseries_file(3) = 'sub\\z.csv'\r\n"
             "read_to_end = .TRUE.\r\n"
             "IsExtractHeader = .False.\r\n"
             "output_file_footer = ''\r\n"
             "col_ws = 12\r\n"
             "/\r\n");
  RemapSettings s;
  ASSERT_TRUE(ReadRemapControl(path, s));
  // The list takes its size from timeseries_file_num, not from the entries found, so entry 3 lands
  // at index 2 although entry 2 is absent.
  ASSERT_EQ(s.Files.size(), 3u);
  EXPECT_EQ(s.Files[0].Folder + s.Files[0].FileName, dir / "x.csv");
  EXPECT_EQ(s.Files[1].Folder + s.Files[1].FileName, "");
  // The backslash in 'sub\z.csv' is read as a folder separator and comes out as '/'. The carriage
  // returns at the line ends must not stay on any value either.
  EXPECT_EQ(s.Files[2].Folder + s.Files[2].FileName, dir / "sub/z.csv");
  EXPECT_TRUE(s.ReadToEnd);
  EXPECT_FALSE(s.ExtractHeader);
  EXPECT_EQ(s.OutputFileFooter, "_conv");
  EXPECT_EQ(s.FirstRow, 4);
  EXPECT_EQ(s.WindSpeedColumn, 12);
}

TEST(RemapControl, FileCountBeyondAnyListIsRefusedUnchanged) {
  TempDir dir;
  RemapSettings s;
  s.Description = "kept";
  // The nearest counts outside the allowed range on each side: one above kMaxRemapControlFiles and
  // one below 0.
  for (const char* count : {"10001", "-1"}) {
    write_file(dir / "c.tvi", std::string("&General\ntimeseries_file_num = ") + count + "\n/\n");
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRemapControl(dir / "c.tvi", s, &error)) << count;
    ASSERT_TRUE(error) << count;
    EXPECT_NE(std::string(error->what()).find("line 2"), std::string::npos) << error->what();
    EXPECT_EQ(s.Description, "kept");
  }
  // The limit itself is still accepted. No file is listed, so this also shows that a count alone
  // yields that many entries.
  write_file(dir / "c.tvi", "&General\ntimeseries_file_num = 10000\n/\n");
  EXPECT_TRUE(ReadRemapControl(dir / "c.tvi", s));
  EXPECT_EQ(s.Files.size(), 10000u);
}

TEST(RemapControl, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "TsRemapDesk.tvi";
  // `line` is the line number that the error text has to name, and `what` only labels a failing
  // row.
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "&General\ntimeseries_file_num = 1\ntimeseries_file(1) = 'a.csv'\n";
  const Case cases[] = {
      {"empty", "! nothing\n", 1},
      {"cut", head + "col_ws = 7\n", 4},
      {"no group", "&Other\nx = 1\n/\n", 3},
      {"non-numeric", head + "col_ws = 12abc\n/\n", 4},
      {"NaN", head + "valid_ws_upper = nan\n/\n", 4},
      {"infinite", head + "valid_wd_lower = -inf\n/\n", 4},
      {"count short of list", head + "timeseries_file(2) = 'b.csv'\n/\n", 4},
      {"count not a number", "&General\ntimeseries_file_num = two\n/\n", 2},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    RemapSettings s;
    s.Description = "kept";
    // Declared inside the loop so that each case starts without an error; one left from the case
    // before would satisfy the check that an error was set.
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadRemapControl(path, s, &error)) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(s.Description, "kept") << c.what;
    // A refused read must not alter the file on disk either.
    EXPECT_EQ(tg::testing::read_file(path), c.text) << c.what;
  }
}

// Edge cases of reading a hand-edited control file: a row each, the bytes of
// the file and what the settings get.
TEST(RemapControl, HandEditedFormsReadAsDesigned) {
  // Rows here are all accepted; `notes` counts the remarks expected, which is 1 only for text that
  // is no logical value.
  struct Case {
    const char* name;
    std::string text;
    bool readToEnd;
    int firstRow;
    std::size_t notes;
  };
  const std::string head = "&General\ntimeseries_file_num = 1\ntimeseries_file(1) = 'a.csv'\n";
  const std::vector<Case> cases = {
      {"capital .TRUE.", head + "read_to_end = .TRUE.\n/\n", true, 4, 0},
      {"T reads true", head + "read_to_end = T\n/\n", true, 4, 0},
      {".F. reads false", head + "read_to_end = .F.\n/\n", false, 4, 0},
      {"false reads false", head + "read_to_end = false\n/\n", false, 4, 0},
      {"other text reads false, told", head + "read_to_end = yes\n/\n", false, 4, 1},
      {"no row_first gives 4", head + "/\n", true, 4, 0},
      {"no final line end", head + "row_first = 2\n/", true, 2, 0},
      {"keys not read back are not checked",
       head + "timeseries_file_kind = x\nis_pause = maybe\n/\n", true, 4, 0},
  };
  TempDir dir;
  const std::string path = dir / "TsRemapDesk.tvi";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path, c.text);
    RemapSettings s;
    std::optional<tg::Error> error;
    gui::ReadNotes notes;
    ASSERT_TRUE(ReadRemapControl(path, s, &error, &notes)) << error->what();
    EXPECT_EQ(s.ReadToEnd, c.readToEnd);
    EXPECT_EQ(s.FirstRow, c.firstRow);
    // Stops the test on a wrong count, because the next check indexes the first note.
    ASSERT_EQ(notes.size(), c.notes);
    if (c.notes > 0)
      EXPECT_EQ(notes[0], path +
                              ", line 4: read_to_end = yes is not a logical "
                              "value (T, F, .TRUE., .FALSE.): read as false");
  }
}

// One file, one verdict: the control file read by the tool (import) and by
// TsRemap's own group reader. Logical values take one rule on both sides;
// damage is refused by both. Text that is no logical value is the one
// difference the design keeps: the tool reads it as false with a note, the
// engine stops on it as on every value of its group that does not read.
TEST(RemapControl, ToolAndEngineGiveOneVerdict) {
  TempDir dir;
  RemapSettings written = Example(dir.path());
  // Differs from the default and puts "read_to_end = .false." into the written text, which most
  // cases search for and replace.
  written.ReadToEnd = false;
  const std::string path = RemapControlPath(written.OutputFolder, written.Description);
  // Creates the output folder and an empty file in it; WriteRemapControl then replaces the
  // content.
  write_file(path, "");
  ASSERT_TRUE(WriteRemapControl(path, written));
  const std::string base = tg::testing::read_file(path);

  // Each case makes one replacement in the written text. `readToEnd` is the value both readers
  // must reach, and an empty one means that both must refuse.
  struct Case {
    const char* name;
    std::string from, to;           // replaced in the written file; both empty: as written
    std::optional<bool> readToEnd;  // empty: both refuse
    bool noted = false;             // read as false on both sides, with a note
  };
  const std::vector<Case> cases = {
      {"as written", "", "", false},
      {".true.", "read_to_end = .false.", "read_to_end = .true.", true},
      {"T", "read_to_end = .false.", "read_to_end = T", true},
      {"f", "read_to_end = .false.", "read_to_end = f", false},
      {".T.", "read_to_end = .false.", "read_to_end = .T.", true},
      {"False", "read_to_end = .false.", "read_to_end = False", false},
      {"TRUE", "read_to_end = .false.", "read_to_end = TRUE", true},
      {"no final line end", "/\n", "/", false},
      {"no '/' line: cut", "/\n", "", std::nullopt},
      {"a number that does not read", "col_ws = 7", "col_ws = 7x", std::nullopt},
      {"no logical value", "read_to_end = .false.", "read_to_end = 1", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = base;
    if (!c.from.empty()) {
      // Searching from the end makes "/\n" match the closing line. Only the matched text is
      // replaced, so after "read_to_end = T" the tab and the remark of the written line remain,
      // and both readers have to cope with them.
      const std::size_t at = text.rfind(c.from);
      ASSERT_NE(at, std::string::npos);
      text.replace(at, c.from.size(), c.to);
    }
    write_file(path, text);

    RemapSettings tool;
    gui::ReadNotes notes;
    const bool toolRead = ReadRemapControl(path, tool, nullptr, &notes);

    tg::LineReader reader;
    ASSERT_TRUE(reader.open(path));
    tsremap::TsRemapParameters engine;
    // The engine's reader gets the same bytes from its own LineReader and fills `engine` through
    // the group specification. Status 0 means that the group was read.
    const int status = tg::read_control_group(reader, tsremap::tsremap_group_spec(engine),
                                              GroupSearch::from_start);

    // After a refusal there are no values to compare, so the case ends once both verdicts are
    // checked.
    if (!c.readToEnd) {
      EXPECT_FALSE(toolRead);
      EXPECT_NE(status, 0);
      continue;
    }
    ASSERT_TRUE(toolRead);
    EXPECT_EQ(tool.ReadToEnd, *c.readToEnd);
    EXPECT_EQ(tool.InterpolateDirection, true);
    EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
    // This holds for every case with an expected value, including the noted "read_to_end = 1",
    // where both sides must arrive at false.
    ASSERT_EQ(status, 0);
    EXPECT_EQ(engine.READ_TO_END, *c.readToEnd);
    // Keys that no case changes are compared too, so a replacement that disturbed the reading of
    // other lines would show up here.
    EXPECT_EQ(engine.INTERPOLATION_WD, tool.InterpolateDirection);
    EXPECT_EQ(engine.ISEXTRACTHEADER, tool.ExtractHeader);
    EXPECT_EQ(engine.ISSPECIFIEDHEADER, tool.HeaderRowsSpecified);
    EXPECT_EQ(engine.COL_WS, tool.WindSpeedColumn);
  }
}

TEST(RemapControl, NamesOfARun) {
  // The description is a prefix of the control file's name, joined by "_"; without one the
  // underscore goes too.
  EXPECT_EQ(RemapControlPath("/d/out/", "Site A"), "/d/out/Site A_TsRemapDesk.tvi");
  EXPECT_EQ(RemapControlPath("/d/out/", ""), "/d/out/TsRemapDesk.tvi");
  RemapSettings s;
  s.OutputFolder = "/d/out/";
  EXPECT_EQ(RemapOutputPath(s, "/in/data.csv"), "/d/out/data_conv.csv");
  s.Description = "run1";
  s.OutputFileHeader = "x_";
  s.OutputFileFooter = "";
  // For the corrected file the description is a sub-folder instead: "/d/out/" + "run1/" + "x_" +
  // "data" + "" + ".csv". The input's own folder and its .txt extension are dropped.
  EXPECT_EQ(RemapOutputPath(s, "/in/data.txt"), "/d/out/run1/x_data.csv");
}

}  // namespace
}  // namespace tg::tools
