// The checked reading of namelist files: the forms the format allows read as
// it says, hand-edited files without a final line end read whole, logical
// values read as the engines read them, and damage (a cut group, a NUL byte,
// a misspelt required group) is refused naming the line.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/control_group.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

using namespace std::string_literals;

// The value of a key as the checked reader gives it, or the refusal.
struct Lookup {
  const char* name;
  std::string bytes;
  const char* group;
  const char* key;
  std::optional<std::string> value;  // empty: the file is refused
  int line = 0;                      // the line of the refusal
};

TEST(CheckedNamelist, FormsOfTheFormatReadAsItSays) {
  const std::vector<Lookup> cases = {
      {"percent key found by point key", "&G\nParam(2)%RangeX = 1 2,\n/\n", "G", "Param(2).RangeX",
       "1 2"},
      {"blanks in the key", "&G\nParam (2). rangex = 3,\n/\n", "G", "Param(2)%RangeX", "3"},
      {"group in lower case, blanks after &", "& general\nA = 1,\n/\n", "GENERAL", "a", "1"},
      {"entry after the group's / line", "&G\nA = 1,\n/\nB = 2,\n&H\nB = 3,\n/\n", "G", "B", "2"},
      {"first of two equal keys", "&G\nA = 1,\nA = 2,\n/\n", "G", "A", "1"},
      {"first occurrence of a group", "&G\nA = 1,\n/\n&G\nA = 2,\n/\n", "G", "A", "1"},
      // A '!' inside quotes is part of the text (a path may hold one).
      {"! inside quotes", "&G\nT = 'a!b',\n/\n", "G", "T", "a!b"},
      {"quoted =", "&G\nT = 'x=y',\n/\n", "G", "T", "x=y"},
      {"unquoted a = b = c", "&G\na = b = c\n/\n", "G", "a", "b"},
      {"list over two lines", "&G\nV = 1, 2,\n3, 4,\n/\n", "G", "V", "1, 2, 3, 4"},
      {"full-width space", "&G\nT = 'a\u3000b',\n/\n", "G", "T", "a b"},
      {"absent key", "&G\nA = 1,\n/\n", "G", "Z", ""},
      // Files saved by editors that do not end the last line.
      {"no final line end", "&G\nA = 1,\n/", "G", "A", "1"},
      {"no final line end, CR LF", "&G\r\nA = 1,\r\n/", "G", "A", "1"},
      {"comment after the last group", "&G\nA = 1,\n/\n! end", "G", "A", "1"},
      {"blank last line without end", "&G\nA = 1,\n/\n   ", "G", "A", "1"},
      // A file is cut when its last group has no '/' line.
      {"cut after an entry", "&G\nA = 1,\n", "G", "A", std::nullopt, 2},
      {"cut inside an entry", "&G\nA = 1,\nB = 'ab", "G", "A", std::nullopt, 3},
      {"second group cut", "&G\nA = 1,\n/\n&H\nB = 2", "G", "A", std::nullopt, 5},
      {"empty", "\n\n", "G", "A", std::nullopt, 2},
      // A NUL byte: no text file holds one.
      {"NUL in a quoted text", "&G\nT = 'a\0b',\n/\n"s, "G", "T", std::nullopt, 2},
      {"NUL in a comment", "&G\n! a\0\nA = 1,\n/\n"s, "G", "A", std::nullopt, 2},
  };
  for (const Lookup& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedNamelist file;
    const bool opened = file.SetText(c.bytes, "f.tvi");
    if (!c.value) {
      ASSERT_FALSE(opened);
      EXPECT_EQ(file.Error()->code(), 2);
      EXPECT_EQ(file.Error()->line(), c.line) << file.Error()->what();
      EXPECT_NE(std::string(file.Error()->what()).find("f.tvi"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(opened) << file.Error()->what();
    std::string v;
    file.Text(c.group, c.key, v);
    EXPECT_TRUE(file.Ok());
    EXPECT_EQ(v, *c.value);
  }
}

// One rule for logical values on both sides: the engines' group reader and
// the desktop's checked reader take the same texts to the same value. Text
// that is no logical value reads as false on both sides, with a note naming
// file, key and line (the engines print theirs on the console).
TEST(CheckedNamelist, LogicalValuesReadAsTheEnginesReadThem) {
  struct Form {
    const char* text;
    std::optional<bool> value;  // empty: no logical value
  };
  const std::vector<Form> forms = {
      {".true.", true},      {".false.", false},    {".TRUE.", true},    {".False.", false},
      {"T", true},           {"F", false},          {"t", true},         {"f", false},
      {".T.", true},         {".F.", false},        {".t", true},        {"true", true},
      {"false", false},      {"TRUE", true},        {"False", false},    {".true", true},
      {"abc", std::nullopt}, {"1", std::nullopt},   {"0", std::nullopt}, {".", std::nullopt},
      {"yes", std::nullopt}, {"..T", std::nullopt},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.text);
    const std::string text = std::string("! flags\n&General\nFlag = ") + f.text + "\n/\n";

    CheckedNamelist file;
    ASSERT_TRUE(file.SetText(text, "c.tvi"));
    bool desktop = true;
    file.Logical("General", "Flag", desktop);
    ASSERT_TRUE(file.Ok()) << "a logical value never refuses the file";

    tg::LineReader reader;
    reader.set_text(text, "c.tvi");
    bool engine = !f.value.value_or(false);
    tg::GroupSpec spec("GENERAL");
    spec.add("FLAG", engine);
    const int status = tg::read_control_group(reader, spec, tg::GroupSearch::from_start);

    if (f.value) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(engine, *f.value);
      EXPECT_EQ(desktop, *f.value);
      EXPECT_TRUE(file.Notes().empty());
    } else {
      // Both sides read other text as false and say so.
      EXPECT_EQ(status, 0);
      EXPECT_FALSE(engine);
      EXPECT_FALSE(desktop);
      ASSERT_EQ(file.Notes().size(), 1u);
      EXPECT_EQ(file.Notes()[0], std::string("c.tvi, line 3: Flag = ") + f.text +
                                     " is not a logical value (T, F, .TRUE., .FALSE.): read as "
                                     "false");
    }
  }
}

// What the desktop writes for a logical reads back the same on both sides.
TEST(CheckedNamelist, WrittenLogicalsReadAlikeOnBothSides) {
  for (const bool value : {true, false}) {
    std::string out;
    WriteNamelistGroup(out, "General");
    WriteNamelistLogical(out, "Flag", value, "comment");
    out += "/";  // a last line without its end is no damage
    CheckedNamelist file;
    ASSERT_TRUE(file.SetText(out, "w.tvi"));
    bool desktop = !value;
    file.Logical("General", "Flag", desktop);
    tg::LineReader reader;
    reader.set_text(out, "w.tvi");
    bool engine = !value;
    tg::GroupSpec spec("GENERAL");
    spec.add("FLAG", engine);
    ASSERT_EQ(tg::read_control_group(reader, spec, tg::GroupSearch::from_start), 0);
    EXPECT_EQ(desktop, value);
    EXPECT_EQ(engine, value);
    EXPECT_TRUE(file.Notes().empty());
  }
}

// A required group that is misspelt is refused at the misspelt group's line,
// saying so; one that is not there at all at the end of the file.
TEST(CheckedNamelist, MissingGroupIsToldWhereItWent) {
  struct Case {
    const char* name;
    const char* text;
    int line;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"misspelt", "!\n\n&Generl\nA = 1,\n/\n&Option\n/\n", 3,
       "&General is missing: this line opens &Generl"},
      {"one letter changed", "&Option\n/\n&GeneraI\nA = 1,\n/\n", 3, "opens &GeneraI"},
      {"two letters added", "&Option\n/\n&General_x\n/\n", 3, "opens &General_x"},
      {"absent", "&Option\n/\n&TDB_List\n/\n", 4, "the group &General is missing"},
      {"far from the name", "&Option\n/\n&Site\n/\n", 4, "the group &General is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedNamelist file;
    ASSERT_TRUE(file.SetText(c.text, "CaseData.tvi"));
    EXPECT_FALSE(file.RequireGroup("General"));
    EXPECT_EQ(file.Error()->line(), c.line) << file.Error()->what();
    EXPECT_NE(std::string(file.Error()->what()).find(c.says), std::string::npos)
        << file.Error()->what();
  }
  // A required key of the missing group is told the same way.
  CheckedNamelist file;
  ASSERT_TRUE(file.SetText("&Generl\nA = 1,\n/\n", "f"));
  int32_t a = 0;
  file.Int("General", "A", a, kAnyValue, Need::Required);
  EXPECT_EQ(file.Error()->line(), 1);
}

}  // namespace
}  // namespace tg::gui
