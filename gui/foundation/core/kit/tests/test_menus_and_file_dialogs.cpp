// Menu tidying, file-dialog filters and requests, and the scripted UI service.
#include <filesystem>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"

namespace tg::gui {
namespace {

using namespace std::string_literals;

// A menu level from a compact spelling: "-" is a separator, "A>" an item
// with a sub-menu given separately.
std::vector<MenuItem> Menu(std::initializer_list<const char*> items) {
  std::vector<MenuItem> menu;
  // The s suffix makes this a comparison of text; two plain char pointers would compare addresses.
  // An empty text is what marks a separator.
  for (const char* t : items) menu.push_back({t == "-"s ? "" : t, {}});
  return menu;
}

// Writes a menu back as one line so that a whole tree compares as a string. A blank follows each
// item, also the last one inside brackets, and an item whose sub-menu is empty gets no brackets.
std::string Spell(const std::vector<MenuItem>& menu) {
  std::string s;
  for (const auto& item : menu) {
    s += item.text.empty() ? "-" : item.text;
    if (!item.submenu.empty()) s += "[" + Spell(item.submenu) + "]";
    s += " ";
  }
  return s;
}

// Separators at either end go and a run of them shrinks to one, so a menu of nothing but
// separators ends up empty.
TEST(RemoveEmptyMenuItems, SeparatorsAreTidiedAndItemsKept) {
  struct Case {
    std::vector<MenuItem> menu;
    const char* expected;
  } cases[] = {
      {Menu({"-", "-", "A", "-", "-", "B", "-"}), "A - B "},
      {Menu({"-", "-", "-"}), ""},
      {Menu({}), ""},
      {Menu({"A"}), "A "},
      {Menu({"A", "-", "B", "-", "-", "-", "C"}), "A - B - C "},
      {Menu({"-", "A", "B"}), "A B "},
      {Menu({"A", "B", "-"}), "A B "},
  };
  // The reference must not be const, since the menu is tidied in place.
  for (auto& c : cases) {
    RemoveEmptyMenuItems(c.menu);
    EXPECT_EQ(Spell(c.menu), c.expected);
  }
}

TEST(RemoveEmptyMenuItems, SubMenusAreTidiedAndKeepTheirEntryWhenEmptied) {
  std::vector<MenuItem> menu = Menu({"File", "-", "Edit"});
  menu[0].submenu = Menu({"-", "Open", "-", "-", "Save", "-"});
  // This sub-menu loses everything, yet "Edit" stays as a plain item, and the separator before it
  // stays too.
  menu[2].submenu = Menu({"-", "-"});
  RemoveEmptyMenuItems(menu);
  EXPECT_EQ(Spell(menu), "File[Open - Save ] - Edit ");
}

TEST(ConvertFileFilter, PairsBecomeDescriptionAndPatterns) {
  // The s suffix keeps the embedded NULs; a plain literal would end at the first one. The first
  // description already ends in its pattern list, so nothing is added, while "*.*" turns into "*",
  // which "(*.*)" does not match, so " (*)" is appended.
  EXPECT_EQ(ConvertFileFilter("TG database(*.tgdb)\0*.tgdb\0all files(*.*)\0*.*\0\0"s),
            (std::vector<std::string>{"TG database(*.tgdb)", "all files(*.*) (*)"}));
  EXPECT_EQ(ConvertFileFilter("Text\0*.txt;*.csv\0\0"s),
            (std::vector<std::string>{"Text (*.txt *.csv)"}));
  // Patterns are joined with blanks, so a description that lists them with ';' does not count as
  // already showing them.
  EXPECT_EQ(ConvertFileFilter("Text (*.txt;*.csv)\0*.txt;*.csv\0\0"s),
            (std::vector<std::string>{"Text (*.txt;*.csv) (*.txt *.csv)"}));
  EXPECT_EQ(ConvertFileFilter(""), (std::vector<std::string>{}));
  // A description without its pattern is dropped; a filter lacking its final NUL still reads.
  EXPECT_EQ(ConvertFileFilter("A\0*.a\0B"s), (std::vector<std::string>{"A (*.a)"}));
}

TEST(ShowFileDialog, RequestTakesThePathsFolderAndNameAndCurrentFolderStays) {
  const auto here = std::filesystem::current_path();
  ScriptedUiService ui;
  // The answer has to be queued before the dialog is asked for.
  ui.ExpectFileDialog("/data/Proj/chosen.tvi");
  FileDialogSpec spec;
  spec.filter = "Case\0*.tvi\0\0"s;
  spec.title = "Open case";
  spec.default_extension = ".tvi";
  // The path goes in as the starting point and comes out as the chosen file: its folder and name
  // are split into the request, the folder keeping its final slash.
  std::string path = "/data/Proj/x.tvi";
  EXPECT_TRUE(ShowFileDialog(ui, true, spec, path));
  EXPECT_EQ(path, "/data/Proj/chosen.tvi");
  ASSERT_EQ(ui.calls().size(), 1u);
  const FileDialogRequest& r = ui.calls()[0].file_request;
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.title, "Open case");
  EXPECT_EQ(r.folder, "/data/Proj/");
  EXPECT_EQ(r.file_name, "x.tvi");
  EXPECT_EQ(r.default_suffix, "tvi");
  EXPECT_EQ(r.filters, (std::vector<std::string>{"Case (*.tvi)"}));
  EXPECT_EQ(std::filesystem::current_path(), here);
}

TEST(ShowFileDialog, GivenFolderWinsAndCancelLeavesThePath) {
  ScriptedUiService ui;
  // An empty answer stands for the user cancelling; the call then returns false.
  ui.ExpectFileDialog(std::nullopt);
  FileDialogSpec spec;
  // The path has no folder part, so the request takes this one, with backslashes turned into '/'.
  spec.initial_folder = "C:\\Work";
  std::string path = "x.csv";
  EXPECT_FALSE(ShowFileDialog(ui, false, spec, path));
  EXPECT_EQ(path, "x.csv");
  const FileDialogRequest& r = ui.calls().at(0).file_request;
  EXPECT_FALSE(r.open);
  EXPECT_EQ(r.folder, "C:/Work");
  EXPECT_EQ(r.file_name, "x.csv");
  EXPECT_EQ(r.default_suffix, "");
}

TEST(ScriptedUiService, AnswersInOrderRecordsCallsAndFailsOnUnexpectedOnes) {
  ScriptedUiService ui;
  ui.ExpectMessage(MessageAnswer::Yes);
  ui.ExpectBrowseForFolder("/db");
  EXPECT_EQ(ui.ShowMessage("Does it calculate?", MessageButtons::YesNo, MessageIcon::Question),
            MessageAnswer::Yes);
  EXPECT_EQ(ui.BrowseForFolder("Select Database directory", "/start"),
            std::optional<std::string>("/db"));
  // Both queued answers are used up, so this call throws, which is the behaviour when no handler
  // is set. It is still recorded, hence three calls below.
  EXPECT_THROW(ui.ShowMessage("surprise"), UnexpectedUiCall);
  ASSERT_EQ(ui.calls().size(), 3u);
  EXPECT_EQ(ui.calls()[1].initial_folder, "/start");

  // A call of another kind than the next answer is unexpected too.
  ui.ExpectFileDialog("/x");
  std::vector<std::string> reports;
  // With a handler set, an unexpected call reports its text there and returns instead of throwing;
  // a Yes/No question then answers No.
  ui.SetUnexpectedCallHandler([&](const std::string& r) { reports.push_back(r); });
  EXPECT_EQ(ui.ShowMessage("wrong", MessageButtons::YesNo), MessageAnswer::No);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("wrong"), std::string::npos);
  // The mismatched call did not use up the queued file answer.
  EXPECT_EQ(ui.pending(), 1u);
}

}  // namespace
}  // namespace tg::gui
