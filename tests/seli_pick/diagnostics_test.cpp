// The printers of selection records show what a developer needs to read a
// pick: the record's fields, a list's slots and a filter's bits.
#include "pick_fixture.h"
#include <kvui/sel_ball.h>

#include <memory>
#include <regex>

#include "modeldoc/model/pick_records.h"
#include "seli/pick/sel_pick_internal.h"

namespace {

// Adds nothing to PickTest, so each test uses its load and logged helpers.
class DiagnosticsTest : public PickTest {};

// Object 77 is never loaded, so the second record shows how the printer reports a tag with no
// object behind it.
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
  // The file name and line number passed here are echoed in the list's header line, and each slot
  // is printed as its index and the record's tag.
  SEL__print_sel_list(&list, "here.cpp", 12, nullptr, false);
  EXPECT_TRUE(logged("SEL_LIST:: Line 12 of here.cpp"));
  EXPECT_TRUE(logged("numObjects 1"));
  EXPECT_TRUE(logged("  0: 10"));
  SEL_free_list(&list, false);

  SEL_filter_s filter{};
  // Bits 3 and 5 make the word 40; the printer decodes set bits into type numbers, giving "3, 5,
  // ".
  filter.types[0] = (1u << 3) | (1u << 5);
  SEL__print_filter(&filter);
  EXPECT_TRUE(logged("Selectable types include:-"));
  EXPECT_TRUE(logged("3, 5, "));
}

// Every address reads "0x" and hex digits once, whatever the C library's
// own %p would write (its prefix, or "(nil)" for none).
TEST_F(DiagnosticsTest, AddressesCarryOnePrefix) {
  // Either a doubled "0x0x" or the "(nil)" form for a null address fails the test.
  const std::regex doubled("0x0x|\\(nil\\)");
  SEL_selected_object_s r{};
  SEL_initialize_selected_object(&r, 77, 3, 0);
  testing::internal::CaptureStdout();
  SEL__print_sel_obj(&r, "Entry");
  // A null record and an empty list, whose object array is null, both make the printers write zero
  // addresses, which must read "0x0".
  SEL__print_sel_obj(nullptr, nullptr);
  SEL_list_s empty{};
  SEL__print_sel_list(&empty, "here.cpp", 1, "Empty", false);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::regex_search(out, doubled)) << out;
  EXPECT_TRUE(std::regex_search(out, std::regex("Entry \\(0x[0-9a-f]+\\)"))) << out;
  EXPECT_NE(out.find("SEL__print_sel_obj(0x0)"), std::string::npos) << out;
  EXPECT_NE(out.find("appl_data 0x0; eid 77"), std::string::npos) << out;
  EXPECT_NE(out.find("objs 0x0; numAllocated 0"), std::string::npos) << out;
}

TEST_F(DiagnosticsTest, FilterWordsAndSelectionGoToStandardOutput) {
  load("part 1\nview 1 0 0 1000 800 work\n");
  SEL_filter_s filter{};
  // The same value 40 as above is printed here as a raw word, not as decoded bits.
  filter.types[0] = 40;
  filter.subtypes[4] = 7;
  // The shared common filter is changed only around the capture and set back to zero at once, so
  // later tests still see zeros.
  acom.types[1] = 9;
  acom.classes_and_subtypes[4] = 11; // the common filter's first subtype word
  auto context = std::make_unique<KVUI_selection_s>();
  SEL_set_defaults(context.get(), 0, 0, nullptr, nullptr, nullptr);
  context->g = 3;
  context->view = 1;
  testing::internal::CaptureStdout();
  SEL__print_filter_words(&filter);
  SEL__print_common_filter();
  SEL__print_selection(nullptr);
  SEL__print_selection(context.get());
  const std::string out = testing::internal::GetCapturedStdout();
  acom.types[1] = 0;
  acom.classes_and_subtypes[4] = 0;
  // Each fragment only has to appear somewhere in the output; the order is not checked.
  const char *expected[] = {
      "    Global selection post filter\n       att proc &0x",
      ("        types 40 0 0 0 0 0 0 0 0 0 0 \n        classes 0 0 0 0 \n        subtypes 0 0 0 0 7 \n"
       "        att filter &0x0 proc &0x0 filter type int 0\n"),
      "NULL filter structure - print common\n        types 0 9 0",
      "\n        subtypes 11 0 0 0 0 \n",
      "***\nNULL Selection structure\n***\n",
      "Selection structure - &0x",
      " gesture 3 prior gesture -1\n    view 1 object view 0\n",
      "Selection structure end\n\n",
  };
  for (const char *text : expected)
    EXPECT_NE(out.find(text), std::string::npos) << text << "\n--- in ---\n" << out;
  // The common filter's NULL banner must appear in standard output but never in the log.
  EXPECT_FALSE(logged("NULL filter structure")) << "the words printers write to standard output only";
}

} // namespace
