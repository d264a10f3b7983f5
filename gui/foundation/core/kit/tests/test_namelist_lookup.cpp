// The indexed lookup against the search from the first line, on generated
// files full of the format's corners.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/tests/literal_namelist_scan.h"

namespace tg::gui {
namespace {

// Spellings of the same name differ in case, inner blanks and a trailing comment, so one generated
// file can open General or Site several times. The bare & is a group line with no name.
const std::vector<std::string> kGroupLines = {"&General",  "&GENERAL", "&  general", "&Site",
                                              "&site ! c", "&Other",   "&",          "& Param"};
// Nope matches none of the group lines, so the search for an absent group runs on each file too.
const std::vector<std::string> kGroups = {"General", "general", "Site", "Other", "Param", "Nope"};
// Used both to write entries and to query them. Param(1)%X and param (1).x differ only in case, a
// blank and % against a dot, which puts near-duplicate keys into one file.
const std::vector<std::string> kKeys = {
    "A", "b", "Param(1)%X", "param (1).x", "Param(2).Y", "Site(3)%Label", "  C  ", "D%E"};
// Pairs a '!' inside quotes with one outside, and does the same for '=' and commas. The bytes E3
// 80 80 are the full-width space U+3000 in UTF-8; a hex escape runs on over following hex digits,
// so a letter from A to F must not come straight after one.
const std::vector<std::string> kValues = {"1,",
                                          "-2.5,",
                                          "'text',",
                                          "'a!b',\t! c",
                                          "'x=y',",
                                          "'it''s',",
                                          "'',",
                                          "1, 2,",
                                          "a = b = c",
                                          "\"q\",",
                                          "'a', 'b',",
                                          ".true.,",
                                          "'full\xE3\x80\x80width',",
                                          "', lead',",
                                          "x,,"};
const std::vector<std::string> kOther = {"",         "   ",    "! comment", "/",
                                         "  3, 4,",  "'cont'", "'a''b', 5", "no equals here",
                                         "= lonely", ",,"};

std::string Pick(const std::vector<std::string>& v, std::minstd_rand& rng) {
  // The distribution includes both bounds, hence size() - 1. The list must not be empty: 0 - 1
  // would wrap to the largest size_t.
  return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
}

std::vector<std::string> GeneratedLines(unsigned seed, int count) {
  std::minstd_rand rng(seed);
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    // Of ten equally likely kinds, 0 gives a group line, 1 to 6 an entry and 7 to 9 another line.
    // Entries may therefore come before the first group or after a "/".
    const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
    if (kind == 0)
      lines.push_back(Pick(kGroupLines, rng));
    else if (kind <= 6)
      lines.push_back("  " + Pick(kKeys, rng) + " = " + Pick(kValues, rng));
    else
      lines.push_back(Pick(kOther, rng));
  }
  return lines;
}

TEST(NamelistLookup, EqualsTheSearchFromTheFirstLineOnGeneratedFiles) {
  std::vector<std::string> queries = kKeys;
  // The last three respell keys from kKeys, such as d.e for D%E, while Missing occurs in no
  // generated line.
  queries.insert(queries.end(), {"Missing", "", "param(1).X", "SITE(3).label", "d.e"});
  for (unsigned seed = 1; seed <= 200; ++seed) {
    // Gives 5 lines (seed 60) to 64 lines (seed 59).
    const std::vector<std::string> lines = GeneratedLines(seed, 5 + static_cast<int>(seed % 60));
    std::string text;
    // Odd seeds end lines with CRLF, even ones with LF; Lines() must return them without either.
    for (const std::string& line : lines) text += line + (seed % 2 ? "\r\n" : "\n");
    NamelistFile file;
    file.SetText(text);
    ASSERT_EQ(file.Lines(), lines);
    for (const std::string& group : kGroups) {
      for (const std::string& key : queries) {
        file.SetPosition(1);
        const std::string value = ReadNamelistValue(file, group, key);
        const testing::LiteralLookup expected = testing::LiteralNamelistScan(lines, group, key);
        ASSERT_EQ(value, expected.value)
            << "seed " << seed << " group " << group << " key " << key << "\n"
            << text;
        ASSERT_EQ(file.Position(), expected.touched ? expected.position : 1u)
            << "seed " << seed << " group " << group << " key " << key;
      }
    }
  }
}

// Lines at the edges of the reader's short cuts for plain lines: blanks,
// quotes and full-width spaces around the key, several '=', empty values,
// and continuation lines with and without '='.
TEST(NamelistLookup, EqualsTheSearchFromTheFirstLineAtTheEdgesOfPlainLines) {
  // A stands in both groups with different values, R follows the closing "/", and D is queried
  // although no line defines it.
  const std::vector<std::string> lines = {
      "&General",
      "\tA\t=\t1\t,\t",
      "B == 2",
      "C = 3 =",
      "  4, 5",
      "'E' = 6",
      "F' = 7",
      "\xE3\x80\x80G = 8",
      "H\xE3\x80\x80 = 9",
      "I = \xE3\x80\x80",
      "J = \xE3\x80\x80x\xE3\x80\x80",
      "K = 'it''s' ! c",
      "L = 1",
      "  \xE3\x80\x80",
      "  'more'",
      "  = tail",
      "M = \"a=b\"",
      "N = a",
      "  b ! note",
      "  \"c, d\"",
      "O = 'x' = 'y'",
      "P = ,",
      "Q = '''",
      "/",
      "R = after the end",
      "&Other",
      "A = 10",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  NamelistFile file;
  file.SetText(text);
  const std::vector<std::string> keys = {"A", "B", "C", "D", "E", "'E'", "F'", "G", "H", "I",
                                         "J", "K", "L", "M", "N", "O", "P", "Q", "R", "x"};
  for (const std::string group : {"General", "Other"}) {
    for (const std::string& key : keys) {
      file.SetPosition(1);
      const std::string value = ReadNamelistValue(file, group, key);
      const testing::LiteralLookup expected = testing::LiteralNamelistScan(lines, group, key);
      EXPECT_EQ(value, expected.value) << group << " " << key;
      EXPECT_EQ(file.Position(), expected.position) << group << " " << key;
    }
  }
  // A line that ends in '=' ends the value before it, as an entry would
  // (the search above continues over it), and is no entry itself.
  file.SetText("&G\nC = 3\nD =\n  4, 5\n/\n");
  EXPECT_EQ(ReadNamelistValue(file, "G", "C"), "3");
  EXPECT_EQ(ReadNamelistValue(file, "G", "D"), "");
}

// Both texts have the same length and line count, so only the changed digit tells them apart. The
// first read must come before the second SetText, or there would be no earlier lookup to go stale.
TEST(NamelistLookup, ANewTextDropsTheIndexOfTheOldOne) {
  NamelistFile file;
  file.SetText("&G\nA = 1,\n/\n");
  EXPECT_EQ(ReadNamelistValue(file, "G", "A"), "1");
  file.SetText("&G\nA = 2,\n/\n");
  EXPECT_EQ(ReadNamelistValue(file, "G", "A"), "2");
}

}  // namespace
}  // namespace tg::gui
