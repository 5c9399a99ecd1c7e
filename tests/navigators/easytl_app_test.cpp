// The easy tree list as a caller fills it and a user works it: made on a
// tree with or without options, nodes named by the caller's tags, every
// user action heard as an event, menus from blocks or the standard
// background menu, column widths from the registry, cell edits, and the
// list leaving when its tree goes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basesvc/memory/om.h"
#include "basesvc/memory/sm.h"
#include "basesvc/registry/reg.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "session_fixture.h"
#include <kvui/easytl.h>
#include <kvui/kvui_reg.h>
#include <kvui/tooltl.h>

namespace easytl_app_test {

// What the caller's callbacks heard: (tag, code) of events, and lines.
struct heard_s {
  // Kept in arrival order, so a test can check both which nodes were reported and in what
  // sequence.
  std::vector<std::pair<int, int>> events;
  std::vector<std::string> lines;
};
// A global because the callbacks are captureless function pointers with nothing else to reach.
// SetUp resets it so no test sees another's events.
heard_s g_heard;

// Records every event as (tag, code); the list object and the user data are ignored.
void on_event(TL_object_t, int tag, int code, void *) { g_heard.events.emplace_back(tag, code); }

class EasyTreeListTest : public SessionTest {
protected:
  // Order matters here: the session first, then the schema and tree-list initialisation, and only
  // then the ops table and a fresh tree. An ASSERT failure in SetUp stops the test before its body
  // runs.
  void SetUp() override {
    SessionTest::SetUp();
    g_heard = heard_s{};
    Arborschema_initialize();
    TL_initialize();
    ops_ = EASYTL_ask_app_ops();
    ASSERT_NE(ops_, nullptr);
    tree_ = TL_create_tree();
    ASSERT_NE(tree_, nullptr);
  }

  // A list with the event callback, and more options as `adjust` sets them.
  template <typename Adjust = void (*)(EASYTL_options_s &)>
  TL_object_t make(const char *name, bool listbox = false, const EASYTL_menu_block_s *block = nullptr,
                   Adjust adjust = [](EASYTL_options_s &) {}) {
    // The options start zeroed and the event flag is set before `adjust` runs. An adjuster must OR
    // in further flags, as the tests do with |=, or the list stops reporting to on_event.
    EASYTL_options_s options{};
    options.flags[0] = EASYTL_OPTION_EVENT;
    options.event = on_event;
    adjust(options);
    return ops_->Create(tree_, name, listbox, block, &options, nullptr);
  }

  // Parts > (Body > Pin, Block), Spare
  void fill(TL_object_t app) {
    // AddNode's second argument is the parent tag, with 0 meaning the root. Tags 1 to 5 therefore
    // give Parts(Body(Pin), Block) and Spare.
    ops_->AddColumnWithWidth(app, "Layer", 40);
    ops_->AddNode(app, 0, 1, "Parts", 0);
    ops_->AddNode(app, 1, 2, "Body", 0);
    ops_->AddNode(app, 2, 3, "Pin", 0);
    ops_->AddNode(app, 1, 4, "Block", 0);
    ops_->AddNode(app, 0, 5, "Spare", 0);
    // Puts "7" in column 1 of Pin (tag 3), which shows as "Pin | 7".
    ops_->SetCellText(app, 3, 1, "7");
  }

  // The engine's reason for a refusal is dropped; only the success flag comes back.
  bool act(const std::string &verb, const std::string &arguments) {
    std::string why;
    return HL_arbor_act(tree_, verb, arguments, &why);
  }

  // The lines are read as the headless engine draws them. Index 0 is the column header, so tags 1
  // to 5 land at indices 1 to 5 after fill.
  std::vector<std::string> shown() { return HL_arbor_lines(tree_); }

  const EASYTL_app_ops_s *ops_ = nullptr;
  TL_tree_list_s *tree_ = nullptr;
};

TEST_F(EasyTreeListTest, ATreeMadeWithoutOptionsHasOneColumnOfItsNameAndRecordsAsEasytl) {
  const TL_object_t app = ops_->Create(tree_, "Parts", false, nullptr, nullptr, nullptr);
  ASSERT_NE(app, 0u);
  EXPECT_EQ(tree_->ops->get_application(tree_), app);
  EXPECT_EQ(tree_->ops->column_count(tree_), 1);
  // The mask asks only for the title and width; the remaining fields are placeholders.
  TL_column_info_s info{TL_COLUMN_TITLE | TL_COLUMN_WIDTH, nullptr, 0, false, false};
  ASSERT_TRUE(tree_->ops->get_column_info(tree_, 0, &info));
  EXPECT_STREQ(info.title, "Parts");
  EXPECT_EQ(info.width, 150);
  EXPECT_STREQ(ops_->base.Identifier(app), "EASYTL");
  EXPECT_STREQ(ops_->base.LongName(app), "Parts");
  EXPECT_NE(tree_->ops->get_macro_handler(tree_), 0u) << "connected to macro recording";
  EXPECT_FALSE(tree_->ops->is_drawing(tree_)) << "drawn once the loop runs";
  EXPECT_EQ(ops_->AskCallbacks(app)->default_width, 150);
  // lines_at_root is preset to false, so the expectation checks what get_attributes wrote rather
  // than the initial value.
  TL_tree_attributes_s attributes{TL_TREE_LINES_AT_ROOT, false, nullptr};
  tree_->ops->get_attributes(tree_, &attributes);
  EXPECT_TRUE(attributes.lines_at_root);
}

TEST_F(EasyTreeListTest, MissingNamesTreesAndRegistryIdentifiersAreReported) {
  EXPECT_EQ(ops_->Create(tree_, nullptr, false, nullptr, nullptr, nullptr), 0u);
  EXPECT_TRUE(logged("You did not supply a name for the tree"));
  EXPECT_EQ(ops_->Create(nullptr, "Parts", false, nullptr, nullptr, nullptr), 0u);
  EXPECT_TRUE(logged("You did not supply an existing TL_tree_list_p_t object"));
  // An empty identifier still yields a list. The error is logged and no identifier is kept, as the
  // next lines check.
  const TL_object_t app = make("Parts", false, nullptr, [](EASYTL_options_s &o) {
    o.flags[0] |= EASYTL_OPTION_REGISTRY;
    o.registry_identifier = "";
  });
  EXPECT_NE(app, 0u) << "made without a registry identifier";
  EXPECT_TRUE(logged("The registry identifier cannot be empty"));
  EXPECT_EQ(ops_->AskCallbacks(app)->registry_identifier, nullptr);
}

// Each user action reaches the caller as one event, with the node's tag.
TEST_F(EasyTreeListTest, EveryUserActionIsHeardAsItsEvent) {
  const TL_object_t app = make("Parts");
  fill(app);
  // Setting an unchecked state gives Spare its "[ ]" box. The "[-]" marks on Parts and Body are
  // expansion marks from the children added by fill.
  ops_->SetCheckState(app, 5, TL_CHECK_OFF);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Parts | Layer", "[-] Parts", "  [-] Body", "    Pin | 7",
                                               "  Block", "[ ] Spare"}))
      << "a parent expands when its first child comes";
  // Drops the events that filling and checking produced, so each case below counts only its own.
  g_heard.events.clear();
  struct case_s {
    const char *verb, *path;
    std::vector<std::pair<int, int>> events;
  } cases[] = {
      {"select", "Parts > Body", {{2, EASYTL_NODE_SELECTED}}},
      {"select", "Spare", {{2, EASYTL_NODE_DESELECTED}, {5, EASYTL_NODE_SELECTED}}},
      {"select-add", "Parts", {{1, EASYTL_NODE_SELECTED}}},
      {"hover", "Parts > Block", {{4, EASYTL_NODE_HIGHLIGHTED}}},
      {"hover", "Spare", {{4, EASYTL_NODE_UNHIGHLIGHTED}, {5, EASYTL_NODE_HIGHLIGHTED}}},
      {"choose", "Spare", {{5, EASYTL_NODE_DEFAULT_ACTION}}},
      {"check", "Spare", {{5, EASYTL_NODE_CHECKED}}},
      {"uncheck", "Spare", {{5, EASYTL_NODE_UNCHECKED}}},
  };
  // Each case depends on the one before. Selecting Spare first deselects Body (tag 2), and
  // hovering Spare unhighlights Block (tag 4). select-add adds Parts without dropping Spare, which
  // is why the selection below holds tags 1 and 5.
  for (const case_s &c : cases) {
    g_heard.events.clear();
    EXPECT_TRUE(act(c.verb, c.path)) << c.verb << " " << c.path;
    EXPECT_EQ(g_heard.events, c.events) << c.verb << " " << c.path;
  }
  // Keys the tree leaves to its application come as the engine's
  // notifications, heard with tag 0; 401 is answered.
  const struct {
    const char *key;
    int code, event;
    bool answer;
  } notes[] = {{"Escape", 304, 7, false}, {"Return", 305, 8, false}, {"Tab", 401, 9, true},
               {"Up", 402, 10, false},    {"Down", 403, 11, false}};
  // Each key arrives as one tag-0 event carrying the code from the table. OnNotify is then called
  // directly with the matching number; of the five, only 401 answers true.
  for (const auto &n : notes) {
    g_heard.events.clear();
    EXPECT_TRUE(act("key", n.key)) << n.key;
    EXPECT_EQ(g_heard.events, (std::vector<std::pair<int, int>>{{0, n.event}})) << n.key;
    // Cleared so the direct OnNotify call starts from an empty record; only its return value is
    // checked.
    g_heard.events.clear();
    EXPECT_EQ(ops_->base.engine.OnNotify(app, n.code, 0), n.answer) << n.code;
  }
  EXPECT_FALSE(act("key", "Home")) << "a key the tree does not pass on";
  EXPECT_TRUE(ops_->base.engine.OnNotify(app, TL_NOTIFY_HIDDEN, 0)) << "while it has a tree";
  int count = 0;
  int *tags = nullptr;
  // Both the count and the tag array are filled in. The array is SM-allocated and must be released
  // with SM_free.
  ops_->AskSelectedObjects(app, &count, &tags);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(tags[0], 1);
  EXPECT_EQ(tags[1], 5);
  SM_free(tags);
  // Tag 1's next sibling at the root is Spare (5), skipping its own children. Block (4) steps back
  // to Body (2), and Pin (3) has Body as its parent.
  EXPECT_EQ(ops_->NextObject(app, 1), 5);
  EXPECT_EQ(ops_->PreviousObject(app, 4), 2);
  EXPECT_EQ(ops_->ParentObject(app, 3), 2);
  EXPECT_EQ(ops_->ParentObject(app, 42), 0) << "a tag without a node";
}

TEST_F(EasyTreeListTest, ChecksOutsideTheSixteenStatesAreRefused) {
  const TL_object_t app = make("Parts");
  fill(app);
  // -1, 16 and 0x1000 all fall outside 0..15 and leave every state bit clear. Spare was never
  // checked in this test, so any accepted value would show up as nonzero.
  for (int state : {-1, 16, 0x1000}) {
    ops_->SetCheckState(app, 5, state);
    EXPECT_EQ(tree_->ops->get_state(tree_, ops_->ItemOfObject(app, 5), 0xFFFFFFFFu), 0u) << state;
  }
  // 15, the top of the range, is accepted and shown as "[15]".
  ops_->SetCheckState(app, 5, 15);
  EXPECT_EQ(shown().back(), "[15] Spare");
}

TEST_F(EasyTreeListTest, AListboxKeepsEveryNodeAtTheRootAndOffersOnlyTheExports) {
  // The final argument `true` makes this list a listbox.
  const TL_object_t app = make("Parts", true);
  ops_->AddNode(app, 0, 1, "One", 0);
  // Tag 2 asks for a child of tag 1. The attempt is logged, yet "Two" still appears at the root.
  ops_->AddNode(app, 1, 2, "Two", 0);
  EXPECT_TRUE(logged("You said you wanted to use this as a listbox but now you're attempting to add "
                     "children to things!"));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Parts", "One", "Two"}));
  TL_menu_entry_s *menu = ops_->base.engine.GetContextMenu(app, tree_);
  ASSERT_NE(menu, nullptr);
  std::vector<std::pair<int, std::string>> visible;
  // The entries run until the END marker. Hidden ones are skipped and a null label counts as "",
  // leaving only commands 100 and 104.
  for (TL_menu_entry_s *e = menu; e->type != TL_MENU_ENTRY_END; ++e)
    if ((e->flags & TL_MENU_ENTRY_HIDDEN) == 0)
      visible.emplace_back(e->command, e->label != nullptr ? e->label : "");
  EXPECT_EQ(visible, (std::vector<std::pair<int, std::string>>{{100, "Export to Browser"},
                                                               {104, "Export to Spreadsheet"}}));
}

// The menus a block describes, and where each command goes.
TEST_F(EasyTreeListTest, MenuBlocksGiveTheirEntriesAndCommandsOutsideThemGoToTheDefault) {
  // Static storage outlives the test body. The reassignment on the next line resets it so every
  // run starts from an empty block.
  static EASYTL_menu_block_s block{};
  block = EASYTL_menu_block_s{};
  block.count = 2;
  block.titles[0] = "Hide";
  block.titles[1] = "Show";
  // Only commands[0] gets a callback. "Show" at index 1 therefore falls through to
  // default_command, which receives command 1 and tag 5.
  block.commands[0] = [](TL_tree_list_s *, int tag, void *) { g_heard.lines.push_back("hide " + std::to_string(tag)); };
  block.default_command = [](TL_object_t, int command, int tag, void *) {
    g_heard.lines.push_back("default " + std::to_string(command) + " " + std::to_string(tag));
  };
  const TL_object_t app = make("Parts", false, &block);
  fill(app);
  EXPECT_TRUE(act("menu", "Spare : Hide"));
  EXPECT_TRUE(act("menu", "Spare : Show")) << "no callback: the default";
  // Every one of these is outside the block's two commands: -1, 2 (equal to count), 127, 128 and
  // 5000. Each reaches default_command with tag 0, in order.
  for (int command : {-1, 2, 127, 128, 5000})
    ops_->OnNodeMenuCommand(app, command, 0);
  EXPECT_EQ(g_heard.lines, (std::vector<std::string>{"hide 5", "default 1 5", "default -1 0", "default 2 0",
                                                     "default 127 0", "default 128 0", "default 5000 0"}));
  EXPECT_TRUE(ops_->IsSelected(app, 5)) << "a node's menu selects it";

  // The background: none, the standard menu, or the caller's.
  struct case_s {
    int count;
    bool builder;
    std::vector<std::string> titles;
  } cases[] = {
      {EASYTL_NO_MENU, false, {}},
      {0, false, {"Collapse All", "Expand All", "", "Export to Browser", "Export to Spreadsheet"}},
      {0, true, {"Built"}},
      {1, false, {"Hide"}},
  };
  static EASYTL_menu_block_s background{};
  // There are four background outcomes. EASYTL_NO_MENU gives no entries, with a null menu allowed
  // by the loop's null check. Count 0 gives the standard menu, whose "" is a separator. Count 0
  // with a builder gives the builder's menu, and count 1 gives the block's first title.
  for (const case_s &c : cases) {
    // Copying `block` carries its titles and callbacks along; only count and builder change per
    // case.
    background = block;
    background.count = c.count;
    const EASYTL_menu_builder_fn_t builder = [](TL_object_t, int count, const int *, void *) {
      // The builder allocates two entries with SM_alloc and puts `count` in the command field. The
      // test frees the result only in the builder case.
      auto *menu = static_cast<TL_menu_entry_s *>(SM_alloc(2 * sizeof(TL_menu_entry_s)));
      menu[0] = TL_menu_entry_s{TL_MENU_ENTRY_BUTTON, 0, count, const_cast<char *>("Built"), nullptr};
      menu[1] = TL_menu_entry_s{TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr};
      return menu;
    };
    background.builder = c.builder ? builder : nullptr;
    ops_->SetContextMenuFunctions(app, &background);
    TL_menu_entry_s *menu = ops_->base.engine.GetContextMenu(app, tree_);
    std::vector<std::string> titles;
    for (TL_menu_entry_s *e = menu; e != nullptr && e->type != TL_MENU_ENTRY_END; ++e)
      titles.emplace_back(e->label != nullptr ? e->label : "");
    EXPECT_EQ(titles, c.titles) << c.count << (c.builder ? " with a builder" : "");
    if (c.builder)
      SM_free(menu);
  }
  // More entries than a block holds: its 128.
  static EASYTL_menu_block_s wide{};
  wide.count = 500;
  for (auto &title : wide.titles)
    title = "Entry";
  ops_->SetContextMenuFunctions(app, &wide);
  int entries = 0;
  // The count of 500 is cut to EASYTL_MENU_ENTRIES. No null check is needed because the menu here
  // is non-empty.
  for (TL_menu_entry_s *e = ops_->base.engine.GetContextMenu(app, tree_); e->type != TL_MENU_ENTRY_END; ++e)
    ++entries;
  EXPECT_EQ(entries, EASYTL_MENU_ENTRIES);
}

TEST_F(EasyTreeListTest, TheStandardMenuExpandsCollapsesAndExportsTheTree) {
  // These are static so the captureless registry hooks can record into them. The address of
  // `sheet` serves as the only sheet handle.
  static std::vector<std::string> cells;
  cells.clear();
  KVUI_REG_data_s data{};
  static int sheet = 0;
  data.open_spreadsheet = [](const char *, int) -> KVUI_REG_sheet_t { return &sheet; };
  data.format_spreadsheet = [](KVUI_REG_sheet_t, int, int, int, std::int16_t) {};
  data.set_sheet_title = [](KVUI_REG_sheet_t, const char *title) { cells.push_back(std::string("title ") + title); };
  data.write_text_cell = [](KVUI_REG_sheet_t, int row, int column, const char *text) {
    cells.push_back(std::to_string(row) + "," + std::to_string(column) + " " + text);
  };
  data.write_number_cell = [](KVUI_REG_sheet_t, int row, int column, double value) {
    cells.push_back(std::to_string(row) + "," + std::to_string(column) + " = " + std::to_string(static_cast<int>(value)));
  };
  data.show_spreadsheet = [](KVUI_REG_sheet_t) {};
  data.close_spreadsheet = [](KVUI_REG_sheet_t) {};
  // The hooks are registered before the list exists, so the export writes through them.
  KVUI_REG_register(&data);
  const TL_object_t app = make("Parts", false, nullptr, [](EASYTL_options_s &o) {
    // The long name becomes the sheet title, giving "title All parts".
    o.flags[0] |= EASYTL_OPTION_LONG_NAME;
    o.long_name = "All parts";
  });
  fill(app);
  EXPECT_TRUE(act("menu", "background : Collapse All"));
  // Collapse All leaves only the two roots, with Parts marked "[+]".
  EXPECT_EQ(shown(), (std::vector<std::string>{"Parts | Layer", "[+] Parts", "Spare"}));
  EXPECT_TRUE(act("menu", "background : Expand All"));
  EXPECT_EQ(shown().size(), 6u);
  // Passing false collapses Body again, so the export below skips Pin.
  ops_->Expand(app, 2, false);
  EXPECT_TRUE(act("menu", "background : Export to Spreadsheet"));
  // Row 1 holds the column titles and the items follow from row 2. Each level of depth adds four
  // spaces before the text: Body sits at depth 1, hence "    Body".
  EXPECT_EQ(cells, (std::vector<std::string>{"title All parts", "1,0 Parts", "1,1 Layer", "2,0 Parts",
                                             "3,0     Body", "4,0     Block", "5,0 Spare"}))
      << "what is shown, the collapsed branch left out";
}

TEST_F(EasyTreeListTest, RememberedWidthsServeTheColumnsTheyCoverAndGivenWidthsTheRest) {
  // The stored widths cover columns 0 to 2. Column 0 is the tree's own "Parts" column, so A and B
  // take 60 and 90, and C, beyond the stored three, keeps its given 33.
  REG_store_string(KVTL_COLUMNS_KEY, "parts", "120 60 90");
  const TL_object_t app = make("Parts", false, nullptr, [](EASYTL_options_s &o) {
    o.flags[0] |= EASYTL_OPTION_REGISTRY;
    o.registry_identifier = "parts";
  });
  for (const char *title : {"A", "B", "C"})
    ops_->AddColumnWithWidth(app, title, 33);
  std::vector<int> widths;
  for (int c = 0; c < 4; ++c)
    widths.push_back(ops_->AskColumnWidth(app, c));
  EXPECT_EQ(widths, (std::vector<int>{120, 60, 90, 33}));
  // The shown width with `true` comes to 273 + 30 = 303.
  EXPECT_EQ(ops_->AskShownColumnsWidth(app, 4, true), 120 + 60 + 90 + 33 + 30);
  EXPECT_EQ(ops_->AskColumnWidth(app, 4), 0) << "no such column";
  ops_->SetColumnWidth(app, 3, 44);
  // All four current widths are written back, including the new 44 for column 3.
  ops_->WriteColumnWidths(app);
  char *text = nullptr;
  REG_ask_string(KVTL_COLUMNS_KEY, "parts", "", &text);
  EXPECT_STREQ(text, "120 60 90 44");
  SM_free(text);
}

TEST_F(EasyTreeListTest, EditsAreDecidedByTheCallbacksAndAnEmptyTextNeverReachesThem) {
  const TL_object_t app = make("Parts", false, nullptr, [](EASYTL_options_s &o) {
    o.flags[0] |= EASYTL_OPTION_EDIT;
    o.status_text = "Type a name";
    // Answering "no" refuses the edit. Any other text is replaced: the old SM string is freed and
    // an SM copy of "Renamed" is put in its place.
    o.end_edit = [](TL_object_t, int tag, int column, char **text, void *, TL_object_t) {
      g_heard.lines.push_back("end " + std::to_string(tag) + " " + std::to_string(column) + " " + *text);
      if (std::string(*text) == "no")
        return false;
      SM_free(*text);
      *text = SM_string_copy("Renamed");
      return true;
    };
  });
  fill(app);
  ops_->AddNode(app, 0, 6, "Fixed", EASYTL_NODE_READ_ONLY);
  // The empty text is refused before end_edit runs, and so is the read-only node's. That is why
  // only two lines are heard.
  EXPECT_FALSE(act("edit", "Spare = ")) << "refused before the callback";
  EXPECT_FALSE(act("edit", "Spare = no"));
  EXPECT_FALSE(act("edit", "Fixed = any")) << "its cells cannot be edited";
  EXPECT_TRUE(act("edit", "Spare = Other"));
  EXPECT_EQ(g_heard.lines, (std::vector<std::string>{"end 5 0 no", "end 5 0 Other"}));
  // Index 5 is Spare: the header takes index 0 and Fixed sits at index 6.
  EXPECT_EQ(shown().at(5), "Renamed") << "the callback's text shows";
}

// The program opens a cell's editor at once or a moment later; the user's
// typing ends it, and a node that may not be edited only gets the focus.
TEST_F(EasyTreeListTest, ImmediateAndDelayedEditsOpenTheCellsEditor) {
  const TL_object_t app = make("Parts", false, nullptr, [](EASYTL_options_s &o) {
    o.flags[0] |= EASYTL_OPTION_EDIT;
    o.end_edit = [](TL_object_t, int, int, char **, void *, TL_object_t) { return true; };
  });
  fill(app);
  ops_->AddNode(app, 0, 6, "Fixed", EASYTL_NODE_READ_ONLY);
  // The cell is focused first and then the editor is opened in column 0, as a program would do it.
  const auto edit_now = [this, app](int tag) {
    const TL_item_t item = ops_->ItemOfObject(app, tag);
    tree_->ops->focus_cell(tree_, item, 0);
    tree_->ops->begin_edit(tree_, item, 0);
  };
  edit_now(5);
  EXPECT_EQ(shown().at(5), "Spare <editing>");
  EXPECT_TRUE(act("edit", "Spare = Spare part"));
  // Typing ends the open editor, leaving the new text with the focus.
  EXPECT_EQ(shown().at(5), "Spare part <focus>") << "typed into the open editor";
  edit_now(6);
  EXPECT_EQ(shown().at(6), "Fixed <focus>") << "its cells cannot be edited";

  // Opens Pin's column-0 editor only once the engine's pending work runs. Waiting 200 and running
  // that work makes it appear.
  ops_->EditCellLater(app, 3, 0);
  EXPECT_EQ(shown().at(3), "    Pin | 7") << "a later edit waits for its time-out";
  HL_queue_wait(200);
  HL_run_pending();
  EXPECT_EQ(shown().at(3), "    Pin | 7 <editing>");
  EXPECT_TRUE(act("edit", "Parts > Body > Pin = Peg"));
  EXPECT_EQ(shown().at(3), "    Peg | 7 <focus>");
}

// A delayed edit finds its list gone, and a list whose tree goes deletes
// itself and its nodes.
TEST_F(EasyTreeListTest, AListWhoseTreeGoesLeavesWithItsNodesAndItsDelayedEdit) {
  const TL_object_t app = make("Parts");
  fill(app);
  // The node handle is taken before the tree goes, so its liveness can be checked afterwards.
  const TL_object_t node = tree_->ops->get_node(tree_, ops_->ItemOfObject(app, 3));
  ASSERT_TRUE(OM_is_live_object(node));
  ops_->EditCellLater(app, 3, 0);
  TL_delete_tree(tree_);
  // Nulled so nothing later in the test touches the deleted tree.
  tree_ = nullptr;
  EXPECT_FALSE(OM_is_live_object(app));
  EXPECT_FALSE(OM_is_live_object(node));
  // The delayed edit fires after its list is gone. ItemOfObject on the dead list then answers
  // TL_NULL_ITEM.
  HL_queue_wait(150);
  HL_run_pending();
  EXPECT_EQ(ops_->ItemOfObject(app, 3), TL_NULL_ITEM);
}

TEST_F(EasyTreeListTest, DeletedNodesLeaveTheirTagsFree) {
  const TL_object_t app = make("Parts");
  fill(app);
  // Deleting Body removes Pin too, which frees tag 3. It is then reused for a root node, but only
  // once.
  ops_->DeleteNode(app, 2);
  EXPECT_EQ(ops_->ItemOfObject(app, 3), TL_NULL_ITEM) << "with its item's children";
  EXPECT_NE(ops_->AddNode(app, 0, 3, "Pin again", 0), TL_NULL_ITEM);
  EXPECT_EQ(ops_->AddNode(app, 0, 3, "Twice", 0), TL_NULL_ITEM) << "one node per tag";
  // The arguments are new tag, text, flags, reference tag and placement. "Before" goes ahead of
  // Spare and "After" follows the whole Parts branch. Reference 42 has no node, so nothing is
  // added.
  ops_->InsertNode(app, 7, "Before", 0, 5, EASYTL_BEFORE);
  ops_->InsertNode(app, 8, "After", 0, 1, EASYTL_AFTER);
  EXPECT_EQ(ops_->InsertNode(app, 9, "Nowhere", 0, 42, EASYTL_AFTER), TL_NULL_ITEM);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Parts | Layer", "[-] Parts", "  Block", "After", "Before", "Spare",
                                               "Pin again"}));
  // Only the header remains, and tag 1 can be used again.
  ops_->DeleteAllNodes(app);
  EXPECT_EQ(shown(), (std::vector<std::string>{"Parts | Layer"}));
  EXPECT_NE(ops_->AddNode(app, 0, 1, "Parts", 0), TL_NULL_ITEM);
}

// The tool tree list: the same list for tool panels, with fewer features.
TEST_F(EasyTreeListTest, AToolListHasNoExportsPassesNoNotificationsAndExpandsOnOneOnly) {
  const TOOLTL_app_ops_s *tool = TOOLTL_ask_app_ops();
  ASSERT_NE(tool, nullptr);
  EASYTL_options_s options{};
  options.flags[0] = EASYTL_OPTION_EVENT;
  options.event = on_event;
  // Made as a listbox: it shows no visible background entries, and 401 returns false with no
  // event.
  const TL_object_t app = tool->Create(tree_, "Tools", true, nullptr, &options, nullptr);
  ASSERT_NE(app, 0u);
  EXPECT_STREQ(tool->base.Identifier(app), "TOOLTL");
  TL_menu_entry_s *menu = tool->base.engine.GetContextMenu(app, tree_);
  int visible = 0;
  for (TL_menu_entry_s *e = menu; e != nullptr && e->type != TL_MENU_ENTRY_END; ++e)
    visible += (e->flags & TL_MENU_ENTRY_HIDDEN) == 0 ? 1 : 0;
  EXPECT_EQ(visible, 0) << "a listbox shows no background entries";
  EXPECT_FALSE(tool->base.engine.OnNotify(app, 401, 0));
  EXPECT_TRUE(g_heard.events.empty());

  TL_tree_list_s *other = TL_create_tree();
  const TL_object_t tree_app = tool->Create(other, "Tree", false, nullptr, &options, nullptr);
  tool->AddColumnWithWidth(tree_app, "Hidden", 70);
  tool->AddColumnWithWidth(tree_app, "Last", 20);
  // Hides column 1, which AskColumnsWidth with `false` still counts: 150 + 70 + 20 = 240.
  const TL_column_info_s hide{TL_COLUMN_SHOWN, nullptr, 0, false, false};
  other->ops->set_column_info(other, 1, &hide);
  EXPECT_EQ(tool->AskColumnsWidth(tree_app, 3, false), 150 + 70 + 20) << "shown or not";
  tool->SetColumnWidth(tree_app, 2, 25);
  EXPECT_EQ(tool->AskColumnWidth(tree_app, 2), 25) << "the last added column too";
  tool->AddNode(tree_app, 0, 1, "Top", 0);
  tool->AddNode(tree_app, 1, 2, "Child", 0);
  // Only flag 1 leaves Top expanded; both 0 and 2 leave it collapsed.
  for (auto [flag, expanded] : {std::pair{0, false}, {1, true}, {2, false}}) {
    tool->Expand(tree_app, 1, flag);
    EXPECT_EQ(other->ops->get_state(other, tool->ItemOfObject(tree_app, 1), TL_STATE_EXPANDED) != 0, expanded)
        << flag;
  }
  g_heard.events.clear();
  // Adding to the selection keeps what was already selected, so both tags end up selected.
  tool->AddToSelection(tree_app, 1);
  tool->AddToSelection(tree_app, 2);
  EXPECT_TRUE(tool->IsSelected(tree_app, 1) && tool->IsSelected(tree_app, 2));
  TL_delete_tree(other);
}

} // namespace easytl_app_test
