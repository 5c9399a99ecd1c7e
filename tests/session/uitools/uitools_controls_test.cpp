// Controls and parents: names, attachments, equal-size masters, ownership
// and the notifications that reach the layout.
#include <stdexcept>

#include "basesvc/errors/error.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "uitools_support.h"

using namespace uitools_test;

using UitoolsControls = LayoutTest;

// The name is "#number (name - type)"; when the item has no name, only "#number (type)" remains.
TEST_F(UitoolsControls, NameCarriesNumberLabelAndType) {
  make({{}, {}});
  const std::string type = DESC_ask_mt_type_name(item(dialog, 1));
  EXPECT_EQ(controls[1]->GetName(), "#1 (item - " + type + ")");
  item(dialog, 1)->name = nullptr;
  EXPECT_EQ(controls[1]->GetName(), "#1 (" + type + ")");
}

// Default attachments depend on the type; for a button layout they also depend on the option
// count: 1 option centres it, 3 attach it left and right. The tool palette also gets a top offset
// of 3.
TEST_F(UitoolsControls, DefaultAttachmentsByType) {
  struct case_s {
    KVUI_DESCRIPTOR_TYPE type;
    int buttons;
    std::uint8_t mask;
    int top_offset;
  } cases[] = {
      {KVUI_TOGGLE, 0, 0, 0},
      {KVUI_STRING, 0, KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT, 0},
      {KVUI_OPTION_MENU, 0, KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT, 0}, // has a label
      {KVUI_TOOL_PALETTE, 0, KVUI_ATTACH_CENTER, 3},
      {KVUI_BUTTON_LAYOUT, 1, KVUI_ATTACH_CENTER, 0},
      {KVUI_BUTTON_LAYOUT, 3, KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT, 0},
  };
  for (const case_s &c : cases) {
    SCOPED_TRACE(c.type);
    make({{c.type}});
    // Set after make but before GetAttachments, which reads the count when it is asked.
    item(dialog, 0)->options.button_layout.num_options = c.buttons;
    KVUI_attachments_s a{};
    controls[0]->GetAttachments(&a);
    EXPECT_EQ(a.form_mask, c.mask);
    EXPECT_EQ(a.top_offset, c.top_offset);
    EXPECT_EQ(a.top_item, -1);
    // Deleting the parent deletes its controls, so the vector is only cleared.
    delete parent;
    parent = nullptr;
    controls.clear();
  }
}

// Specified attachments are adjusted: a one-option button layout given RIGHT comes back as LEFT,
// and a separator given TOP gets LEFT and RIGHT added.
TEST_F(UitoolsControls, SpecifiedAttachmentsOfButtonLayoutsAndSeparators) {
  make({{KVUI_BUTTON_LAYOUT}, {KVUI_SEPARATOR}});
  item(dialog, 0)->options.button_layout.num_options = 1;
  attach(0, KVUI_ATTACH_RIGHT);
  attach(1, KVUI_ATTACH_TOP);
  KVUI_attachments_s a{};
  controls[0]->GetAttachments(&a);
  EXPECT_EQ(a.form_mask, KVUI_ATTACH_LEFT);
  controls[1]->GetAttachments(&a);
  EXPECT_EQ(a.form_mask, KVUI_ATTACH_TOP | KVUI_ATTACH_LEFT | KVUI_ATTACH_RIGHT);
}

TEST_F(UitoolsControls, EqualWidthMasters) {
  make({{}, {}, {}, {}, {}, {}, {}});
  const auto link = [&](int from, int to) { item(dialog, from)->equal_width_index = to; };
  // A ring 0 -> 1 -> 2 -> 0 yields its lowest member.
  link(0, 1), link(1, 2), link(2, 0);
  // Each member of the ring 0 -> 1 -> 2 -> 0 resolves to controls[0], the lowest index.
  for (int n = 0; n < 3; ++n)
    EXPECT_EQ(controls[n]->GetEqualWidthMasterControl(), controls[0]);
  // A chain 3 -> 4 -> 5 ends at its last member, which has none.
  link(3, 4), link(4, 5);
  EXPECT_EQ(controls[3]->GetEqualWidthMasterControl(), controls[5]);
  EXPECT_EQ(controls[4]->GetEqualWidthMasterControl(), controls[5]);
  EXPECT_EQ(controls[5]->GetEqualWidthMasterControl(), nullptr);
  // A tail lower than the ring it runs into still ends, at the ring's lowest.
  link(6, 0), link(0, 4), link(4, 5), link(5, 4);
  // link(0, 4) replaces 0 -> 1, so 6 -> 0 -> 4 -> 5 -> 4 runs into the ring {4, 5}, whose lowest
  // member is 4.
  EXPECT_EQ(controls[6]->GetEqualWidthMasterControl(), controls[4]);
}

TEST_F(UitoolsControls, EqualHeightFollowsTheGroupMaster) {
  make({{KVUI_BEGIN_GROUP}, {}});
  item(dialog, 0)->resize_policy = DESC_EQUAL_HEIGHT_GROUP_POLICY;
  // Under the equal-height group policy, the master group index picks the master control.
  DESC_set_master_group_index(item(dialog, 0), 1);
  EXPECT_EQ(controls[0]->GetEqualHeightMasterControl(), controls[1]);
}

// Each change of children discards the layout, and the next ComputePreferredBounds creates a new
// one; layouts_created counts them.
TEST_F(UitoolsControls, ParentRebuildsItsLayoutWhenChildrenChange) {
  make({{}, {}});
  EXPECT_EQ(parent->children().size(), 2u);
  Rect r;
  parent->ComputePreferredBounds(&r);
  EXPECT_EQ(parent->layouts_created, 1);
  delete controls[1]; // removes itself and discards the layout
  EXPECT_EQ(parent->children().size(), 1u);
  EXPECT_FALSE(parent->has_layout());
  parent->ComputePreferredBounds(&r);
  EXPECT_EQ(parent->layouts_created, 2);
  EXPECT_EQ(r.Height(), 24);
  // Removing a control that is no longer a child must leave no layout behind.
  parent->RemoveChildControl(controls[1]); // not a child any more
  EXPECT_FALSE(parent->has_layout());
  controls[1] = new FakeControl(item(dialog, 1), 10, 20);
  controls[1]->SetControlParent(parent);
  parent->ComputePreferredBounds(&r);
  EXPECT_EQ(parent->layouts_created, 3);
  // 46 = the single-child 24, plus the new 20 high control, plus 2 of spacing.
  EXPECT_EQ(r.Height(), 46);
}

TEST_F(UitoolsControls, DeletingTheParentDeletesEachChildOnce) {
  make({{}, {}, {}});
  deleted_controls = 0;
  delete parent;
  parent = nullptr;
  // Each of the 3 children is deleted exactly once.
  EXPECT_EQ(deleted_controls, 3);
}

TEST_F(UitoolsControls, HeaderReleaseDeletesTheParentAndItsControls) {
  make({{}, {}});
  header(dialog)->control_parent = parent;
  // The header now owns the parent; nulling the fixture's pointer keeps it from being deleted
  // twice.
  parent = nullptr;
  deleted_controls = 0;
  DLG__release_descriptors_and_tile(header(dialog));
  EXPECT_EQ(deleted_controls, 2);
  EXPECT_EQ(header(dialog)->control_parent, nullptr);
  EXPECT_EQ(item(dialog, 0)->control, nullptr);
}

TEST_F(UitoolsControls, DeleteControlForgetsIt) {
  make({{}});
  DESC_delete_control(item(dialog, 0));
  EXPECT_EQ(item(dialog, 0)->control, nullptr);
  EXPECT_TRUE(parent->children().empty());
  // A second call finds no control and must simply return.
  DESC_delete_control(item(dialog, 0)); // nothing left to delete
}

TEST_F(UitoolsControls, SizeNotificationsInvalidateTheCachedBounds) {
  make({{}});
  Rect r;
  parent->ComputePreferredBounds(&r);
  EXPECT_EQ(r.Height(), 24);
  // The changing/changed pair drops the cached bounds, so the new height of 40 gives 44.
  DESC_size_changing(item(dialog, 0));
  controls[0]->set_height(40);
  DESC_size_changed(item(dialog, 0));
  parent->ComputePreferredBounds(&r);
  EXPECT_EQ(r.Height(), 44);
}

namespace {
class ThrowingLayout : public DESCLayout {
public:
  explicit ThrowingLayout(const DESCControlVector &c) : DESCLayout(c) {}
  // Raises error 12345 from inside the layout pass.
  void LayoutControls(Rect *) override { ERROR_raise(12345); }
  void ComputePreferredBounds(Rect *r) override { r->SetRectEmpty(); }
  void OnControlChanging(DESCControl *) override {}
  void OnControlChanged(DESCControl *) override {}
};
class ThrowingParent : public FakeParent {
public:
  using FakeParent::FakeParent;
  DESCLayout *CreateLayout() override { return new ThrowingLayout(children()); }
};
} // namespace

// DoLayout lets the error propagate to the caller and still clears its in-layout flag afterwards.
TEST_F(UitoolsControls, AnErrorInTheLayoutPassesThroughAndClearsTheLayoutFlag) {
  make({{}});
  ThrowingParent throwing(dialog, nullptr, nullptr);
  Rect r(0, 0, 10, 10);
  EXPECT_THROW(throwing.DoLayout(&r), ERROR_exception_s);
  EXPECT_FALSE(throwing.in_layout());
}
