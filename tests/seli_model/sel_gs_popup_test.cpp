// The global context's popup: asked for over nothing or over a selected
// object it is the selected objects' popup, over anything else there is
// none; with nothing selected the request is reported.
#include "kvui/base/test_hooks.h"
#include "sel_fixture.h"

namespace {

class SelGsPopupTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load("part 7\nview 1 0 0 100 100\nobject 10 type=3 box=1:0,0,10,10\n"
         "object 11 type=3 box=1:20,20,30,30\n");
    start();
    global_ = SEL_ask_persistent_context();
  }
  void TearDown() override {
    SEL__free_context_lists(global_);
    SelectionTest::TearDown();
  }
  KVUI_selection_s *global_ = nullptr;
};

TEST_F(SelGsPopupTest, ThePopupIsAskedForTheSelectedObjectsOnly) {
  const char *nothing = "Asked for dynamic popup with nothing selected";
  const char *not_built = "Object specific popup requested but no objects were selected.";
  EXPECT_EQ(GIT__build_popup(global_, NULL_TAG), nullptr);
  EXPECT_TRUE(logged(nothing));
  EXPECT_TRUE(logged(not_built));

  add(&global_->selected_list, 10);
  const int before = logged_times(not_built);
  EXPECT_EQ(GIT__build_popup(global_, 11), nullptr) << "an object that is not selected";
  EXPECT_EQ(logged_times(not_built), before) << "is no request for the selection's popup";
  EXPECT_EQ(GIT__build_popup(global_, 10), nullptr) << "no popup commands are registered";
  EXPECT_EQ(logged_times(not_built), before + 1);
  EXPECT_EQ(logged_times(nothing), 1) << "something was selected";
}

} // namespace
