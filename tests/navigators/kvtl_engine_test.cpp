// The tree-list engine as the system loads and drives it: the modules found
// by name, the schemas of the tree lists with their fixed ids, the base
// classes' defaults, and a tree's items telling their nodes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/session/ldr.h"
#include "datakeep/undo.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "basesvc/registry/reg.h"
#include "session_fixture.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

// This holds everything the node and handler callbacks report, in order; SetUp clears it.
std::vector<std::string> g_heard;

// A node class of the test's own, below KVTL_node, that says what it hears.
struct test_node_s {
  // cls is looked up or created in SetUp. make creates an object of it and records its text, which
  // text_of finds by a linear search, answering "?" for an unknown node.
  TL_class_id_t cls = 0;
  TL_object_t make(const char *text) const {
    const TL_object_t node = OM_create_object_of_class(cls);
    g_texts.emplace_back(node, text);
    return node;
  }
  // The vector is a static member so the captureless callbacks set in SetUp can reach it.
  static inline std::vector<std::pair<TL_object_t, std::string>> g_texts;
  static std::string text_of(TL_object_t node) {
    for (const auto &[n, t] : g_texts)
      if (n == node)
        return t;
    return "?";
  }
};

test_node_s g_nodes;

class KvtlEngineTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    g_heard.clear();
    test_node_s::g_texts.clear();
    Arborschema_initialize();
    TL_initialize();
    ASSERT_NE(KVTL_init_schema(), 0u);
    const OM_id_t schema = OM_ask_schema("KVTL");
    // The class may already exist from an earlier test in the same process, so it is created only
    // when the lookup finds none.
    g_nodes.cls = OM_special_lookup_class("KVTL_test_node");
    if (g_nodes.cls == 0)
      g_nodes.cls = OM_create_class(schema, "KVTL_test_node", "KVTL_node", 0);
    // The descriptor is taken from KVTL_node_c, and the callbacks below are set again on each
    // SetUp.
    auto *ops = static_cast<KVTL_node_ops_s *>(OM_init_class_descriptor(g_nodes.cls, KVTL_node_c, 0));
    ops->OnInsert = [](TL_object_t node, TL_tree_list_s *, TL_item_t) {
      g_heard.push_back("insert " + test_node_s::text_of(node));
    };
    ops->OnDelete = [](TL_object_t node, TL_tree_list_s *, TL_item_t) {
      g_heard.push_back("delete " + test_node_s::text_of(node));
    };
    // Only the node made for "lazy" claims children before having any; CreateChildren then
    // supplies one child, "made".
    ops->ItemHasChildren = [](TL_object_t node) { return test_node_s::text_of(node) == "lazy"; };
    ops->CreateChildren = [](TL_object_t, TL_tree_list_s *tree, TL_item_t item) {
      const TL_item_t made = tree->ops->insert_item(tree, item, TL_ITEM_LAST, g_nodes.make("made"));
      tree->ops->set_text(tree, made, 0, "made");
    };
  }

  // Each item gets a fresh test node holding the text, and the same text goes in column 0.
  TL_item_t add(TL_tree_list_s *tree, TL_item_t parent, TL_item_t position, const char *text) {
    const TL_item_t item = tree->ops->insert_item(tree, parent, position, g_nodes.make(text));
    tree->ops->set_text(tree, item, 0, text);
    return item;
  }
};

TEST_F(KvtlEngineTest, ModulesAreFoundByNameAndTheEngineListsItsTrees) {
  // The engine and schema modules load by their names; an entry name the module lacks gives null.
  EXPECT_NE(LDR_load_module(TL_ENGINE_MODULE, TL_ENGINE_ENTRY, TL_ENGINE_CODE), nullptr);
  EXPECT_NE(LDR_load_module(TL_SCHEMA_MODULE, TL_SCHEMA_ENTRY, TL_SCHEMA_CODE), nullptr);
  EXPECT_EQ(LDR_load_module("arborlist", "NO_SUCH_ENTRY", TL_ENGINE_CODE), nullptr);
  TL_tree_list_s *a = TL_create_tree();
  TL_tree_list_s *b = TL_create_tree();
  int count = 0;
  TL_tree_list_s **trees = nullptr;
  // TL_list_trees hands back an allocated array of the live trees in creation order, freed with
  // SM_free. A deleted tree is gone from the next list.
  TL_list_trees(&count, &trees);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(trees[0], a);
  EXPECT_EQ(trees[1], b);
  SM_free(trees);
  TL_delete_tree(a);
  TL_list_trees(&count, &trees);
  EXPECT_EQ(count, 1);
  SM_free(trees);
}

TEST_F(KvtlEngineTest, SchemasCarryTheirFixedIdsAndRegisterOnce) {
  const TL_class_id_t easytl = EASYTL_register_schema();
  ASSERT_NE(easytl, 0u);
  EXPECT_NE(OM_ask_schema("KVTL"), 0u) << "the easy tree list's schema registers KVTL first";
  // A second registration answers the same id and makes no class, leaving the count of two
  // asserted next.
  EXPECT_EQ(EASYTL_register_schema(), easytl);
  EXPECT_EQ(OM_ask_class_count(easytl), 2) << "a second registration makes nothing";
  struct {
    TL_class_id_t id;
    OM_id_t fixed;
  } cases[] = {
      {KVTL_node_c, 0x80000005u},
      {KVTL_tree_list_application_c, 0x80000000u},
      {EASYTL_app_c, 0x80000000u},
      {ATT_tree__KVTL9162, 0x80000008u},
      {ATT_use_as_listbox__EASYTL4424, 0x8000000Au},
      {ATT_checkmark_icons__EASYTL2440, 0x8000000Du},
  };
  // Each id must be set and must carry its fixed id.
  for (const auto &c : cases) {
    ASSERT_NE(c.id, 0u);
    EXPECT_EQ(OM_ask_fixed_id(c.id), c.fixed);
  }
  EXPECT_TRUE(OM_is_subclass(EASYTL_node_c, OM_special_lookup_class(TL_ITEM_CLASS)));
  EXPECT_NE(OM_ask_class_property(KVTL_tree_list_application_c) & 1u, 0u);
  EXPECT_NE(ATT_isa__EASYTL9747, 0u) << "the standard attributes are looked up";
  // The ids stay right for a component that finds the schema booted.
  const TL_class_id_t app = EASYTL_app_c;
  // After EASYTL_app_c is zeroed, EASYTL_init_ids recovers the same value from the schema already
  // booted.
  EASYTL_app_c = 0;
  EASYTL_init_ids();
  EXPECT_EQ(EASYTL_app_c, app);
  ASSERT_NE(KVTL_MULTIWAY_init_schema(), 0u);
  // The multiway schema's two attributes must resolve to different ids.
  EXPECT_NE(ATT_current___KVTL_MULTIWAY3078, ATT_current___KVTL_MULTIWAY4704);
}

TEST_F(KvtlEngineTest, AnAppsValuesAreKeptAndTakenBackByUndo) {
  ASSERT_NE(EASYTL_register_schema(), 0u);
  const TL_object_t app = OM_create_object_of_class(EASYTL_app_c);
  OM_set_string(app, ATT_long_name__EASYTL3402, "Part Navigator");
  const int widths[] = {150, 80};
  OM_set_ints(app, ATT_column_widths__EASYTL3874, 2, widths);
  OM_set_string_elem(app, ATT_checkmark_icons__EASYTL2440, 15, "checked");
  // Index 16 lies past what the checkmark icons keep: after the undo the length is still 16, so
  // this write was never stored.
  OM_set_string_elem(app, ATT_checkmark_icons__EASYTL2440, 16, "beyond");
  UNDO_mark_t mark = UNDO_NO_MARK;
  // The undo takes back only what changes after this mark: the long name, and the widths grown
  // from 2 to 4 by writing index 3.
  ASSERT_EQ(JA_SESSION_set_undo_mark(UNDO_KV_VISIBLE, "edit", &mark), 0);
  OM_set_string(app, ATT_long_name__EASYTL3402, "Changed");
  OM_set_int_elem(app, ATT_column_widths__EASYTL3874, 3, 7);
  EXPECT_EQ(OM_ask_array_length(app, ATT_column_widths__EASYTL3874), 4);
  ASSERT_EQ(UNDO_KV_undo_to_mark(mark), 0);
  EXPECT_STREQ(OM_ask_string(app, ATT_long_name__EASYTL3402), "Part Navigator");
  EXPECT_EQ(OM_ask_array_length(app, ATT_column_widths__EASYTL3874), 2);
  EXPECT_EQ(OM_ask_int_elem(app, ATT_column_widths__EASYTL3874, 1), 80);
  EXPECT_STREQ(OM_ask_string_elem(app, ATT_checkmark_icons__EASYTL2440, 15), "checked");
  EXPECT_EQ(OM_ask_array_length(app, ATT_checkmark_icons__EASYTL2440), 16);
  // Asking a string attribute as an integer answers 0.
  EXPECT_EQ(OM_ask_int(app, ATT_long_name__EASYTL3402), 0) << "a text is no integer";
}

TEST_F(KvtlEngineTest, BaseClassesAnswerDefaultsAndRefuseAbstractCalls) {
  const TL_object_t node = OM_create_object_of_class(KVTL_node_c);
  const auto *ops = static_cast<const KVTL_node_ops_s *>(OM_ask_object_table(node));
  ASSERT_NE(ops, nullptr);
  // The base node's defaults: no children, editing refused at both ends, and no state icon.
  EXPECT_FALSE(ops->ItemHasChildren(node));
  EXPECT_EQ(ops->OnBeginEditText(node, nullptr, TL_NULL_ITEM, 0).answer, TL_EDIT_NO);
  EXPECT_EQ(ops->OnEndEditText(node, nullptr, TL_NULL_ITEM, 0, "x").answer, TL_EDIT_REFUSED);
  EXPECT_EQ(ops->GetStateIcon(node, nullptr, TL_CHECK_ON), nullptr);

  const TL_object_t app = OM_create_object_of_class(KVTL_tree_list_application_c);
  const auto *app_ops = static_cast<const KVTL_app_ops_s *>(OM_ask_object_table(app));
  ASSERT_NE(app_ops, nullptr);
  EXPECT_FALSE(app_ops->engine.OnNotify(app, TL_NOTIFY_RESTARTED, 0));
  // ShortName is abstract on the base application class: the call throws ERROR_exception_s with
  // KVTL_ERROR_PROGRAMMING and logs the attempt.
  try {
    app_ops->ShortName(app);
    ADD_FAILURE() << "an abstract operation returned";
  } catch (const ERROR_exception_s &error) {
    EXPECT_EQ(error.code(), KVTL_ERROR_PROGRAMMING);
  }
  EXPECT_TRUE(logged("Attempt to invoke abstract method ShortName on KVTL_tree_list_application &"));
  // OnPaste is obsolete: calling it throws and logs.
  EXPECT_THROW(app_ops->engine.OnPaste(app, nullptr), ERROR_exception_s);
  EXPECT_TRUE(logged("Obsolete method 'OnPaste' called"));
}

TEST_F(KvtlEngineTest, ItemsTellTheirNodesAndShowAsATree) {
  TL_tree_list_s *tree = TL_create_tree();
  ASSERT_NE(tree, nullptr);
  tree->ops->add_column(tree, "Name", 150);
  tree->ops->add_column(tree, "Type", 80);
  // Axis comes first despite being added second, and Extrude is sorted ahead of Sketch. lazy shows
  // [+] because its node claims children.
  const TL_item_t body = add(tree, TL_ITEM_ROOT, TL_ITEM_LAST, "Body");
  add(tree, TL_ITEM_ROOT, TL_ITEM_FIRST, "Axis");
  const TL_item_t lazy = add(tree, TL_ITEM_ROOT, TL_ITEM_LAST, "lazy");
  add(tree, body, TL_ITEM_LAST, "Sketch");
  add(tree, body, TL_ITEM_SORT, "Extrude");
  tree->ops->set_text(tree, body, 1, "Solid");
  tree->ops->set_state(tree, body, TL_check_state_bits(TL_CHECK_ON), TL_STATE_CHECK_MASK);
  tree->ops->expand(tree, body, TL_EXPAND);
  tree->ops->select(tree, body, false);
  // Each line shows [+] or [-] for children, [x] for a checked state, two spaces per depth and
  // <selected>, with cells joined by " | ".
  EXPECT_EQ(HL_arbor_lines(tree), (std::vector<std::string>{
                                      "Name | Type",
                                      "Axis",
                                      "[-] [x] Body | Solid <selected>",
                                      "  Extrude",
                                      "  Sketch",
                                      "[+] lazy",
                                  }));
  tree->ops->expand(tree, lazy, TL_EXPAND);
  EXPECT_EQ(HL_arbor_lines(tree).back(), "  made") << "expanding asks the node for its children";
  g_heard.clear();
  // Deleting Body reports both children, then Body itself, through OnDelete. Afterwards Axis is
  // the first root and lazy follows it.
  tree->ops->delete_item(tree, body);
  EXPECT_EQ(g_heard, (std::vector<std::string>{"delete Sketch", "delete Extrude", "delete Body"}));
  EXPECT_EQ(tree->ops->next_sibling(tree, tree->ops->first_root(tree)), lazy);
}

// The user's hands on a navigator window's tree: each act reaches the node
// and the tree's macro handler, and what a person sees follows.
TEST_F(KvtlEngineTest, UsersActsReachTheNodesAndTheMacroHandler) {
  const OM_id_t schema = OM_ask_schema("KVTL");
  OM_id_t handler_class = OM_special_lookup_class("KVTL_test_handler");
  // The handler class, like the node class, is created once per process.
  if (handler_class == 0)
    handler_class = OM_create_class(schema, "KVTL_test_handler", "KVTL_macro_handler", 0);
  auto *handler_ops =
      static_cast<TL_macro_handler_ops_s *>(OM_init_class_descriptor(handler_class, KVTL_macro_handler_c, 0));
  // RecordEvent logs the event type, the column and the data as text, or "-" when the data is
  // null.
  handler_ops->RecordEvent = [](TL_object_t, int type, TL_tree_list_s *, TL_item_t, int column, const void *data) {
    const char *text = static_cast<const char *>(data);
    g_heard.push_back("record " + std::to_string(type) + " " + std::to_string(column) + " " + (text ? text : "-"));
  };
  auto *ops = static_cast<KVTL_node_ops_s *>(OM_ask_descriptor_table(g_nodes.cls));
  ops->OnStateChange = [](TL_object_t node, TL_tree_list_s *, TL_item_t, int state) {
    g_heard.push_back("state " + test_node_s::text_of(node) + " " + std::to_string(state));
  };
  ops->OnBeginEditText = [](TL_object_t, TL_tree_list_s *, TL_item_t, int) {
    return TL_edit_answer_s{TL_EDIT_YES, nullptr};
  };
  // An empty text is refused, so the edit with nothing after = fails and records nothing.
  ops->OnEndEditText = [](TL_object_t, TL_tree_list_s *, TL_item_t, int, const char *text) {
    return TL_edit_answer_s{std::string(text).empty() ? TL_EDIT_REFUSED : TL_EDIT_YES, nullptr};
  };
  // The menu is static so the captureless GetContextMenu can return it. Delete is insensitive and
  // cannot be chosen, and the END entry closes the list.
  static TL_menu_entry_s menu[] = {{TL_MENU_ENTRY_BUTTON, 0, 7, const_cast<char *>("Hide"), nullptr},
                                   {TL_MENU_ENTRY_BUTTON, TL_MENU_ENTRY_INSENSITIVE, 8, const_cast<char *>("Delete"), nullptr},
                                   {TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr}};
  ops->GetContextMenu = [](TL_object_t, TL_tree_list_s *, TL_item_t) { return menu; };
  ops->OnMenuCommand = [](TL_object_t node, TL_tree_list_s *, TL_item_t, int command, int) {
    g_heard.push_back("command " + test_node_s::text_of(node) + " " + std::to_string(command));
  };

  KVTL_tree_list_manager_s *window = KVTL_create_tree_manager(0);
  ASSERT_NE(window, nullptr);
  window->ops->SetWindowTitle(window, "Parts");
  TL_tree_list_s *tree = window->ops->GetTree(window);
  tree->ops->set_macro_handler(tree, OM_create_object_of_class(handler_class));
  tree->ops->add_column(tree, "Name", 150);
  tree->ops->add_column(tree, "Layer", 40);
  const TL_item_t body = add(tree, TL_ITEM_ROOT, TL_ITEM_LAST, "Body");
  const TL_item_t block = add(tree, body, TL_ITEM_LAST, "Block");
  tree->ops->set_text(tree, block, 1, "1");
  const TL_item_t pin = add(tree, body, TL_ITEM_LAST, "Pin");
  tree->ops->set_text(tree, pin, 1, "3");
  tree->ops->set_state(tree, pin, TL_check_state_bits(TL_CHECK_OFF), TL_STATE_CHECK_MASK);
  g_heard.clear();
  std::string why;
  // "(1 2)" names Pin by 1-based positions: root 1, then its second child. Repeating an act that
  // changes nothing fails, and so do an insensitive entry, a refused edit, an unknown item and a
  // missing position.
  struct {
    const char *verb, *arguments;
    bool done;
  } acts[] = {
      {"expand", "Body", true},          {"expand", "Body", false},
      {"check", "(1 2)", true},          {"check", "Body > Pin", false},
      {"select", "Body > Block", true},  {"select-add", "(1 2)", true},
      {"menu", "Body > Pin : Hide", true}, {"menu", "Body > Pin : Delete", false},
      {"edit", "Body > Pin #1 = 4", true}, {"edit", "Body > Pin = ", false},
      {"sort", "Layer", true},           {"select", "Body > Nut", false},
      {"check", "(1 9)", false},
  };
  for (const auto &a : acts)
    EXPECT_EQ(HL_arbor_act(tree, a.verb, a.arguments, &why), a.done) << a.verb << " " << a.arguments << ": " << why;
  // Each successful act adds its record line, in act order. Check and menu also reach the node, as
  // state Pin 1 and command Pin 7, and the failed acts add nothing.
  EXPECT_EQ(g_heard, (std::vector<std::string>{
                         "record 1 -1 1",
                         "record 6 -1 -", "state Pin 1",
                         "record 0 0 0", "record 0 0 1",
                         "record 2 0 7", "command Pin 7",
                         "record 4 1 4",
                         "record 5 1 -",
                     }));
  // Sorting by Layer keeps Block (1) ahead of Pin (4). Both are selected, Pin is checked, and
  // Pin's Layer reads 4 after the edit.
  EXPECT_EQ(HL_arbor_lines(tree), (std::vector<std::string>{
                                      "Name | Layer",
                                      "[-] Body",
                                      "  Block | 1 <selected>",
                                      "  [x] Pin | 4 <selected>",
                                  }));
}

// What the undo of dialog trees relies on: a handler with a record runs
// once when its change is taken back, and the two logging functions run
// around every roll-back.
TEST_F(KvtlEngineTest, UndoRunsRecordHandlersAndTheLoggingFunctions) {
  // This is static so the captureless lambdas passed as function pointers can use it.
  static std::vector<std::string> heard;
  heard.clear();
  UNDO_mark_t invisible = UNDO_NO_MARK;
  // The mark comes before the handler is set, so undoing to it reaches the handler's record.
  ASSERT_EQ(UNDO_KV_set_mark(UNDO_KV_INVISIBLE, "program", &invisible), 0);
  // The record is an SM_alloc block holding 42, which the handler prints.
  auto *record = static_cast<int *>(SM_alloc(sizeof(int)));
  *record = 42;
  UNDO_set_handler([](void *r) { heard.push_back("handler " + std::to_string(*static_cast<int *>(r))); }, record);
  UNDO_KV_init_log_fns([] { heard.push_back("before"); },
                       [](UNDO_mark_t mark) { heard.push_back("after " + std::to_string(UNDO_KV_ask_mark_visibility(mark))); });
  ASSERT_EQ(UNDO_KV_undo_to_mark(invisible), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"handler 42"})) << "the logging waits for UNDO_KV_log_on";
  UNDO_KV_log_on();
  // The second roll-back adds only the logging pair, since the handler already ran. after receives
  // the mark's visibility, 0 for this invisible mark.
  ASSERT_EQ(UNDO_KV_undo_to_mark(invisible), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"handler 42", "before", "after 0"})) << "each handler runs once";
}

TEST_F(KvtlEngineTest, ColumnWidthsAreReadAndWrittenAsBlankSeparatedNumbers) {
  const char *key = KVTL_COLUMNS_KEY;
  // Widths are integers separated by any number of blanks. A comma spoils the whole text and gives
  // none, and an entry too large to read becomes 0, so the 20-digit value gives {0, 7}.
  struct {
    const char *stored;
    std::vector<int> widths;
  } cases[] = {
      {"120  80 ", {120, 80}},
      {" 150 80 200", {150, 80, 200}},
      {"120,80", {}},
      {"", {}},
      {"   ", {}},
      {"99999999999999999999 7", {0, 7}},
  };
  for (const auto &c : cases) {
    REG_store_string(key, "parts", c.stored);
    int count = -1;
    int *widths = nullptr;
    KVTL_ask_registry_column_widths(key, "parts", &count, &widths);
    EXPECT_EQ(std::vector<int>(widths, widths + count), c.widths) << '"' << c.stored << '"';
    SM_free(widths);
  }
  int count = -1;
  int *widths = nullptr;
  // A key never stored gives count 0 and a log line naming the default ''.
  KVTL_ask_registry_column_widths(key, "never stored", &count, &widths);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(logged("Cannot find registry entry for column identifier never stored, using default string ''"));

  TL_tree_list_s *tree = TL_create_tree();
  tree->ops->add_column(tree, "Name", 150);
  tree->ops->add_column(tree, "Type", 80);
  tree->ops->add_column(tree, "Layer", 12000);
  // Column 1 is set to -3 and column 2 was added at 12000; both are written as 0, so the stored
  // text is "150 0 0".
  TL_column_info_s negative{TL_COLUMN_WIDTH, nullptr, -3, false, false};
  tree->ops->set_column_info(tree, 1, &negative);
  KVTL_write_registry_column_widths(tree, key, "parts");
  char *text = nullptr;
  REG_ask_string(key, "parts", "", &text);
  EXPECT_STREQ(text, "150 0 0");
  SM_free(text);
}

TEST_F(KvtlEngineTest, TreesFilledAfterPreventRedrawAreDrawnOnceWhenTheLoopRuns) {
  TL_tree_list_s *a = TL_create_tree();
  TL_tree_list_s *b = TL_create_tree();
  KVTL_prevent_redraw(a);
  KVTL_prevent_redraw(b);
  // Preventing redraw on two trees arms a single timeout, and neither tree draws until it runs.
  EXPECT_EQ(HL_armed_timeouts(), 1u) << "one pending redraw";
  EXPECT_FALSE(a->ops->is_drawing(a));
  // With one wait queued, HL_run_pending fires the timeout, which draws each tree once and leaves
  // nothing armed.
  HL_queue_wait(1);
  HL_run_pending();
  EXPECT_TRUE(a->ops->is_drawing(a));
  EXPECT_EQ(HL_arbor_draws(a), 1);
  EXPECT_EQ(HL_arbor_draws(b), 1);
  EXPECT_EQ(HL_armed_timeouts(), 0u);
}

TEST_F(KvtlEngineTest, SeparatorsThatSeparateNothingAreHidden) {
  auto entry = [](int type) { return TL_menu_entry_s{type, 0, 0, nullptr, nullptr}; };
  const int S = TL_MENU_ENTRY_SEPARATOR, C = TL_MENU_ENTRY_BUTTON;
  // The entries run S C S S C S. The leading separator, one of the doubled pair and the trailing
  // one are hidden, leaving C S C.
  std::vector<TL_menu_entry_s> menu{entry(S), entry(C), entry(S), entry(S), entry(C), entry(S),
                                    entry(TL_MENU_ENTRY_END)};
  // Hidden entries keep their places and get TL_MENU_ENTRY_HIDDEN; the count below skips them and
  // the END entry.
  KVTL_remove_trailing_separators(menu.data());
  std::vector<int> shown;
  for (const TL_menu_entry_s &e : menu)
    if (e.type != TL_MENU_ENTRY_END && (e.flags & TL_MENU_ENTRY_HIDDEN) == 0)
      shown.push_back(e.type);
  EXPECT_EQ(shown, (std::vector<int>{C, S, C}));
}

TEST_F(KvtlEngineTest, MenuTitlesAreTranslatedOnceIncludingSubMenus) {
  // The labels are writable char arrays because the entries hold char *.
  char open[] = "Open", more[] = "More", inner[] = "Inner";
  TL_menu_entry_s sub[] = {{TL_MENU_ENTRY_BUTTON, 0, 2, inner, nullptr}, {TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr}};
  TL_menu_entry_s menu[] = {{TL_MENU_ENTRY_CASCADE, 0, 0, more, sub},
                            {TL_MENU_ENTRY_BUTTON, 0, 1, open, nullptr},
                            {TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr}};
  // A sub-menu that leads back into the menu ends the walk there.
  TL_menu_entry_s looping[] = {{TL_MENU_ENTRY_CASCADE, 0, 0, more, nullptr}, {TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr}};
  looping[0].sub_menu = looping;
  KVTL_load_and_translate_menu(menu);
  KVTL_load_and_translate_menu(looping);
  // After one pass every entry carries TL_MENU_ENTRY_TRANSLATED, the sub-menu's entry and the
  // looping one included.
  for (const TL_menu_entry_s *e : {&menu[0], &menu[1], &sub[0], &looping[0]})
    EXPECT_NE(e->flags & TL_MENU_ENTRY_TRANSLATED, 0u) << e->label;
}

} // namespace
