// The wizard navigator as a wizard starts it and a user works it: the tree
// its record describes, check boxes that blank, selection both ways,
// context menus, rename by edit, and the navigator going with its root
// item or its tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/ldr.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "headless/headless_graphics.h"
#include "kvui/base/session_state.h"
#include "modeldoc/model/model.h"
#include "session_fixture.h"
#include <kvui/dlg.h>
#include <kvui/evt.h>
#include <kvui/git.h>
#include <kvui/kvtl.h>
#include <kvui/sel.h>
#include <kvui/sel_pscm.h>
#include <kvui/wiznav.h>

namespace {

// Each test gets a session holding MODEL, a graphics window, the persistent selection with the two
// wizard types enabled on top of the standard ones and installed as the global filter, and the
// tree engine initialised; every record start makes is freed in TearDown.
class WiznavTest : public SessionTest {
protected:
  // Each object line gives a tag, a type, a name and, for all but the last, a box in view 1; the
  // constants below repeat the tags of the four objects the wizard shows.
  static constexpr const char *MODEL = R"(part 1
view 1 0 0 1000 800 work
object 10 type=70 name=bracket box=1:100,100,600,400
object 20 type=237 name=Pressure box=1:200,80,240,100
object 21 type=237 name=Bolt_force box=1:400,80,440,100
object 30 type=238 name=Fixed_base box=1:100,400,140,420
object 40 type=15 name=fixings
)";
  static constexpr std::uint32_t PRESSURE = 20, BOLT_FORCE = 21, FIXED_BASE = 30, FIXINGS = 40;

  // Static because the callbacks are plain functions with no fixture to reach; SetUp clears it, so
  // each test hears only its own calls, in order.
  static inline std::vector<std::string> heard_;

  void SetUp() override {
    SessionTest::SetUp();
    heard_.clear();
    std::string error;
    // A model that fails to load stops SetUp here, with the loader's error text printed.
    ASSERT_EQ(MODEL_load_text(MODEL, &error), 0) << error;
    SEL_stack_init_module();
    SEL_init_module();
    GIT_init_module();
    ASSERT_TRUE(HL_open_graphics_window(0));
    KVUI_selection_s *persistent = SEL_ask_persistent_context();
    SEL_setup_mode(persistent, 0);
    SEL_enable_all_std_types(&persistent->filter);
    // The two wizard types are enabled explicitly; the host test expects a click that selects a
    // wizard item to appear in the persistent selection.
    const int types[] = {WIZNAV_LOAD_TYPE, WIZNAV_BOUNDARY_CONDITION_TYPE};
    SEL_enable_rm_types(&persistent->filter, 2, types);
    SEL_install_global_filter_proc(persistent);
    Arborschema_initialize();
    TL_initialize();
  }
  void TearDown() override {
    // start allocates each record with new, so both its contents and the record itself are freed
    // here; the model and session are then reset so no test sees another's objects.
    for (WIZ_wiznav_data_s *data : records_) {
      WIZNAV_free_wiznav_data(data);
      delete data;
    }
    records_.clear();
    kvui::reset_session();
    MODEL__reset_for_tests();
    SessionTest::TearDown();
  }

  // Callback of every entry but index 2, Edit and Information alike, so a heard "edit" names the
  // object and the int value passed: OnMenuCommand with value 5 on Bolt_force gives "edit 21 5",
  // and a double-click on Fixed_base gives "edit 30 0".
  static void edit(std::uintptr_t object, int value) {
    heard_.push_back("edit " + std::to_string(object) + " " + std::to_string(value));
  }
  static void report(std::uintptr_t object, int) { heard_.push_back("report " + std::to_string(object)); }
  // Replaces the root's Edit callback, so a root command is told apart from a child's edit in
  // heard_; start points dialog_data at dialog_, so the test expects "root with dialog".
  static void root_command(std::uintptr_t dialog, int) {
    heard_.push_back(std::string("root ") + (dialog != 0 ? "with dialog" : "without dialog"));
  }
  // close_cb: startup is expected to report 1, deleting the root item 0.
  static void closed(void *, int created) { heard_.push_back("close " + std::to_string(created)); }

  // Entries are allocated with SM_alloc; titles cycle by i % 3 and each command is the entry's
  // index, so three entries give Edit:0, Information:1, Report:2. The two trailing flags are set
  // only for Report and Edit: the menu test expects Report insensitive and Edit run by a
  // double-click.
  static WIZ_menu_entry_def_s *entries(int count) {
    auto *made = static_cast<WIZ_menu_entry_def_s *>(SM_alloc(sizeof(WIZ_menu_entry_def_s) * static_cast<std::size_t>(count)));
    const char *titles[] = {"Edit", "Information", "Report"};
    for (int i = 0; i < count; ++i)
      made[i] = {TL_MENU_ENTRY_BUTTON, 0, i, SM_string_copy(titles[i % 3]), nullptr, {},
                 nullptr, i == 2 ? report : edit, i == 2, i == 0};
    return made;
  }

  // A wizard of the three wizard objects and the group, on a new tree:
  // every child but the group has the three-entry menu and "Rename".
  WIZ_wiznav_data_s *start(bool with_client = true) {
    // The record goes into records_ at once, so TearDown frees it even when a later assertion in
    // the test fails.
    auto *data = new WIZ_wiznav_data_s{};
    records_.push_back(data);
    WIZNAV_init_wiznav_data(data);
    // Each record gets its own new tree, so a second navigator never shares lines with the first.
    data->tree = TL_create_tree();
    data->dialog_data = &dialog_;
    data->root_name = "Bracket";
    data->root_object_tag = 1;
    data->n_root_menu_entries = 1;
    // The root gets one Edit entry; its callback is swapped on the next line.
    data->root_menu_entries = entries(1);
    data->root_menu_entries[0].callback = root_command;
    const std::uint32_t objects[] = {PRESSURE, BOLT_FORCE, FIXED_BASE, FIXINGS};
    data->n_children = 4;
    data->children = static_cast<WIZ_wiznav_child_node_data_s *>(SM_alloc(sizeof(WIZ_wiznav_child_node_data_s) * 4));
    // The order here fixes the child items' order: item 0 Pressure, 1 Bolt_force, 2 Fixed_base, 3
    // fixings. Names come from the model and are copied, with name_owned set; the three wizard
    // objects get the three entries and Rename, while fixings gets only the arrow, which leaves it
    // with no menu at all.
    for (int i = 0; i < 4; ++i) {
      WIZ_wiznav_child_node_data_s &child = data->children[i];
      WIZNAV_init_wiznav_child_data(&child);
      child.object_tag = objects[i];
      child.name = SM_string_copy(ES_read_entity_name(objects[i]));
      child.name_owned = true;
      if (objects[i] != FIXINGS) {
        child.n_menu_entries = 3;
        child.menu_entries = entries(3);
        child.rename = true;
      } else {
        child.arrow = true;
      }
    }
    // A zeroed registration is allocated only when with_client is true.
    if (with_client) {
      data->registration = static_cast<PSCM_registration_s *>(SM_alloc(sizeof(PSCM_registration_s)));
      *data->registration = PSCM_registration_s{};
    }
    data->close_cb = closed;
    // Startup builds the tree from the record; the first test expects children[].item and
    // application filled and "close 1" heard by the time it returns.
    WIZNAV_startup(data);
    return data;
  }

  // Runs `fn` as the session's top-level loop runs a user's act, the
  // persistent selection current.
  static void in_session(const std::function<void()> &fn) {
    // The queued call runs fn and then sets the loop's return value, so EVT_loop_enter returns
    // after this one step instead of waiting for events; an ASSERT failing inside fn only leaves
    // fn, and the loop still ends.
    HL_queue_call(
        [fn] {
          fn();
          EVT_loop_set_return_value(1);
        },
        "wizard step");
    int response = 0;
    EVT_loop_attributes_s attributes;
    EVT_loop_init_attributes(&attributes);
    EVT_loop_enter(EVT_EVENT_TOP_LEVEL, nullptr, SEL_ask_persistent_context(), &response, &attributes);
  }

  // Arguments name items by path from the root, as "Bracket > Pressure"; the engine's reason for a
  // refusal is dropped, and only whether it accepted the verb is returned.
  static bool act(TL_tree_list_s *tree, const char *verb, const std::string &arguments) {
    std::string why;
    return HL_arbor_act(tree, verb, arguments, &why);
  }
  // Counts from zero among the first root's children; n past the last child yields TL_NULL_ITEM,
  // since the walk stops at the null item.
  static TL_item_t item(TL_tree_list_s *tree, int n) {
    TL_item_t c = tree->ops->first_child(tree, tree->ops->first_root(tree));
    for (int i = 0; i < n && c != TL_NULL_ITEM; ++i)
      c = tree->ops->next_sibling(tree, c);
    return c;
  }
  // The menu a user opens on the item: its shown entries' titles, with
  // "(off)" for an insensitive one and "(all)" for the engine's flag 4.
  static std::vector<std::string> menu_of(TL_tree_list_s *tree, TL_item_t at) {
    // The node's operation table comes from the object manager; GetContextMenu returns an array
    // closed by a TL_MENU_ENTRY_END entry, or null when the node has no menu.
    const TL_object_t node = tree->ops->get_node(tree, at);
    const auto *ops = static_cast<const TL_node_ops_s *>(OM_ask_object_table(node));
    std::vector<std::string> shown;
    const TL_menu_entry_s *menu = ops->GetContextMenu(node, tree, at);
    if (menu == nullptr)
      return {"none"};
    // Hidden entries are skipped; each shown one becomes label:command, for example
    // "Report:2(off)" for Report with command 2 and the insensitive flag.
    for (const TL_menu_entry_s *e = menu; e->type != TL_MENU_ENTRY_END; ++e)
      if ((e->flags & TL_MENU_ENTRY_HIDDEN) == 0)
        shown.push_back(std::string(e->label) + ":" + std::to_string(e->command) +
                        ((e->flags & TL_MENU_ENTRY_INSENSITIVE) != 0 ? "(off)" : "") +
                        ((e->flags & 0x4) != 0 ? "(all)" : ""));
    return shown;
  }

  // Fixture-owned dialog data whose address start stores in every record.
  DLG_cb_data_s dialog_{DLG_DIALOG_DATA, 1, nullptr};
  std::vector<WIZ_wiznav_data_s *> records_;
};

TEST_F(WiznavTest, TheRecordBecomesATreeAndASecondNavigatorInitialisesNothingAgain) {
  WIZ_wiznav_data_s *first = start();
  const int loads = LDR__loads_for_tests();
  const int schemas = OM_ask_class_count(OM_ask_schema("WIZNAV"));
  // Index 0 is the header "Name", 1 the expanded root, 2 to 4 the checked wizard objects, 5
  // fixings with no check box; the later tests index HL_arbor_lines the same way.
  EXPECT_EQ(HL_arbor_lines(first->tree),
            (std::vector<std::string>{"Name", "[-] Bracket", "  [x] Pressure", "  [x] Bolt_force",
                                      "  [x] Fixed_base", "  [15] fixings"}));
  // Only startup's close call is heard; nothing in building the tree runs a menu callback.
  EXPECT_EQ(heard_, (std::vector<std::string>{"close 1"}));
  EXPECT_EQ(first->children[1].item, item(first->tree, 1));
  EXPECT_EQ(WIZNAV_ask_current_app(), first->application);
  // Root and child nodes keep their objects under the schema's one
  // "object_tag" id.
  const TL_object_t root = first->tree->ops->get_node(first->tree, first->tree->ops->first_root(first->tree));
  const TL_object_t child = first->tree->ops->get_node(first->tree, item(first->tree, 1));
  EXPECT_TRUE(OM_check_ptr_class(root, WIZNAV_root_node_c));
  EXPECT_TRUE(OM_check_ptr_class(child, WIZNAV_child_node_c));
  EXPECT_EQ(OM_ask_tag(root, ATT_object_tag__WIZNAV9178), first->root_object_tag);
  EXPECT_EQ(OM_ask_tag(child, ATT_object_tag__WIZNAV9178), first->children[1].object_tag);

  // A second start on a fresh tree must leave the load count and the schema's class count
  // unchanged and become the current application.
  WIZ_wiznav_data_s *second = start();
  EXPECT_EQ(LDR__loads_for_tests(), loads) << "the engine and the schema module are loaded once";
  EXPECT_EQ(OM_ask_class_count(OM_ask_schema("WIZNAV")), schemas);
  EXPECT_EQ(WIZNAV_ask_current_app(), second->application);
  EXPECT_EQ(HL_arbor_lines(second->tree).size(), 6u);
}

TEST_F(WiznavTest, CheckBoxesBlankAndShowTheirObjects) {
  WIZ_wiznav_data_s *data = start();
  // Unchecking blanks the item's object and checking unblanks it, each shown in the item's line.
  EXPECT_TRUE(act(data->tree, "uncheck", "Bracket > Pressure"));
  EXPECT_TRUE(ES_is_blanked(PRESSURE));
  EXPECT_EQ(HL_arbor_lines(data->tree)[2], "  [ ] Pressure");
  EXPECT_TRUE(act(data->tree, "check", "Bracket > Pressure"));
  EXPECT_FALSE(ES_is_blanked(PRESSURE));
  EXPECT_EQ(HL_arbor_lines(data->tree)[2], "  [x] Pressure");
  // The group is no displayable object: its arrow state changes nothing.
  const TL_item_t group = item(data->tree, 3);
  const TL_object_t node = data->tree->ops->get_node(data->tree, group);
  const auto *ops = static_cast<const TL_node_ops_s *>(OM_ask_object_table(node));
  // The group's state is changed through its node directly; fixings stays unblanked.
  ops->OnStateChange(node, data->tree, group, TL_CHECK_ON);
  EXPECT_FALSE(ES_is_blanked(FIXINGS));
  // The application shows a blank change made elsewhere.
  const auto *app = static_cast<const WIZNAV_app_ops_s *>(OM_ask_object_table(data->application));
  app->SetObjectBlanked(data->application, true, BOLT_FORCE);
  EXPECT_EQ(HL_arbor_lines(data->tree)[3], "  [ ] Bolt_force");
  // The icon name comes back allocated, hence the SM_free.
  char *name = ops->GetStateIconName(node, WIZNAV_ARROW_STATE);
  EXPECT_STREQ(name, "arrowright_sc");
  SM_free(name);
}

// (The persistent selection's side, which needs the whole session, is
// wiznav_host_test's.)
TEST_F(WiznavTest, SelectingItemsHighlightsTheirObjectsAndNeverMixesKinds) {
  WIZ_wiznav_data_s *data = start();
  // Selection runs inside the session loop, where the persistent selection is current.
  in_session([&] {
    ASSERT_TRUE(act(data->tree, "select", "Bracket > Fixed_base"));
    EXPECT_TRUE(ES_is_highlit(FIXED_BASE));
    // Displayable objects and others never mix in one selection.
    EXPECT_TRUE(act(data->tree, "select-add", "Bracket > fixings"));
    EXPECT_EQ(HL_arbor_lines(data->tree)[5], "  [15] fixings");
    EXPECT_EQ(HL_arbor_lines(data->tree)[4], "  [x] Fixed_base <selected>");
    // A plain select replaces the selection, which unhighlights Fixed_base and highlights
    // Bolt_force.
    ASSERT_TRUE(act(data->tree, "select", "Bracket > Bolt_force"));
    EXPECT_FALSE(ES_is_highlit(FIXED_BASE)) << "deselecting the item unhighlights its object";
    EXPECT_TRUE(ES_is_highlit(BOLT_FORCE));
  });
}

TEST_F(WiznavTest, ContextMenusFollowTheSelection) {
  WIZ_wiznav_data_s *data = start();
  in_session([&] {
    TL_tree_list_s *tree = data->tree;
    // Rename is appended after the record's three entries with command 3, the number of entries.
    EXPECT_EQ(menu_of(tree, item(tree, 0)),
              (std::vector<std::string>{"Edit:0", "Information:1", "Report:2(off)", "Rename:3"}));
    EXPECT_EQ(menu_of(tree, item(tree, 3)), (std::vector<std::string>{"none"}))
        << "no entries and no Rename: no menu";
    EXPECT_EQ(menu_of(tree, tree->ops->first_root(tree)), (std::vector<std::string>{"Edit:0"}));

    heard_.clear();
    const TL_item_t bolt = item(tree, 1);
    const TL_object_t node = tree->ops->get_node(tree, bolt);
    const auto *ops = static_cast<const TL_node_ops_s *>(OM_ask_object_table(node));
    // With value 5, only command 1, Information, reaches a callback; 7 and -1 lie outside the
    // entries and 3 is Rename, so the list heard gets only "edit 21 5".
    for (int command : {1, 7, -1, 3})
      ops->OnMenuCommand(node, tree, bolt, command, 5);
    EXPECT_TRUE(act(tree, "menu", "Bracket : Edit"));
    // The selection is cleared first, so the double-click on Fixed_base runs with no other item
    // selected.
    tree->ops->select(tree, TL_NULL_ITEM, false);
    EXPECT_TRUE(act(tree, "choose", "Bracket > Fixed_base"));
    EXPECT_EQ(heard_, (std::vector<std::string>{"edit 21 5", "root with dialog", "edit 30 0"}))
        << "commands outside the entries and Rename call nothing; a double-click runs the default entry";
  });
}

TEST_F(WiznavTest, EditingAnItemRenamesItsObject) {
  WIZ_wiznav_data_s *data = start();
  in_session([&] {
    TL_tree_list_s *tree = data->tree;
    // Blanks around the new name are trimmed: "   Surface pressure  " becomes "Surface pressure"
    // in both the model and the line.
    EXPECT_TRUE(act(tree, "edit", "Bracket > Pressure =   Surface pressure  "));
    EXPECT_STREQ(ES_read_entity_name(PRESSURE), "Surface pressure");
    EXPECT_EQ(HL_arbor_lines(tree)[2], "  [x] Surface pressure");
    struct {
      const char *arguments;
      const char *why;
    } refused[] = {{"Bracket > Bolt_force =    ", "a text of blanks"},
                   {"Bracket > Bolt_force #1 = Force", "another column"}};
    // Each refusal must leave Bolt_force's name as it was.
    for (const auto &r : refused) {
      EXPECT_FALSE(act(tree, "edit", r.arguments)) << r.why;
    }
    EXPECT_STREQ(ES_read_entity_name(BOLT_FORCE), "Bolt_force");
    // The renamed item is found by its new name.
    ASSERT_TRUE(act(tree, "select", "Bracket > Surface pressure"));
    ASSERT_TRUE(act(tree, "select-add", "Bracket > Fixed_base"));
    EXPECT_FALSE(act(tree, "edit", "Bracket > Fixed_base = Base")) << "a sibling is selected";
  });
}

TEST_F(WiznavTest, TheNavigatorGoesWithItsRootItemOrItsTree) {
  WIZ_wiznav_data_s *data = start();
  const TL_object_t app = data->application;
  const auto *ops = static_cast<const WIZNAV_app_ops_s *>(OM_ask_object_table(app));
  // Deleting one object's item drops one line, 6 to 5.
  ops->DeleteObjectItem(app, BOLT_FORCE);
  EXPECT_EQ(HL_arbor_lines(data->tree).size(), 5u);
  // Deleting the root item destroys the application, clears the current one, reports close with 0,
  // and leaves only the header line.
  ops->DeleteRootItem(app);
  EXPECT_FALSE(OM_is_live_object(app));
  EXPECT_EQ(WIZNAV_ask_current_app(), 0u);
  EXPECT_EQ(heard_, (std::vector<std::string>{"close 1", "close 0"}));
  EXPECT_EQ(HL_arbor_lines(data->tree), (std::vector<std::string>{"Name"}));
  PSCM_tag_selected(PRESSURE); // no navigator hears it any more

  WIZ_wiznav_data_s *again = start();
  const TL_object_t second = again->application;
  // Deleting the tree outright is expected to take the application with it, as deleting the root
  // item does.
  TL_delete_tree(again->tree);
  EXPECT_FALSE(OM_is_live_object(second)) << "its tree gone, the application goes";
  // The selection is changed once more with both applications gone.
  PSCM_tag_selected(BOLT_FORCE);
  PSCM_notify_user_event(PSCM_CLEAR, -1);
}

} // namespace
