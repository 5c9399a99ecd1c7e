// Tree-list macros as a recording user and a playing macro see them: each
// act on a named tree written as CUSTOM 25 lines (fields encoded, long
// lines in pieces), and lines read back playing the same acts, with the
// playback errors a bad line gets and no change to the tree when refused.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "basesvc/errors/error.h"
#include "basesvc/memory/om.h"
#include "headless/headless_arbor_engine.h"
#include "kvui/base/test_hooks.h"
#include "session_fixture.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

// Fixture for the macro tests: a two-column tree with Body (Block, Pin) and Datum under the root,
// and a macro handler registered under the application's identifier. Tests act on it or feed it
// lines, then inspect the session log and the tree's rendered lines.
class KvtlMacroTest : public SessionTest {
protected:
  // What the test's nodes heard.
  static inline std::vector<std::string> heard_;

  // The order matters: the session base comes first, then the schema and tree-list setup, and
  // KVTL_init_schema must succeed before the KVTL schema is asked for and classes are derived from
  // it.
  void SetUp() override {
    SessionTest::SetUp();
    // heard_ is static, so it outlives each fixture instance and must be emptied per test; the
    // captureless hook lambdas reach it by name.
    heard_.clear();
    Arborschema_initialize();
    TL_initialize();
    ASSERT_NE(KVTL_init_schema(), 0u);
    const OM_id_t schema = OM_ask_schema("KVTL");
    // The class is looked up first and created only when absent, so every test's SetUp reuses one
    // class and just rewrites its hooks below.
    app_class_ = OM_special_lookup_class("KVTL_macro_test_app");
    if (app_class_ == 0)
      app_class_ = OM_create_class(schema, "KVTL_macro_test_app", "KVTL_tree_list_application", 0);
    auto *app = static_cast<KVTL_app_ops_s *>(OM_init_class_descriptor(app_class_, KVTL_tree_list_application_c, 0));
    // Recorded lines carry this identifier in encoded form, as the expected "PA#*RTS#%" field
    // shows, and played lines must name it to find the tree.
    app->Identifier = [](TL_object_t) { return "PA*RTS!"; };
    // Logs the command number a menu command reaches the application with, as "background N".
    app->engine.OnMenuCommand = [](TL_object_t, TL_tree_list_s *, TL_item_t, int, int command, int) {
      heard_.push_back("background " + std::to_string(command));
    };
    node_class_ = OM_special_lookup_class("KVTL_macro_test_node");
    if (node_class_ == 0)
      node_class_ = OM_create_class(schema, "KVTL_macro_test_node", "KVTL_node", 0);
    auto *node = static_cast<KVTL_node_ops_s *>(OM_init_class_descriptor(node_class_, KVTL_node_c, 0));
    // Both edit hooks accept, so a played TL_EDIT_TEXT line really changes the item's text.
    node->OnBeginEditText = [](TL_object_t, TL_tree_list_s *, TL_item_t, int) {
      return TL_edit_answer_s{TL_EDIT_YES, nullptr};
    };
    node->OnEndEditText = [](TL_object_t, TL_tree_list_s *, TL_item_t, int, const char *) {
      return TL_edit_answer_s{TL_EDIT_YES, nullptr};
    };
    // Logs the item's column 0 text; choosing Block gives "default Block".
    node->OnDefaultAction = [](TL_object_t, TL_tree_list_s *tree, TL_item_t item) {
      heard_.push_back(std::string("default ") + tree->ops->get_text(tree, item, 0));
    };
    // Logs dragged item, target and drop effect, and accepts the drop; dragging Pin onto Datum
    // gives "drop Pin on Datum 1".
    node->OnDrop = [](TL_object_t, TL_tree_list_s *tree, TL_item_t dragged, int, const TL_drop_s *drop) {
      heard_.push_back(std::string("drop ") + tree->ops->get_text(tree, dragged, 0) + " on " +
                       tree->ops->get_text(tree, drop->target, 0) + " " + std::to_string(drop->effect));
      return true;
    };
    // Static, so the pointer GetContextMenu returns stays valid after SetUp; one button with
    // command 7 ("Hide") and the END terminator, which is why the "Datum : Hide" act records 7.
    static TL_menu_entry_s menu[] = {{TL_MENU_ENTRY_BUTTON, 0, 7, const_cast<char *>("Hide"), nullptr},
                                     {TL_MENU_ENTRY_END, 0, 0, nullptr, nullptr}};
    node->GetContextMenu = [](TL_object_t, TL_tree_list_s *, TL_item_t) { return menu; };

    application_ = OM_create_object_of_class(app_class_);
    KVTL_tree_list_manager_s *window = KVTL_create_tree_manager(application_);
    ASSERT_NE(window, nullptr);
    tree_ = window->ops->GetTree(window);
    // Name is column 0 and Layer column 1, so sorting by Layer records "TL_COLUMN_SORT * 1".
    tree_->ops->add_column(tree_, "Name", 150);
    tree_->ops->add_column(tree_, "Layer", 40);
    // Lines address items by 1-based positions from the root: (1) Body, (1 1) Block, (1 2) Pin,
    // (2) Datum.
    body_ = add(TL_ITEM_ROOT, "Body");
    add(body_, "Block");
    add(body_, "Pin");
    add(TL_ITEM_ROOT, "Datum");
    // Registered after the tree is built; the handler must then be a nonzero object, which play()
    // and the direct-call tests use.
    KVTL_set_macro_handler(tree_, application_);
    handler_ = tree_->ops->get_macro_handler(tree_);
    ASSERT_NE(handler_, 0u);
  }

  // Inserts a new node object as the parent's last child, sets its column 0 text and clears its
  // check, which shows as "[ ]" in the rendered lines.
  TL_item_t add(TL_item_t parent, const char *text) {
    const TL_item_t item = tree_->ops->insert_item(tree_, parent, TL_ITEM_LAST, OM_create_object_of_class(node_class_));
    tree_->ops->set_text(tree_, item, 0, text);
    tree_->ops->set_state(tree_, item, TL_check_state_bits(TL_CHECK_OFF), TL_STATE_CHECK_MASK);
    return item;
  }

  // The CUSTOM 25 lines written since the test began, in order.
  std::vector<std::string> custom_lines() const {
    // Keeps the text after the mark on every log line holding it, comment part included; header
    // lines read "CUSTOM HEADER 25" and so never match.
    std::vector<std::string> lines;
    std::istringstream in(log());
    const std::string mark = "CUSTOM 25 ";
    for (std::string line; std::getline(in, line);)
      if (const std::size_t at = line.find(mark); at != std::string::npos)
        lines.push_back(line.substr(at + mark.size()));
    return lines;
  }

  // Plays one line's text as the macro engine hands it over.
  static bool read(const std::string &text) { return KVTL__read_custom_line((text + " ").c_str(), nullptr); }

  // Hands already-split fields straight to the handler's PlayLine, skipping line parsing, so the
  // fields need no encoding.
  bool play(std::vector<const char *> fields) {
    const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(handler_));
    return ops->PlayLine(handler_, "PA*RTS!", static_cast<int>(fields.size()), fields.data(), nullptr);
  }

  // Drives the headless engine with a verb and a path; a failure is reported with its reason but
  // still returned, so the test goes on.
  bool act(const char *verb, const char *arguments) {
    std::string why;
    const bool done = HL_arbor_act(tree_, verb, arguments, &why);
    EXPECT_TRUE(done) << verb << " " << arguments << ": " << why;
    return done;
  }

  OM_id_t app_class_ = 0, node_class_ = 0;
  TL_object_t application_ = 0, handler_ = 0;
  TL_tree_list_s *tree_ = nullptr;
  TL_item_t body_ = TL_NULL_ITEM;
};

// Nine acts give ten lines, because "choose" records a TL_SELECT followed by a TL_DEFAULT_ACTION;
// select and select-add differ only in the last field (0 or 1), and "#1 = 4" edits column 1,
// giving "* 1 * 4 ! 4".
TEST_F(KvtlMacroTest, EachActOfARecordedTreeIsWrittenAsOneLine) {
  act("expand", "Body");
  act("select", "Body > Pin");
  act("select-add", "Datum");
  act("check", "Body > Block");
  act("edit", "Body > Pin #1 = 4");
  act("menu", "Datum : Hide");
  act("choose", "Body > Block");
  act("sort", "Layer");
  act("drag", "Body > Pin to Datum");
  EXPECT_EQ(custom_lines(), (std::vector<std::string>{
                                "PA#*RTS#% * TL_EXPAND * (1) * 1 ! Body",
                                "PA#*RTS#% * TL_SELECT * (1 2) * 0 * 0 ! Pin",
                                "PA#*RTS#% * TL_SELECT * (2) * 0 * 1 ! Datum",
                                "PA#*RTS#% * TL_STATE_CHANGE * (1 1) ! Block",
                                "PA#*RTS#% * TL_EDIT_TEXT * (1 2) * 1 * 4 ! 4",
                                "PA#*RTS#% * TL_MENU_COMMAND * (2) * 0 * 7 ! Datum",
                                "PA#*RTS#% * TL_SELECT * (1 1) * 0 * 0 ! Block",
                                "PA#*RTS#% * TL_DEFAULT_ACTION * (1 1) * 0 ! Block",
                                "PA#*RTS#% * TL_COLUMN_SORT * 1 ! Layer",
                                "PA#*RTS#% * TL_DRAG_AND_DROP * (1 2) * 0 * (2) * 0 * 1 * 0 ! Pin",
                            }));
  // Ten lines share a single header.
  EXPECT_EQ(logged_times("CUSTOM HEADER 25 \"KVTL_macro\" 0"), 1) << "the header comes once";
  EXPECT_EQ(heard_, (std::vector<std::string>{"default Block", "drop Pin on Datum 1"}));
}

// With the handler cleared, acts record nothing and a read line is refused with both log messages.
TEST_F(KvtlMacroTest, ATreeWithoutANameOrTakenAwayRecordsNothing) {
  KVTL_clear_macro_handler(tree_, application_);
  EXPECT_EQ(tree_->ops->get_macro_handler(tree_), 0u);
  act("expand", "Body");
  EXPECT_TRUE(custom_lines().empty());
  EXPECT_FALSE(read("PA#*RTS#% * TL_EXPAND * (1) * 0"));
  EXPECT_TRUE(logged("No registered macro handler for 'PA*RTS!'"));
  EXPECT_TRUE(logged("Unable to replay macro - no registered macro handler"));
  // Index 0 is the column header row "Name | Layer", so index 1 is Body.
  EXPECT_EQ(HL_arbor_lines(tree_)[1], "[-] [ ] Body") << "the refused line changed nothing";
}

// A text of 400 characters: 195 and "\", "+" with 195 and "\", "+" with the
// last 10 and the comment; read back piece by piece it is one line again.
TEST_F(KvtlMacroTest, ALongLineIsWrittenInPiecesAndReadBackWhole) {
  const TL_object_t macro = KVTL_get_macro();
  const auto *ops = static_cast<const KVTL_macro_ops_s *>(OM_ask_object_table(macro));
  // "PA#*RTS#% * TL_EDIT_TEXT * (1 1) * 0 * " is 39 characters, the quote
  // and the backslash are written in four.
  const std::string text = std::string(357, 'a') + "\"\\";
  const char *fields[] = {"TL_EDIT_TEXT", "(1 1)", "0", text.c_str()};
  // Writes through the macro object directly, with four fields and "Block" as the comment.
  ops->WriteTreeLine(macro, "PA*RTS!", 4, fields, "Block");
  const std::vector<std::string> lines = custom_lines();
  ASSERT_EQ(lines.size(), 3u);
  // 195 characters, the continuing backslash, then " ! " with an empty comment; only the last
  // piece carries "Block".
  EXPECT_EQ(lines[0].size(), 195u + 1 + 3) << lines[0];
  EXPECT_EQ(lines[0].substr(195), "\\ ! ");
  EXPECT_EQ(lines[1].front(), '+');
  EXPECT_EQ(lines[1].substr(196), "\\ ! ");
  EXPECT_EQ(lines[2], "+" + std::string(6, 'a') + "#q#b ! Block");

  // Each piece is stripped of " ! " and its comment; the first two end in a backslash and wait,
  // and the third completes the edit of (1 1), Block's column 0.
  for (const std::string &line : lines) {
    const std::string piece = line.substr(0, line.find(" ! "));
    EXPECT_TRUE(read(piece)) << piece;
  }
  EXPECT_EQ(tree_->ops->get_text(tree_, tree_->ops->first_child(tree_, body_), 0), text)
      << "a quote and a trailing backslash play back whole";
}

// Lines read back play the same acts on the tree of their name.
TEST_F(KvtlMacroTest, PlayedLinesActOnTheTreeOfTheirName) {
  EXPECT_TRUE(read("PA#*RTS#% * TL_EXPAND * (1) * 1"));
  // Position 0 selects the first child, Block, just as 1 would.
  EXPECT_TRUE(read("PA#*RTS#% * TL_SELECT * (1 0) * 0 * 0")) << "a position of 0 is the first";
  EXPECT_TRUE(read("PA#*RTS#% * TL_SELECT * (2) * 0 * 1"));
  // TL_STATE_CHANGE toggles Pin's check, shown as "[x] Pin".
  EXPECT_TRUE(read("PA#*RTS#% * TL_STATE_CHANGE * (1 2)"));
  EXPECT_TRUE(read("PA#*RTS#% * TL_EDIT_TEXT * (1 2) * 1 * 3"));
  EXPECT_TRUE(read("PA#*RTS#% * TL_DEFAULT_ACTION * (2) * 0"));
  // Block dragged onto Datum with effect 2, heard as "drop Block on Datum 2".
  EXPECT_TRUE(read("PA#*RTS#% * TL_DRAG_AND_DROP * (1 1) * 0 * (2) * 0 * 2 * 0"));
  EXPECT_TRUE(read("PA#*RTS#% * TL_COLUMN_SORT * 0"));
  EXPECT_EQ(HL_arbor_lines(tree_), (std::vector<std::string>{
                                       "Name | Layer",
                                       "[-] [ ] Body",
                                       "  [ ] Block <selected>",
                                       "  [x] Pin | 3",
                                       "[ ] Datum <selected>",
                                   }));
  EXPECT_EQ(heard_, (std::vector<std::string>{"default Datum", "drop Block on Datum 2"}));
  // Eight lines read, eight written again.
  EXPECT_EQ(custom_lines().size(), 8u) << "each played line is written again once, for a recording";
  // Outside a playing macro a menu command does not run.
  EXPECT_FALSE(play({"TL_MENU_COMMAND", "7"}));
  EXPECT_EQ(heard_.size(), 2u);
}

// A line to read and the error text expected in the log for it.
struct refused_line_s {
  const char *line;
  const char *error;
};

// Each refused line shows its error and leaves the tree as it was.
TEST_F(KvtlMacroTest, ABadLineIsRefusedWithItsErrorAndChangesNothing) {
  // Too few or too many fields, an unknown event, paths that are not digits, empty, blank, out of
  // range or overflowing, a bad or negative column, overflowing or bare-sign data, a missing drop
  // target, column 5 of a two-column tree, and an unregistered identifier.
  const refused_line_s cases[] = {
      {"PA#*RTS#% * TL_EXPAND * (1)", "Macro line has insufficient parameters."},
      {"PA#*RTS#%", "Macro line has insufficient parameters."},
      {"PA#*RTS#% * TL_EXPAND * (1) * 1 * 1", "Macro line format is overloaded."},
      {"PA#*RTS#% * TL_MENU_COMMAND * (1) * 0 * 7 * 1", "Macro line format is overloaded."},
      {"PA#*RTS#% * TL_SQUEEZE * (1)", "Unknown arborlist macro event TL_SQUEEZE."},
      {"PA#*RTS#% * TL_EXPAND * (1a) * 1", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_EXPAND * () * 1", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_EXPAND * ( ) * 1", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_EXPAND * (1 9) * 1", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_EXPAND * (99999999999) * 1", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_SELECT * (1) * x * 1", "Macro line column data is corrupt."},
      {"PA#*RTS#% * TL_SELECT * (1) * -1 * 1", "Macro line column data is corrupt."},
      {"PA#*RTS#% * TL_SELECT * (1) * 0 * 12345678901", "Macro line data is corrupt."},
      {"PA#*RTS#% * TL_SELECT * (1) * 0 * 9999999999", "Macro line data is corrupt."},
      {"PA#*RTS#% * TL_SELECT * (1) * 0 * -", "Macro line data is corrupt."},
      {"PA#*RTS#% * TL_DRAG_AND_DROP * (1) * 0 * (7) * 0 * 1 * 0", "Unable to find node specified in path."},
      {"PA#*RTS#% * TL_STATE_CHANGE * (1) * 0", "Macro line format is overloaded."},
      {"PA#*RTS#% * TL_COLUMN_SORT * 5", "no such column"},
      {"OTHER * TL_EXPAND * (1) * 1", "Unable to replay macro - no registered macro handler"},
  };
  // Every refused line is checked against this snapshot at the end.
  const std::vector<std::string> before = HL_arbor_lines(tree_);
  for (const refused_line_s &c : cases) {
    EXPECT_FALSE(read(c.line)) << c.line;
    EXPECT_TRUE(logged(c.error)) << c.line;
  }
  EXPECT_EQ(HL_arbor_lines(tree_), before);
}

TEST_F(KvtlMacroTest, PiecesThatDoNotGoOnAreRefused) {
  // A piece ending in a backslash is accepted and waits; the next piece must start with "+",
  // otherwise it is refused as corrupt.
  EXPECT_TRUE(read("PA#*RTS#% * TL_EXP\\"));
  EXPECT_FALSE(read("AND * (1) * 1")) << "a piece after a continued one begins with +";
  EXPECT_TRUE(logged("Macro line data is corrupt."));
  EXPECT_TRUE(read("PA#*RTS#% * TL_EXP\\"));
  // Correctly continued, the two pieces make one TL_EXPAND line and it plays.
  EXPECT_TRUE(read("+AND * (1) * 1"));
  EXPECT_EQ(HL_arbor_lines(tree_)[1], "[-] [ ] Body");
  // A line that only ever goes on is refused once it is too long.
  bool going_on = read("PA#*RTS#% * TL_EDIT_TEXT * (1) * 0 * \\");
  // Pieces of 190 characters each keep going on until read refuses one; the test only requires
  // that this happens within 400 pieces.
  for (int i = 0; i < 400 && going_on; ++i)
    going_on = read("+" + std::string(190, 'x') + "\\");
  EXPECT_FALSE(going_on);
}

TEST_F(KvtlMacroTest, TreesPlayUnderTheNameTheyAreRegisteredWith) {
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(handler_));
  EXPECT_EQ(ops->FindTree(handler_, "PA*RTS!"), tree_);
  // Registering a null tree removes the name, so playing finds no tree and logs "No active PA*RTS!
  // tree."; registering it again restores playback.
  ops->RegisterTree(handler_, "PA*RTS!", nullptr);
  EXPECT_EQ(ops->FindTree(handler_, "PA*RTS!"), nullptr);
  EXPECT_FALSE(play({"TL_EXPAND", "(1)", "1"}));
  EXPECT_TRUE(logged("No active PA*RTS! tree."));
  ops->RegisterTree(handler_, "PA*RTS!", tree_);
  EXPECT_TRUE(play({"TL_EXPAND", "(1)", "1"}));
}

// With checking on, an event that does not carry what its format says is
// reported and writes nothing; a reserved or unknown one likewise.
TEST_F(KvtlMacroTest, EventsThatBreakTheirFormatAreReportedInCheckingRuns) {
  // Checking level 1 turns on format checks for recorded events; it is set back to 0 afterwards.
  ERROR_set_checking_level(1);
  const auto *ops = static_cast<const KVTL_macro_handler_ops_s *>(OM_ask_object_table(handler_));
  const TL_item_t datum = tree_->ops->next_sibling(tree_, body_);
  // The seven calls pair in order with the seven messages: a column 0 on EXPAND counts as a
  // defined column, a null item on SELECT, TL_NO_COLUMN on COLUMN_SORT, data on DEFAULT_ACTION, no
  // data on EDIT_TEXT, menu id -1 and event 8.
  ops->engine.RecordEvent(handler_, TL_MACRO_EXPAND, tree_, body_, 0, "1");
  ops->engine.RecordEvent(handler_, TL_MACRO_SELECT, tree_, TL_NULL_ITEM, 0, "1");
  ops->engine.RecordEvent(handler_, TL_MACRO_COLUMN_SORT, tree_, TL_NULL_ITEM, TL_NO_COLUMN, nullptr);
  ops->engine.RecordEvent(handler_, TL_MACRO_DEFAULT_ACTION, tree_, datum, 0, "x");
  ops->engine.RecordEvent(handler_, TL_MACRO_EDIT_TEXT, tree_, datum, 0, nullptr);
  ops->engine.RecordEvent(handler_, TL_MACRO_MENU_COMMAND, tree_, datum, 0, "-1");
  ops->engine.RecordEvent(handler_, 8, tree_, datum, 0, nullptr);
  ERROR_set_checking_level(0);
  // None of these events wrote a line.
  EXPECT_TRUE(custom_lines().empty());
  for (const char *error : {"Macro format 4 should not have a column defined.",
                            "Macro format 0 should have an item defined, not NULL.",
                            "Macro format 6 should have a column defined.", "Macro format 5 should not be passing in data &",
                            "Macro format 2 should have data, not NULL",
                            "Popup menu id -1 is reserved by the arborlist, do not use",
                            "Unsupported macro record for arborlist event type 8"})
    EXPECT_TRUE(logged(error)) << error;
}

} // namespace
