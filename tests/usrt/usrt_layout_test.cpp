// The user tools' stored layout: entries read from the registry at
// start-up, attached to tools by title and file-name part, remembered when a
// tool goes, and written back whole at exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "kvui/usrt/layout/usrt_layout_internal.h"
#include "kvui/usrt/usrt_internal.h"
#include "session_fixture.h"

namespace {

// Every stored user-tool entry is a numbered subkey under this key. The tests write and read raw
// values beneath it directly.
constexpr const char *LAYOUT_ROOT =
    "HKEY_CURRENT_USER\\Software\\Corvane Solutions\\Velk\\@@@\\Layout\\User Tools\\";

// One stored entry's three string values. A null member means that value is not written at all, so
// the reader finds it missing rather than empty.
struct stored_s {
  const char *title;
  const char *file;
  const char *position;
};

class UsrtLayoutTest : public SessionTest {
protected:
  // Subkey of entry n. For example, n = 3 gives LAYOUT_ROOT + "User Tool3\\". The tests number
  // entries from 1.
  static std::string key(int n) { return std::string(LAYOUT_ROOT) + "User Tool" + std::to_string(n) + "\\"; }

  // Writes only the non-null values, so a test can leave any of Title, File or Position absent
  // from the key.
  static void store(int n, const stored_s &entry) {
    if (entry.title != nullptr)
      REG_store_string(key(n).c_str(), "Title", entry.title);
    if (entry.file != nullptr)
      REG_store_string(key(n).c_str(), "File", entry.file);
    if (entry.position != nullptr)
      REG_store_string(key(n).c_str(), "Position", entry.position);
  }

  // Returns the stored text on REG_OK and otherwise the status in angle brackets, such as "<5>". A
  // missing value then shows up in the failure message, and text is never read when the call
  // failed.
  static std::string ask(int n, const char *value) {
    char *text = nullptr;
    const int status = REG_ask_string(key(n).c_str(), value, "", &text);
    std::string out = status == REG_OK ? text : "<" + std::to_string(status) + ">";
    SM_free(text);
    return out;
  }

  // A built tool as the table hands it over: title and file, no dialog.
  struct tool_t {
    // The tool keeps its own copies of title and file, and record points into them. A null title
    // stays null in record, as for a tool built without one.
    explicit tool_t(const char *title, const char *file)
        : title_(title != nullptr ? title : ""), file_(file) {
      // Starts from a zeroed record and then sets the position to 0,0.
      record = USRT__tool_s{};
      record.title = title != nullptr ? title_.data() : nullptr;
      record.file = file_.data();
      record.x = record.y = 0;
    }
    std::string title_;
    std::string file_;
    USRT__tool_s record{};
  };
};

// Position is a show flag, a comma, then +x+y. Flag 0 hides the tool and any other flag shows it
// (7 shows it). Trailing text, a missing y, a number too big for int, a point past the screen, or
// a missing value each leave the entry shown at -10,-10 and write the log line given.
TEST_F(UsrtLayoutTest, PositionValuesAreReadStrictlyAndAnUnreadOneLeavesTheEntryShownAtMinusTen) {
  struct Case {
    const char *position;
    bool shown;
    int x;
    int y;
    const char *log;
  } cases[] = {
      {"0,+120+80", false, 120, 80, nullptr},
      {"1,+-10+-10", true, -10, -10, nullptr},
      {"7,+3+4", true, 3, 4, nullptr},
      {"1,+5", true, -10, -10, "USRT_REG:: Not enough data in POS_FMT"},
      {"0,+1+2 ", true, -10, -10, "USRT_REG:: Not enough data in POS_FMT"},
      {"0,+99999999999+2", true, -10, -10, "USRT_REG:: Not enough data in POS_FMT"},
      {"0,+40000+2", true, -10, -10, "USRT_REG:: Position beyond the screen in POS_FMT"},
      {nullptr, true, -10, -10, "USRT_REG:: CANNOT_LOCATE_VALUE for <POS_FMT>"},
  };
  // n runs 1..8 so that key numbers, titles and entry indexes line up.
  int n = 0;
  for (const Case &c : cases) {
    ++n;
    store(n, {("Tool " + std::to_string(n)).c_str(), "/t/a.utd", c.position});
  }
  USRT_read_registry();
  ASSERT_EQ(USRT__layout_entry_count(), n);
  n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.position != nullptr ? c.position : "(none)");
    const std::string title = "Tool " + std::to_string(++n);
    // The tool's directory differs from the stored one; only the file-name part "a.utd" has to
    // match.
    tool_t tool(title.c_str(), "/elsewhere/a.utd");
    // Starts opposite to the expected value, so a result left untouched fails the check.
    tool.record.shown = !c.shown;
    EXPECT_TRUE(USRT__apply_layout(&tool.record));
    EXPECT_EQ(tool.record.shown, c.shown);
    EXPECT_EQ(tool.record.x, c.x);
    EXPECT_EQ(tool.record.y, c.y);
    // An entry's read flag is set only when its Position parsed.
    EXPECT_EQ(USRT__layout_entry(n - 1)->read, c.log == nullptr);
    if (c.log != nullptr) {
      EXPECT_TRUE(logged(c.log)) << log();
    }
    // Gives the entry back before the local tool goes at the end of the iteration.
    USRT__remember_layout(&tool.record);
  }
}

// Key 1 has no File, key 2 an empty Title and key 3 an empty File. Only key 4 becomes an entry.
TEST_F(UsrtLayoutTest, KeysWithoutTitleOrFileMakeNoEntry) {
  store(1, {"Holes", nullptr, "1,+1+1"});
  store(2, {"", "/t/b.utd", "1,+1+1"});
  store(3, {"Slots", "", "1,+1+1"});
  store(4, {"Kept", "/t/c.utd", "1,+1+1"});
  USRT_read_registry();
  ASSERT_EQ(USRT__layout_entry_count(), 1);
  EXPECT_STREQ(USRT__layout_entry(0)->title, "Kept");
  EXPECT_TRUE(logged("USRT_REG:: CANNOT_LOCATE_VALUE for <FILE_VKEY>"));
  EXPECT_EQ(logged_times("USRT_REG:: Title or File not set"), 1);
}

TEST_F(UsrtLayoutTest, ToolsTakeEntriesByTitleAndWholeFileNamePartInListOrder) {
  store(1, {"Holes", "/a/data.utd", "0,+1+1"});
  store(2, {"Holes", "/x/a.utd", "0,+2+2"});
  store(3, {"Other", "/x/a.utd", "0,+3+3"});
  store(4, {"Holes", "C:\\y\\a.utd", "0,+4+4"});
  USRT_read_registry();

  struct Case {
    const char *title;
    const char *file;
    bool found;
    int x;
  } cases[] = {
      {"Holes", "/z/a.utd", true, 2},   // "a.utd" never takes "data.utd"'s entry
      {"Holes", "/w/a.utd", true, 4},   // the next entry in list order, '\' a separator too
      {"Holes", "/v/a.utd", false, 0},  // none left: a new entry
      {"holes", "/x/a.utd", false, 0},  // titles compare exactly
      {"Holes", "/a/data.utd", true, 1},
  };
  std::vector<tool_t> tools;
  // The reserve keeps every tool_t in place. Each record points into its own tool's strings, so a
  // reallocating move would leave those pointers aimed at moved-from objects.
  tools.reserve(std::size(cases));
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.title) + " " + c.file);
    tools.emplace_back(c.title, c.file);
    EXPECT_EQ(USRT__apply_layout(&tools.back().record), c.found);
    if (c.found) {
      EXPECT_EQ(tools.back().record.x, c.x);
    }
  }
  // The four stored entries plus the two new ones made for the unmatched tools.
  EXPECT_EQ(USRT__layout_entry_count(), 6);
}

// With nothing stored, the first apply makes a new entry. Remembering copies x, y and shown into
// it, and the same title and file take that entry back.
TEST_F(UsrtLayoutTest, AToolFreedAndLoadedAgainComesBackWhereItWasMoved) {
  USRT_read_registry();
  tool_t first("Holes", "/t/holes.utd");
  EXPECT_FALSE(USRT__apply_layout(&first.record));
  first.record.x = 300;
  first.record.y = 40;
  first.record.shown = false;
  USRT__remember_layout(&first.record);

  tool_t again("Holes", "/t/holes.utd");
  again.record.shown = true;
  EXPECT_TRUE(USRT__apply_layout(&again.record));
  EXPECT_EQ(again.record.x, 300);
  EXPECT_EQ(again.record.y, 40);
  EXPECT_FALSE(again.record.shown);
  EXPECT_EQ(USRT__layout_entry_count(), 1);
}

TEST_F(UsrtLayoutTest, WriteReplacesTheStoredLayoutWithEveryEntryInListOrder) {
  // Twelve entries, so that key names sorting as text ("User Tool10" before
  // "User Tool2") would change the order.
  for (int n = 1; n <= 12; ++n)
    store(n, {("Tool " + std::to_string(n)).c_str(), "/t/a.utd",
              ("1,+" + std::to_string(n) + "+" + std::to_string(2 * n)).c_str()});
  // A stale subkey with an empty Title. Reading drops it, and the write must not keep it.
  REG_store_string((std::string(LAYOUT_ROOT) + "Stale\\").c_str(), "Title", "");
  USRT_read_registry();
  // Tool 3's entry is taken and then changed. "0,+77+6" shows that the hidden flag and the new x
  // are written while the stored y 6 stays.
  tool_t tool("Tool 3", "/u/a.utd");
  ASSERT_TRUE(USRT__apply_layout(&tool.record));
  tool.record.shown = false;
  tool.record.x = 77;
  // A tool without a title gets no written entry, which leaves 13 keys.
  tool_t untitled(nullptr, "/u/b.utd");
  EXPECT_FALSE(USRT__apply_layout(&untitled.record));
  // A new entry goes at the end as key 13. The write takes the tool's values as they stand at
  // write time, even though they changed after the apply.
  tool_t added("Added", "/u/c.utd");
  EXPECT_FALSE(USRT__apply_layout(&added.record));
  added.record.shown = true;
  added.record.x = 50;
  added.record.y = 60;

  USRT_write_registry();
  REG__reload_for_tests();
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ask(n, "Title"), "Tool " + std::to_string(n));
    EXPECT_EQ(ask(n, "File"), "/t/a.utd");
    EXPECT_EQ(ask(n, "Position"), n == 3 ? "0,+77+6"
                                         : "1,+" + std::to_string(n) + "+" + std::to_string(2 * n));
  }
  EXPECT_EQ(ask(13, "Title"), "Added");
  EXPECT_EQ(ask(13, "Position"), "1,+50+60"); // a tool's entry takes where it stands
  EXPECT_EQ(REG_list_subkeys(LAYOUT_ROOT).size(), 13u); // no stale key, no untitled tool

  // Read back, the entries stand in the same order.
  USRT_read_registry();
  // Twelve stored entries plus Added.
  ASSERT_EQ(USRT__layout_entry_count(), 13);
  for (int n = 1; n <= 12; ++n)
    EXPECT_EQ(USRT__layout_entry(n - 1)->title, "Tool " + std::to_string(n));
}

// A tool freed without a dialog (its dialog could not be made) lets go of
// its entry too: writing the layout later reads no freed tool.
TEST_F(UsrtLayoutTest, AToolFreedWithoutADialogLetsGoOfItsEntry) {
  USRT_read_registry();
  // The tool lives zeroed in its own memory area, so shown starts false. The written "0,+44+55"
  // reflects that.
  const SM_area_id_t area = SM_create_area("tool without dialog", 4096);
  auto *tool = static_cast<USRT__tool_s *>(SM_calloc_in_area(area, 1, sizeof(USRT__tool_s)));
  tool->area = area;
  // Static, so the strings outlive the tool record freed below.
  static char title[] = "Lonely";
  static char file[] = "/t/lonely.utd";
  tool->title = title;
  tool->file = file;
  tool->x = 44;
  tool->y = 55;
  EXPECT_FALSE(USRT__apply_layout(tool));
  // Freeing the tool must leave its entry holding the last x, y and shown, which the write turns
  // into key 1.
  USRT__free_tool(tool);
  USRT_write_registry();
  EXPECT_EQ(ask(1, "Position"), "0,+44+55");
}

} // namespace
