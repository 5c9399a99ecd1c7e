// Class selection: the user picks in the graphics window while the dialog
// is up; the entry points differ in the context and in inheriting.
#include "headless/headless_graphics.h"
#include "modeldoc/pick_records.h"
#include "sel_fixture.h"
#include <kvui/mt_boxes.h>

namespace {

constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=3 box=1:100,100,200,120
object 11 type=5 box=1:300,300,320,400
object 12 type=70 subtype=2 form=22 box=1:150,150,250,250
)";

class SelClassSelectTest : public SelectionTest {
protected:
  void SetUp() override {
    SelectionTest::SetUp();
    load(MODEL);
    start();
    ASSERT_TRUE(HL_open_graphics_window(0));
  }
  void TearDown() override {
    SEL__free_list(&list_, true, false);
    SelectionTest::TearDown();
  }
  // The user closes the dialog with a response.
  static void answer(int response) {
    HL_queue_call(
        [response] {
          int *where = nullptr;
          EVT_loop_ask_thread_info(nullptr, nullptr, &where);
          if (where != nullptr)
            *where = response;
          EVT_loop_set_return_value(1);
        },
        "close class selection");
  }
  SEL_list_s list_{};
};

TEST_F(SelClassSelectTest, ByClassHandsOverWhatTheUserSelectedOnlyOnOk) {
  SEL_filter_s curves{};
  SEL_clear_filter(&curves);
  const int types[] = {3, 5};
  SEL_enable_rm_types(&curves, 2, types);
  SEL_filter_s *filters[2] = {&curves, nullptr};

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_CANCEL);
  EXPECT_EQ(SEL_select_by_class("Select curves", nullptr, 0, filters, &list_), MT_RESPONSE_CANCEL);
  EXPECT_EQ(list_.objs, nullptr);
  EXPECT_EQ(DSS_HILT_ask_highlight_count(), 0) << "a cancelled selection leaves nothing shown";

  HL_queue_drag_graphics(0, 90, 90, 330, 410);
  answer(MT_RESPONSE_OK);
  EXPECT_EQ(SEL_select_by_class("Select curves", nullptr, 0, filters, &list_), 3);
  EXPECT_EQ(tags(&list_), (std::vector<tag_t>{10, 11})) << "the face is not a curve";

  answer(MT_RESPONSE_OK);
  SEL_list_s untouched{};
  EXPECT_EQ(SEL_select_by_class("Nothing", nullptr, 0, filters, &untouched), MT_RESPONSE_OK)
      << "OK with nothing selected is the dialog's own answer";
  EXPECT_EQ(untouched.objs, nullptr);
}

TEST_F(SelClassSelectTest, InheritingTakesThePersistentSelectionWithoutADialog) {
  KVUI_selection_s *persistent = SEL_ask_persistent_context();
  add(&persistent->selected_list, 11);
  KVUI_selection_s context{};
  SEL_init_select_class(&context, 0, nullptr, nullptr);
  EXPECT_EQ(SEL_select_class_or_inherit("Pick", nullptr, &context, 0), 3);
  EXPECT_EQ(tags(&context.selected_list), (std::vector<tag_t>{11}));
  SEL__free_context_lists(&context);

  answer(MT_RESPONSE_CANCEL);
  EXPECT_EQ(select_class_no_inherit("Pick", nullptr, &context, 0), MT_RESPONSE_CANCEL)
      << "no inheriting: the dialog runs";
  SEL__free_context_lists(persistent);
}

TEST_F(SelClassSelectTest, InitialisingSetsRectanglesTheFilterAndTheMaximalFilter) {
  KVUI_selection_s context{};
  SEL_init_select_class(&context, SEL_OPT_NO_HILITE | SEL_OPT_HILITED_OK, nullptr, nullptr);
  EXPECT_EQ(context.type, 1u << SELECT_RECT);
  EXPECT_EQ(context.options_mask, SEL_OPT_HILITED_OK) << "no-highlight is dropped";
  EXPECT_TRUE(SEL__filter_type_bit(&context.filter, 3)) << "every standard type";
  EXPECT_FALSE(SEL_is_maxFilter_used(&context));

  SEL_filter_s faces{};
  SEL_clear_filter(&faces);
  SEL_enable_all_faces(&faces, true);
  SEL_init_select_class(&context, 1u << 24, &faces, nullptr);
  EXPECT_TRUE(SEL_is_maxFilter_used(&context)) << "restriction 1 loads the filter as maximal";
  EXPECT_TRUE(SEL_is_filter_same_as_maximal(&context, &faces));
  SEL__free_context_lists(&context);
}

int g_method_told = -1;

TEST_F(SelClassSelectTest, TheClassDialogHearsOfEveryNewRectangleMethod) {
  SEL_set_rectangle_method(2);
  EXPECT_EQ(g_method_told, -1) << "no callback yet";
  SEL__set_class_select_method([](int method) { g_method_told = method; });
  SEL_set_rectangle_method(4);
  EXPECT_EQ(g_method_told, 4);
  EXPECT_EQ(idcom.method, 5) << "the shared record holds the method plus 1";
}

} // namespace
