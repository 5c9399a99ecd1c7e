// The tool tree-list application on a dialog's tree control: nodes with
// their check states, colours and selection as the user sees them, the
// user's clicks reaching the application's callback, and misuse.
#include <functional>
#include <string>
#include <vector>

#include "headless/headless_arbor.h"
#include "headless/headless_arbor_engine.h"
#include "tests/toolkit/mt_item_access_fixture.h"
#include <kvui/easytl.h>
#include <kvui/mt_tree.h>
#include <kvui/tooltl.h>

namespace {

struct event_s {
  int node;
  int event;
  // Defaulted equality lets whole event vectors be compared with EXPECT_EQ.
  bool operator==(const event_s &) const = default;
};

struct tree_heard_s {
  std::vector<event_s> events;
  // A node whose unchecking the application refuses (sets it back).
  int keep_checked = -1;
};

void on_node(TOOLTL_app_s *app, int node, int event, void *client) {
  auto *heard = static_cast<tree_heard_s *>(client);
  // Every event is recorded before any reaction, so a refused uncheck still appears in the list.
  heard->events.push_back({node, event});
  if (event == TOOLTL_EVENT_UNCHECKED && node == heard->keep_checked)
    TOOLTL_set_check_state(app, node, TOOLTL_CHECKED);
}

class TreeListTest : public RuntimeTest {
protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    TOOLTL_init_schema();
  }

  static std::vector<MT_item_s> tree_dialog() {
    // The tests address items by position: 0 is the tree control, 1 the action list view and 2 the
    // label.
    return {mt_item(MT_TREE_CONTROL), mt_item(MT_ACTIONLISTVIEW), mt_item(MT_LABEL, "Label")};
  }

  // Three bars under the root, one with a child; "Bar B" unchecked in red.
  static TOOLTL_app_s *make_bars(DLG_cb_data_s *h, tree_heard_s *heard) {
    // Built on item 0, the tree control, with "BARS" and "Bars" as the two names a tree can be
    // found by.
    TOOLTL_app_s *app = TOOLTL_create_app(h, 0, "BARS", "Bars", on_node, heard);
    EXPECT_NE(app, nullptr);
    const char *icons[] = {"checkred"};
    TOOLTL_set_state_icons(app, icons, 1);
    for (const char *title : {"Bar A", "Bar B", "Bar C"}) {
      // On an empty tree these appends return 1, 2 and 3 in order, so node 2 is "Bar B" and node 3
      // is "Bar C".
      const int node = TOOLTL_append_node(app, TOOLTL_ROOT, title);
      TOOLTL_set_check_state(app, node, TOOLTL_CHECKED);
    }
    TOOLTL_set_check_state(app, 2, TOOLTL_UNCHECKED);
    TOOLTL_set_node_text_colour(app, 2, "#ff0000");
    // The first child appended after the three roots is numbered 4, so numbers run across the
    // whole tree, not per parent.
    EXPECT_EQ(TOOLTL_append_node(app, 3, "Inner"), 4);
    TOOLTL_collapse_node(app, 3);
    // Selecting node 1 is done by the application, so no event reaches the callback.
    TOOLTL_select_node(app, 1);
    return app;
  }
};

TEST_F(TreeListTest, TheTreeShowsNodesAsTheApplicationSetsThem) {
  tree_heard_s heard;
  run(tree_dialog(), {[&](DLG_cb_data_s *h) {
        TOOLTL_app_s *app = make_bars(h, &heard);
        TOOLTL_set_node_text(app, 3, "Bar C renamed");
        TOOLTL_set_node_text_colour(app, 1, "#000000");
        // Each line shows an optional [+] for a collapsed node with children, then the check box,
        // the text, <selected> and the colour. "Bar A" was given #000000 and shows no colour
        // suffix.
        EXPECT_EQ(HL_tree_lines("BARS"),
                  (std::vector<std::string>{"Bars", "[x] Bar A <selected>", "[ ] Bar B (#ff0000)",
                                            "[+] [x] Bar C renamed"}))
            << "the collapsed one's child is out of view";
        EXPECT_EQ(TOOLTL_ask_selected_node(app), 1);
        EXPECT_EQ(TOOLTL_ask_check_state(app, 2), TOOLTL_UNCHECKED);
        EXPECT_TRUE(heard.events.empty()) << "what the application does is not told back";

        // Numbers are given once: a taken number or an unknown parent fails.
        EXPECT_FALSE(TOOLTL_insert_node(app, TOOLTL_ROOT, 2, "again"));
        EXPECT_FALSE(TOOLTL_insert_node(app, 9, 10, "orphan"));
        EXPECT_EQ(TOOLTL_ask_node_count(app), 4);

        TOOLTL_remove_all_nodes(app);
        EXPECT_EQ(HL_tree_lines("Bars"), (std::vector<std::string>{"Bars"}))
            << "a tree is found by its title too";
        // After removal, numbering starts again at 1.
        EXPECT_EQ(TOOLTL_append_node(app, TOOLTL_ROOT, "First again"), 1);
      }});
}

TEST_F(TreeListTest, TheUsersClicksReachTheCallback) {
  tree_heard_s heard;
  heard.keep_checked = 1;
  // Two steps: the first builds the tree, and the second plays the user against the tree built by
  // the first.
  run(tree_dialog(), {[&](DLG_cb_data_s *h) { make_bars(h, &heard); }, [&](DLG_cb_data_s *) {
        std::string why;
        EXPECT_TRUE(HL_tree_act("BARS", "select", "Bar C > Inner", &why));
        EXPECT_TRUE(HL_tree_act("BARS", "check", "Bar B", &why));
        EXPECT_TRUE(HL_tree_act("BARS", "uncheck", "Bar C", &why));
        EXPECT_TRUE(HL_tree_act("BARS", "uncheck", "Bar A", &why));
        // Selecting "Inner" first deselects node 1 and then selects node 4. The refused uncheck of
        // "Bar A" is reported once, with no event for the application setting it back.
        EXPECT_EQ(heard.events, (std::vector<event_s>{{1, TOOLTL_EVENT_DESELECTED},
                                                      {4, TOOLTL_EVENT_SELECTED},
                                                      {2, TOOLTL_EVENT_CHECKED},
                                                      {3, TOOLTL_EVENT_UNCHECKED},
                                                      {1, TOOLTL_EVENT_UNCHECKED}}));
        HL_tree_node_s node;
        ASSERT_TRUE(HL_ask_tree_node("BARS", "Bar A", &node));
        EXPECT_EQ(node.check, TOOLTL_CHECKED) << "the application set it back";
        EXPECT_EQ(HL_tree_selection("BARS"), "Bar C > Inner");

        struct refusal_s {
          const char *tree, *verb, *path, *why;
        };
        // Each action that changes nothing fails with its reason and sends no event, which the
        // empty list checked below confirms.
        const refusal_s refusals[] = {
            {"NONE", "select", "Bar A", "no such tree is shown"},
            {"BARS", "select", "Bar D", "the tree has no such item"},
            {"BARS", "select", "Bar C > Inner", "the node is already selected"},
            {"BARS", "check", "Bar B", "the check box shows that already"},
            {"BARS", "check", "Bar C > Inner", "the item has no check box"},
        };
        heard.events.clear();
        for (const refusal_s &r : refusals) {
          EXPECT_FALSE(HL_tree_act(r.tree, r.verb, r.path, &why)) << r.path;
          EXPECT_EQ(why, r.why);
        }
        EXPECT_TRUE(heard.events.empty());
      }});
}

TEST_F(TreeListTest, ScriptLinesActOnTheTree) {
  tree_heard_s heard;
  std::vector<std::string> printed;
  HL_set_output([&](const std::string &line) { printed.push_back(line); });
  std::string error;
  // Each of these lines leaves out a part the tree command needs or uses an unknown verb, so it is
  // rejected at load before any dialog runs.
  for (const char *bad : {"tree", "tree BARS", "tree BARS fold Bar A", "tree BARS check"}) {
    EXPECT_FALSE(HL_load_script_text(bad, &error)) << bad;
  }
  run(tree_dialog(), {[&](DLG_cb_data_s *h) {
        make_bars(h, &heard);
        // The failing "select Bar Z" line prints its reason and the script goes on; "show" prints
        // the tree and "press OK" ends the dialog.
        ASSERT_TRUE(HL_load_script_text(
            "tree BARS check Bar B\ntree BARS select Bar Z\ntree Bars show\npress OK", &error))
            << error;
      }},
      -1);
  EXPECT_EQ(heard.events, (std::vector<event_s>{{2, TOOLTL_EVENT_CHECKED}}));
  EXPECT_EQ(printed.at(0), "nothing to act on: tree BARS select Bar Z: the tree has no such item");
  EXPECT_EQ(printed.at(1), "Bars");
  EXPECT_EQ(printed.at(3), "[x] Bar B (#ff0000)");
}

TEST_F(TreeListTest, MisuseMakesNoApplicationAndAGoneOneHearsNothing) {
  tree_heard_s heard;
  run(tree_dialog(), {[&](DLG_cb_data_s *h) {
        // Item 2 is the label, so the call fails, logs the message and makes no application.
        EXPECT_EQ(TOOLTL_create_app(h, 2, "LABEL", "Label", on_node, &heard), nullptr);
        EXPECT_TRUE(logged("This function is only used for tree control items"));

        TOOLTL_app_s *app = make_bars(h, &heard);
        TOOLTL_destroy_app(app);
        EXPECT_FALSE(HL_tree_exists("BARS"));
        // On a destroyed application an append returns TOOLTL_ROOT. The calls that follow,
        // including a second destroy and a null one, are expected to go through without failing.
        EXPECT_EQ(TOOLTL_append_node(app, TOOLTL_ROOT, "late"), TOOLTL_ROOT);
        TOOLTL_set_check_state(app, 1, TOOLTL_CHECKED);
        TOOLTL_destroy_app(app);
        TOOLTL_destroy_app(nullptr);
      }});
}

// A list taken off a tree that stays (the dialog keeps its tree control)
// leaves the tree as it was before the list was put on: no rows and none
// of its columns, so the next list there shows only its own.
TEST_F(TreeListTest, AListTakenOffItsTreeTakesItsRowsAndColumnsWithIt) {
  struct case_s {
    const char *kind;
    // Puts a list on the tree and returns the function that takes it off again.
    std::function<std::function<void()>(TL_tree_list_s *, DLG_cb_data_s *)> put_on; // answers the taking off
    const char *titles; // of the list's columns
  };
  const case_s cases[] = {
      {"easy",
       [](TL_tree_list_s *tree, DLG_cb_data_s *) -> std::function<void()> {
         EASYTL_init_schema(0);
         EASYTL_list_s *list = EASYTL_create_list(tree, "ROWS", "Item", nullptr, nullptr, nullptr, nullptr);
         // The easy list already has its "Item" column, so the added one gets index 1, and both
         // titles appear on the header line.
         EXPECT_EQ(EASYTL_add_column(list, "Label", 80), 1);
         EASYTL_add_row(list, EASYTL_NO_PARENT, 7, "seven", nullptr);
         EASYTL_set_cell_text(list, 7, 1, "a row");
         return [list] { EASYTL_delete_list(list); };
       },
       "Item | Label"},
      {"tool",
       [](TL_tree_list_s *, DLG_cb_data_s *h) -> std::function<void()> {
         TOOLTL_app_s *app = TOOLTL_create_app(h, 0, "ROWS", "Item", nullptr, nullptr);
         TOOLTL_add_column(app, "Label", 80);
         TOOLTL_append_node(app, TOOLTL_append_node(app, TOOLTL_ROOT, "seven"), "inner");
         return [app] { TOOLTL_destroy_app(app); };
       },
       "Label"},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.kind);
    run(tree_dialog(), {[&](DLG_cb_data_s *h) {
          TL_tree_list_s *tree = MT_ask_tree_control(h, 0);
          ASSERT_NE(tree, nullptr);
          // Puts the list on and takes it off straight away; the tree must then have no columns,
          // no root and a single empty line.
          c.put_on(tree, h)();
          EXPECT_EQ(tree->ops->column_count(tree), 0);
          EXPECT_EQ(tree->ops->first_root(tree), TL_NULL_ITEM);
          EXPECT_EQ(HL_arbor_lines(tree), (std::vector<std::string>{""}));
          // This time the taking-off function is dropped, so the second list stays on while its
          // header line is checked.
          c.put_on(tree, h);
          EXPECT_EQ(HL_arbor_lines(tree).front(), c.titles) << "the second list's columns alone";
        }});
  }
}

TEST_F(TreeListTest, AnActionListViewShowsTheListItIsHanded) {
  // Checking level 1 makes the failed type condition get logged, which the check below relies on.
  ERROR_set_checking_level(1);
  run(tree_dialog(), {[&](DLG_cb_data_s *h) {
        int list = 0;
        MT_ask_action_list_view_item(h, 1, &list);
        EXPECT_EQ(widget(1).shown_list, &list);
        // Item 2 is the label, so the call logs the failed condition and the label is handed no
        // list.
        MT_ask_action_list_view_item(h, 2, &list);
        EXPECT_TRUE(logged("descriptor->type == KVUI_ACTIONLISTVIEW"));
        EXPECT_EQ(widget(2).shown_list, nullptr);
      }});
}

} // namespace
