// The printers of selection records show what a developer needs to read a
// pick: the record's fields, a list's slots and a filter's bits.
#include "pick_fixture.h"
#include <kvui/sel_ball.h>

namespace {

class DiagnosticsTest : public PickTest {};

TEST_F(DiagnosticsTest, PrintersShowRecordsListsAndFilters) {
  load("part 1\nview 1 0 0 1000 800 work\nobject 10 type=3 line=0,0,0,1,0,0\n");
  SEL_selected_object_s r{};
  SEL_initialize_selected_object(&r, 10, 3, 0);
  r.distanceSquared = 2.5;
  SEL__print_sel_obj(&r, "Candidate");
  EXPECT_TRUE(logged("Candidate (0x"));
  EXPECT_TRUE(logged("Tag 10 represents object"));
  EXPECT_TRUE(logged("distanceSquared 2.5; abspoint { 0, 0, 0 }; view"));
  SEL_selected_object_s gone{};
  gone.eid = 77;
  SEL__print_sel_obj(&gone, nullptr);
  EXPECT_TRUE(logged("Tag 77 is invalid"));

  SEL_list_s list{};
  SEL_add_to_list(&list, &r);
  SEL__print_sel_list(&list, "here.cpp", 12, nullptr, false);
  EXPECT_TRUE(logged("SEL_LIST:: Line 12 of here.cpp"));
  EXPECT_TRUE(logged("numObjects 1"));
  EXPECT_TRUE(logged("  0: 10"));
  SEL_free_list(&list, false);

  SEL_filter_s filter{};
  filter.types[0] = (1u << 3) | (1u << 5);
  SEL__print_filter(&filter);
  EXPECT_TRUE(logged("Selectable types include:-"));
  EXPECT_TRUE(logged("3, 5, "));
}

} // namespace
