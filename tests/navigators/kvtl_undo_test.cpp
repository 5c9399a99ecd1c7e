// Trees in dialogs under undo: an undo past a tree's making takes it out of
// its dialog item, a removal is remembered, and after an undo to a mark the
// user does not see no item of a live tree stays selected, while trees are
// not drawn half-restored.
#include <gtest/gtest.h>

#include "basesvc/memory/om.h"
#include "datakeep/undo.h"
#include "headless/headless.h"
#include "headless/headless_arbor_engine.h"
#include "kvui/base/test_hooks.h"
#include "session_fixture.h"
#include <kvui/kvtl.h>
#include <kvui/kvtl_schemas.h>

namespace {

class KvtlUndoTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Arborschema_initialize();
    TL_initialize();
    // The KVTL schema is set up after the arbor and tree-list schemas and must report a nonzero
    // id.
    ASSERT_NE(KVTL_init_schema(), 0u);
    KVTL_undo_log_module();
  }

  // A tree of two items, the second selected and highlighted.
  static TL_tree_list_s *tree_with_selection() {
    TL_tree_list_s *tree = TL_create_tree();
    tree->ops->add_column(tree, "Name", 100);
    // The first item sits at the root and the child is placed under it, so child_state can find
    // the child through first_root and first_child.
    const TL_item_t first = tree->ops->insert_item(tree, TL_ITEM_ROOT, TL_ITEM_LAST, OM_create_object_of_class(KVTL_node_c));
    const TL_item_t child = tree->ops->insert_item(tree, first, TL_ITEM_LAST, OM_create_object_of_class(KVTL_node_c));
    // Mask and value are the same three flags, so all three are set on the child.
    tree->ops->set_state(tree, child, TL_STATE_SELECTED | TL_STATE_HIGHLIGHTED | TL_STATE_EXPANDED,
                         TL_STATE_SELECTED | TL_STATE_HIGHLIGHTED | TL_STATE_EXPANDED);
    return tree;
  }

  static std::uint32_t child_state(TL_tree_list_s *tree) {
    const TL_item_t child = tree->ops->first_child(tree, tree->ops->first_root(tree));
    // The mask ~0u returns every state bit of the child, so exact comparisons see any stray flag.
    return tree->ops->get_state(tree, child, ~0u);
  }

  static UNDO_mark_t mark(UNDO_KV_user_visibility_t visibility) {
    // If setting the mark fails, the EXPECT reports it and UNDO_NO_MARK is returned.
    UNDO_mark_t made = UNDO_NO_MARK;
    EXPECT_EQ(UNDO_KV_set_mark(visibility, nullptr, &made), 0);
    return made;
  }
};

TEST_F(KvtlUndoTest, AnUndoPastATreesMakingTakesItOutOfItsItem) {
  const UNDO_mark_t before = mark(UNDO_KV_VISIBLE);
  TL_tree_list_s *field = nullptr;
  TL_tree_list_s *tree = TL_create_tree();
  // Only the field's address is registered; the test writes the tree into the field itself, and
  // the undo later clears it through that address.
  KVTL_undo_tree_created_in_dialog(tree, &field);
  field = tree;
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 1);
  ASSERT_EQ(UNDO_KV_undo_to_mark(before), 0);
  // The undo reaches back past the tree's registration, so it nulls the field and drops the count
  // from 1 to 0.
  EXPECT_EQ(field, nullptr);
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 0);
}

TEST_F(KvtlUndoTest, ARemovedTreeIsLeftAloneByTheUndo) {
  TL_tree_list_s *field = nullptr;
  TL_tree_list_s *removed = tree_with_selection();
  TL_tree_list_s *other = tree_with_selection();
  KVTL_undo_tree_created_in_dialog(removed, &field);
  field = removed;
  // The mark is set after the registration and before the removal, with invisible visibility.
  const UNDO_mark_t program = mark(UNDO_KV_INVISIBLE);
  KVTL_undo_tree_removed_from_dialog(removed);
  field = nullptr;
  // Removal takes the tree out of the count at once, and the field is cleared by hand.
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 0);

  ASSERT_EQ(UNDO_KV_undo_to_mark(program), 0);
  // The removed tree keeps its child's selection, so the undo does not reach trees that are no
  // longer in a dialog.
  EXPECT_EQ(child_state(removed) & TL_STATE_SELECTED, TL_STATE_SELECTED) << "a removed tree's items stay as they are";
  // The exact value shows that SELECTED and HIGHLIGHTED were cleared on the tree still in use
  // while EXPANDED stayed.
  EXPECT_EQ(child_state(other), TL_STATE_EXPANDED) << "selection and highlight go, the rest stays";
  // Undoing to a mark set before the removal does not write the tree back into the field.
  EXPECT_EQ(field, nullptr);
  EXPECT_FALSE(other->ops->is_drawing(other)) << "no tree draws while the undo runs";
  // Drawing resumes only after the queued work runs. Without these two calls the final check would
  // still find the tree not drawing.
  HL_queue_wait(1);
  HL_run_pending();
  EXPECT_TRUE(other->ops->is_drawing(other));
}

TEST_F(KvtlUndoTest, AnUndoToAMarkTheUserSeesKeepsTheSelection) {
  TL_tree_list_s *tree = tree_with_selection();
  const UNDO_mark_t seen = mark(UNDO_KV_VISIBLE);
  // Creates an object after the mark, so the undo has something to take back.
  OM_create_object_of_class(KVTL_node_c);
  ASSERT_EQ(UNDO_KV_undo_to_mark(seen), 0);
  // Because the mark is visible, the undo leaves the selection on the child.
  EXPECT_EQ(child_state(tree) & TL_STATE_SELECTED, TL_STATE_SELECTED);
}

TEST_F(KvtlUndoTest, RemovingATreeNeverMadeInADialogIsReportedAndChangesNothing) {
  TL_tree_list_s *made = TL_create_tree();
  TL_tree_list_s *stranger = TL_create_tree();
  // A null field address is accepted for registration, and the tree still counts as a dialog tree.
  KVTL_undo_tree_created_in_dialog(made, nullptr);
  // Removing a tree never registered logs both messages and leaves the registered tree counted.
  KVTL_undo_tree_removed_from_dialog(stranger);
  EXPECT_TRUE(logged("Removing tree &"));
  EXPECT_TRUE(logged("not in list &"));
  EXPECT_EQ(KVTL__ask_num_dialog_trees(), 1);
}

} // namespace
