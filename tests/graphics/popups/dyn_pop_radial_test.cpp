// The radial pop-up as the MB3 gesture drives it: which entries land in
// which of the eight spots, what a position over the pop-up answers, and
// that only the entry under a release runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/memory/sm.h"
#include "headless/headless.h"
#include "headless/headless_popups.h"
#include "session_fixture.h"
#include <kvui/dyn_pop.h>

namespace {

class DynPopRadialTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    // ran_ holds the ids of the entries whose callbacks ran, in order.
    ran_.clear();
    HL_set_output([this](const std::string &line) { printed_.push_back(line); });
    DYN_POP_init_list(&list_);
  }
  void TearDown() override {
    HL_set_output(nullptr);
    // The radial pop-up is cleared before the list it was built from is freed.
    DYN_POP_clear_radial_popup();
    DYN_POP_free_list(list_);
    SessionTest::TearDown();
  }

  static void ran(int id, void *data, DYN_POP_call_data_s *) {
    static_cast<std::vector<int> *>(data)->push_back(id);
  }

  // Ids count from 1 in the order entries are added, because count is read before the add, so the
  // second entry added has id 2.
  void add(const std::string &label, int spot = DYN_POP_RADIAL_NONE, DYN_POP_item_type_t type = DYN_POP_BUTTON) {
    DYN_POP_item_s *item = nullptr;
    DYN_POP_init_item(&item);
    item->type = type;
    item->kind = DYN_POP_KIND_CLIENT;
    item->id = list_->count + 1;
    item->label = SM_string_copy(label.c_str());
    item->radial_spot = spot;
    item->callback = ran;
    item->client_data = &ran_;
    DYN_POP_add_item(item, -1, list_);
  }

  std::vector<std::string> spots() const {
    // One label per spot, "-" for a spot left empty.
    const HL_radial_state_s shown = HL_ask_radial_popup();
    return std::vector<std::string>(std::begin(shown.labels), std::end(shown.labels));
  }

  void *build() { return DYN_POP_build_radial_popup(nullptr, CENTRE_X, CENTRE_Y, list_, true); }

  // A point 60 pixels into a sector of the pop-up.
  static void into(int sector, int *x, int *y) { HL_radial_point(CENTRE_X, CENTRE_Y, sector, 60, x, y); }

  static constexpr int CENTRE_X = 300, CENTRE_Y = 300;
  DYN_POP_manager_list_s *list_ = nullptr;
  std::vector<int> ran_;
  std::vector<std::string> printed_;
};

TEST_F(DynPopRadialTest, EntriesFillTheSpotsTheyAskForAndThenTheFreeOnesInOrder) {
  const struct {
    const char *what;
    std::vector<std::pair<std::string, int>> entries; // label, spot (8 none, -1 never)
    std::uint32_t state;
    std::vector<std::string> spots;
  } cases[] = {
      {"nine without spots",
       {{"a", 8}, {"b", 8}, {"c", 8}, {"d", 8}, {"e", 8}, {"f", 8}, {"g", 8}, {"h", 8}, {"i", 8}},
       0,
       {"a", "b", "c", "d", "e", "f", "g", "h"}},
      {"an own spot after three free ones",
       {{"a", 8}, {"b", 8}, {"c", 8}, {"d", 3}, {"e", 8}},
       0,
       {"a", "b", "c", "d", "e", "-", "-", "-"}},
      {"a taken spot and a never-radial entry",
       {{"a", 2}, {"b", 2}, {"x", -1}, {"c", 8}},
       0,
       {"b", "c", "a", "-", "-", "-", "-", "-"}},
      {"only own spots under state bit 0x2",
       {{"a", 8}, {"b", 5}, {"c", 5}, {"d", 0}},
       DYN_POP_RADIAL_STATE_OWN_SPOTS,
       {"d", "-", "-", "-", "-", "b", "-", "-"}},
  };
  // Traces: only eight spots exist, so i is dropped; a, b, c take 0 to 2, d its own 3, e the next
  // free 4; a takes 2, b wanted 2 too and falls to the free 0, x never joins, c gets 1; with own
  // spots only, a is dropped, c loses 5 to b and is dropped, d takes 0.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // The list is rebuilt per case so ids and spots start over.
    DYN_POP_free_list(list_);
    DYN_POP_init_list(&list_);
    for (const auto &[label, spot] : c.entries)
      add(label, spot);
    DYN_POP_set_radial_popup_state(c.state);
    ASSERT_NE(build(), nullptr);
    EXPECT_EQ(spots(), c.spots);
    DYN_POP_clear_radial_popup();
    // Clearing the pop-up also resets the state to 0, so the next case starts from no state bits.
    EXPECT_EQ(DYN_POP_query_radial_popup_state(), 0u);
  }
}

// Only "ok" lands, at spot 0: toggles, separators, cascades and insensitive entries are all
// skipped.
TEST_F(DynPopRadialTest, TogglesSeparatorsCascadesAndUnavailableEntriesStayOut) {
  add("t", 8, DYN_POP_TOGGLE);
  add("s", 8, DYN_POP_SEPARATOR);
  add("c", 8, DYN_POP_CASCADE);
  add("ok");
  add("dim");
  list_->last->flags = DYN_POP_FLAG_INSENSITIVE;
  build();
  EXPECT_EQ(spots(), (std::vector<std::string>{"ok", "-", "-", "-", "-", "-", "-", "-"}));
}

TEST_F(DynPopRadialTest, OnlyAReleaseOverAFilledSectorRunsItsEntry) {
  add("Hide");
  add("Edit");
  int x = 0, y = 0;
  const struct {
    const char *what;
    int sector; // -1: the centre
    // 8 for the centre, -1 for an empty sector, otherwise the sector number.
    int answer;
    std::vector<int> ran;
    const char *printed;
  } cases[] = {
      {"the centre", -1, 8, {}, "radial pop-up: nothing chosen"},
      {"an empty sector", 5, -1, {}, "radial pop-up: nothing chosen"},
      {"sector 1", 1, 1, {2}, "radial pop-up: chose 1 Edit"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ran_.clear();
    printed_.clear();
    void *handle = build();
    DYN_POP_display_radial_popup(handle);
    EXPECT_TRUE(DYN_POP_is_radial_popup_displayed(handle));
    ASSERT_FALSE(printed_.empty());
    // Hide and Edit take spots 0 and 1 in the order they were added.
    EXPECT_EQ(printed_.front(), "radial pop-up: 0 Hide, 1 Edit, 2 -, 3 -, 4 -, 5 -, 6 -, 7 -");
    // A point about 7 pixels from the centre, inside the inner ring that the sector test puts at
    // 19 pixels.
    if (c.sector < 0)
      x = CENTRE_X + 5, y = CENTRE_Y - 5;
    else
      into(c.sector, &x, &y);
    EXPECT_EQ(DYN_POP_set_radial_popup_button(handle, x, y, false), c.answer);
    // dismiss answers the same as set_radial_popup_button, but only dismiss runs the entry; sector
    // 1 holds Edit, id 2.
    EXPECT_EQ(DYN_POP_dismiss_radial_popup(handle, x, y, false), c.answer);
    EXPECT_EQ(ran_, c.ran);
    EXPECT_EQ(printed_.back(), c.printed);
    EXPECT_FALSE(HL_ask_radial_popup().built);
  }
  // Cancelled over a filled sector: nothing runs.
  ran_.clear();
  void *handle = build();
  into(0, &x, &y);
  // The last argument true cancels, so the Hide entry under the release does not run.
  DYN_POP_dismiss_radial_popup(handle, x, y, true);
  EXPECT_TRUE(ran_.empty());
}

TEST_F(DynPopRadialTest, SectorsRunClockwiseFromTheTopBetweenTheInnerAndOuterRings) {
  const struct {
    int dx, dy;
    int sector;
  } cases[] = {{0, -60, 0},  {60, -60, 1}, {60, 0, 2},   {60, 60, 3},  {0, 60, 4},
               {-60, 60, 5}, {-60, 0, 6},  {-60, -60, 7}, {0, -19, 8}, {0, -201, 8}};
  // Screen y grows downward, so dy -60 is up and sector 0; the eight sectors turn clockwise;
  // points 19 and 201 pixels out both give 8, inside the inner ring and beyond the outer one.
  for (const auto &c : cases)
    EXPECT_EQ(HL_radial_sector(100, 100, 100 + c.dx, 100 + c.dy), c.sector) << c.dx << "," << c.dy;
}

} // namespace
