// In the earlier release the library blanks and unblanks lists of objects
// itself: the legacy blank routine hides the objects in every view and
// their partitions, the unblank routine shows them again.
#include <gtest/gtest.h>

#include <string>

#include "datakeep/lm.h"
#include "modeldoc/display/display_blank.h"
#include "modeldoc/display/display_index.h"
#include "modeldoc/display/display_undo.h"
#include "modeldoc/display/view_table.h"
#include "modeldoc/model/model.h"
#include "rendersvc/stub.h"
#include "session_fixture.h"
#include <kvui/dss_attr.h>
#include <kvui/kvui_reg.h>

namespace {

// Object 10 has a box in both views, so its blanking can be checked in each view's partition.
constexpr const char *kEarlierBlankModel = "part 1 work root\n"
                                           "view 1 0 0 1000 800 work\n"
                                           "view 2 0 0 1000 800\n"
                                           "object 10 type=70 subtype=0 box=1:10,10,20,20 box=2:10,10,20,20\n";

// Also false when the attributes cannot be read.
bool earlier_blanked(std::uint32_t object) {
  MODEL_display_attributes_s attrs{};
  return ES_ask_display_attributes(object, &attrs) && attrs.blanked;
}

class EarlierBlankListsTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    std::string error;
    ASSERT_EQ(MODEL_load_text(kEarlierBlankModel, &error), 0) << error;
    STUB_register_kvui();
  }
};

// With object 10 selected, the gt314l routine with list type 1 blanks it in both views. This adds
// one blank-changed undo entry and two CGP attribute entries. gt315 then reports 1 through status,
// unblanks the object and draws it at full detail in view 1.
TEST_F(EarlierBlankListsTest, TheBlankAndUnblankRoutinesTakeTheObjectsAndTheirPartitions) {
  LM_add_entity_selected(10, 0);
  int list_type = 1;
  STUB_ask_gt314l_fp()(&list_type);
  EXPECT_TRUE(earlier_blanked(10));
  EXPECT_TRUE(DSS_ask_partition_blanked(1, 10));
  EXPECT_TRUE(DSS_ask_partition_blanked(2, 10));
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_BLANK_CHANGED), 1);
  EXPECT_EQ(DSS_UNDO_ask_entry_count(DSS_UNDO_CGP_ATTR), 2);

  int status = 0;
  STUB_ask_gt315_fp()(&status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(earlier_blanked(10));
  EXPECT_FALSE(DSS_ask_partition_blanked(1, 10));
  EXPECT_EQ(DSS_VIEW_ask_drawn_level(1, 10), DSS_LEVEL_FULL_DETAIL);
}

} // namespace
