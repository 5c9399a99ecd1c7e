// The main window's title as the user sees it: the application's text after
// the product part, parts appended and taken off again, and title updates
// that stop after repeated failures.
#include <memory>
#include <string>

#include "basesvc/errors/error.h"
#include "basesvc/memory/sm.h"
#include "headless/headless_boxes.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"
#include "session_fixture.h"
#include "winlayer/dialogs/mt_tables.h"
#include "winlayer/graphics/uip.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_persistent.h>

namespace {

using TitleTest = SessionTest;

std::string take(char *copy) {
  std::string text = copy != nullptr ? copy : "<null>";
  SM_free(copy);
  return text;
}

std::string title() { return take(MT_ask_full_kv_title()); }

bool ends_with(const std::string &text, const std::string &end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(TitleTest, TheTextFollowsTheProductPartAndIsCutAtAnEllipsis) {
  const struct {
    const char *text;
    const char *ends;
  } cases[] = {
      {"Modeling", " - Modeling"},
      {nullptr, " - Gateway"},
      {"Open...", " - Open"},
      {"A...B...C", " - A"},
  };
  for (const auto &c : cases) {
    MT_set_kv_title(c.text);
    const std::string shown = title();
    EXPECT_TRUE(ends_with(shown, c.ends)) << shown;
    EXPECT_GT(shown.size(), std::string(c.ends).size()) << "a product part comes first: " << shown;
  }
}

TEST_F(TitleTest, AppendedPartsComeOffLastFirstAndAllAtOnce) {
  MT_set_kv_title("Modeling");
  const std::string base = title();
  EXPECT_FALSE(MT_unappend_kv_title()) << "nothing appended";
  EXPECT_EQ(title(), base);
  EXPECT_EQ(MT_ask_appended_kv_title(), nullptr);

  MT_append_kv_title("Sketch", false);
  MT_append_kv_title("Line", true);
  EXPECT_EQ(title(), base + "->Sketch->Line");
  EXPECT_EQ(take(MT_ask_appended_kv_title()), "->Sketch->Line");

  EXPECT_TRUE(MT_unappend_kv_title());
  EXPECT_EQ(title(), base + "->Sketch");
  EXPECT_EQ(take(MT_ask_appended_kv_title()), "->Sketch");

  MT_append_kv_title("Arc", false);
  MT_clear_kv_title();
  EXPECT_EQ(title(), base);
  EXPECT_EQ(MT_ask_appended_kv_title(), nullptr);

  // A new title starts without parts.
  MT_append_kv_title("Sketch", false);
  MT_set_kv_title("Drafting");
  EXPECT_TRUE(ends_with(title(), " - Drafting"));
  EXPECT_EQ(MT_ask_appended_kv_title(), nullptr);

  MT_append_kv_title(nullptr, false);
  EXPECT_EQ(title().find("->"), std::string::npos) << "a null part is refused";
}

// A window whose title cannot be set: two failures in a row tell the user
// and stop title updates, while each failure still reaches the caller.
struct failing_title_s {
  static inline int sets = 0;
  static inline bool fail = true;
  static void set_title(const char *) {
    ++sets;
    if (fail)
      ERROR_raise(1495001);
  }
  static char *ask_title() { return SM_string_copy("old"); }
};

TEST_F(TitleTest, TwoFailuresInARowDisableTitleUpdates) {
  static MT_init_table_s table{};
  table.set_title = failing_title_s::set_title;
  table.ask_title = failing_title_s::ask_title;
  UIP_register_interface(MT_INIT_TABLE, &table);
  failing_title_s::sets = 0;
  MT__set_ui_up(true); // the box comes up on the screen

  // One failure followed by a success counts again from nothing.
  failing_title_s::fail = true;
  EXPECT_THROW(MT_set_kv_title("One"), ERROR_exception_s);
  failing_title_s::fail = false;
  MT_set_kv_title("Two");
  failing_title_s::fail = true;
  EXPECT_THROW(MT_set_kv_title("Three"), ERROR_exception_s);
  EXPECT_TRUE(HL_ask_shown_boxes().empty());

  HL_queue_answer("OK");
  EXPECT_THROW(MT_set_kv_title("Four"), ERROR_exception_s);
  const auto boxes = HL_ask_shown_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].lines,
            (std::vector<std::string>{"Due to multiple errors,", "Titlebar Update is now disabled."}));

  const int sets = failing_title_s::sets;
  failing_title_s::fail = false;
  MT_set_kv_title("Five");
  MT_set_full_kv_title("Six");
  MT_append_kv_title("Seven", false);
  EXPECT_EQ(failing_title_s::sets, sets) << "the window is left alone for the session";
  EXPECT_EQ(MT_ask_full_kv_title(), nullptr);
}

} // namespace
