// Small control trees over the items of a real dialog: controls that keep
// the rectangle they are given, and a parent that lays them out with the
// form layout.
#pragma once
#include <functional>
#include <vector>

#include "basesvc/errors/debug.h"
#include "../descriptors/desc_support.h"
#include <kvui/uitools.h>

namespace uitools_test {

using namespace Tarvex::UITools;

// Counts FakeControl destructor runs across the test; SetUp resets it to zero.
inline int deleted_controls = 0;

class FakeControl : public DESCControl {
public:
  FakeControl(KVUI_descriptor_s *desc, int width, int height)
      : DESCControl(desc), width_(width), height_(height) {
    // Links the item back to its control, so code going from an item to its control reaches this
    // fake.
    desc->control = this;
  }
  ~FakeControl() override { ++deleted_controls; }

  void GetBounds(Rect *rect) override { *rect = bounds; }
  // The given rectangle is kept as is, except that a forced_width of 0 or more replaces its width
  // and keeps its left.
  void SetBounds(Rect *rect) override {
    bounds = *rect;
    if (forced_width >= 0)
      bounds.SetWidth(forced_width);
  }
  int GetPreferredWidth() override { return width_; }
  int GetPreferredHeight() override { return height_; }
  bool IsVisible() override { return visible; }
  bool GetStretchFactors(int *horizontal, int *vertical) override {
    // Returning false leaves both outputs untouched and reports that the control does not stretch.
    if (stretch_h == 0 && stretch_v == 0)
      return false;
    *horizontal = stretch_h;
    *vertical = stretch_v;
    return true;
  }
  bool GetMinRect(Rect *rect) override {
    if (refuse_limits)
      return false;
    // A negative height falls back to the base control's answer; otherwise the limit is the
    // preferred width with the chosen height.
    if (min_height < 0)
      return DESCControl::GetMinRect(rect);
    rect->SetWidth(width_);
    rect->SetHeight(min_height);
    return true;
  }
  bool GetMaxRect(Rect *rect) override {
    if (refuse_limits)
      return false;
    if (max_height < 0)
      return DESCControl::GetMaxRect(rect);
    rect->SetWidth(width_);
    rect->SetHeight(max_height);
    return true;
  }
  // Only changes the preferred height; tests then call OnSizeChanged so the layout learns of it.
  void set_height(int height) { height_ = height; }

  Rect bounds;
  bool visible = true;
  int stretch_h = 0, stretch_v = 0;
  int min_height = -1, max_height = -1;
  int forced_width = -1;
  bool refuse_limits = false; // GetMinRect and GetMaxRect give nothing

private:
  int width_, height_;
};

class FakeParent : public DESCControlParent {
public:
  FakeParent(int dialog, KVUI_descriptor_s *first, KVUI_descriptor_s *last)
      : dialog_(dialog), first_(first), last_(last) {}
  // Counts every layout made, whether from make_layout or the form layout given the dialog and -1.
  DESCLayout *CreateLayout() override {
    ++layouts_created;
    if (make_layout)
      return make_layout(dialog_, GetChildControls());
    return new DESCFormLayout(dialog_, GetChildControls(), -1);
  }
  KVUI_descriptor_s *GetFirstDescriptor() override { return first_; }
  KVUI_descriptor_s *GetLastDescriptor() override { return last_; }
  void assign() { AssignControlParent(); }
  DESCControlVector children() const { return GetChildControls(); }
  // Reads the base class's layout pointer and in-layout flag, so tests can see whether a layout
  // exists or is running.
  bool has_layout() const { return m_layout != nullptr; }
  bool in_layout() const { return m_inLayout; }

  int layouts_created = 0;
  // Another layout than the form layout, when set.
  std::function<DESCLayout *(int dialog, const DESCControlVector &children)> make_layout;

private:
  int dialog_;
  KVUI_descriptor_s *first_, *last_;
};

// One dialog item to build: its descriptor type and the preferred size of its fake control.
struct item_s {
  KVUI_DESCRIPTOR_TYPE type = KVUI_LABEL;
  int width = 10;
  int height = 20;
};

// A dialog whose items each have a fake control, and a parent over them.
class LayoutTest : public DescTest {
protected:
  void SetUp() override {
    DescTest::SetUp();
    deleted_controls = 0;
  }
  void TearDown() override {
    // The parent is deleted before the base fixture's own teardown, and nulled so a second delete
    // does nothing.
    delete parent;
    parent = nullptr;
    DescTest::TearDown();
  }

  void make(std::vector<item_s> items) {
    // Opens a dialog sized for the items, builds one descriptor per item, then gives each
    // descriptor a fake control of the item's size.
    dialog = open(static_cast<int>(items.size()));
    for (const item_s &i : items)
      build(dialog, i.type, "item");
    for (std::size_t n = 0; n < items.size(); ++n)
      controls.push_back(new FakeControl(item(dialog, static_cast<int>(n)), items[n].width,
                                         items[n].height));
    // The parent spans the first to the last item; assign() then runs AssignControlParent over
    // them.
    parent = new FakeParent(dialog, item(dialog, 0), item(dialog, static_cast<int>(items.size()) - 1));
    parent->assign();
  }

  // Gives item n its own attachments instead of the defaults.
  void attach(int n, std::uint8_t mask, std::int16_t top_item = -1) {
    KVUI_descriptor_s *d = item(dialog, n);
    // Clears the default attachments, so only the given mask and top item apply and every other
    // attached item is -1.
    d->use_default_attachments = 0;
    d->attachments = KVUI_attachments_s{};
    d->attachments.form_mask = mask;
    d->attachments.top_item = top_item;
    d->attachments.left_item = d->attachments.right_item = d->attachments.bottom_item = -1;
  }

  Rect layout(Rect form) {
    // DoLayout may change the form, as the page layout does by narrowing it, so the result is the
    // rectangle after layout.
    parent->DoLayout(&form);
    return form;
  }

  static void trace(const char *token) {
    // Raises the checking level and enables the debug token, so messages under that token reach
    // the log that tests read with logged().
    ERROR_set_checking_level(1);
    DEBUG_set_enabled(token, true);
  }

  int dialog = -1;
  std::vector<FakeControl *> controls;
  FakeParent *parent = nullptr;
};

} // namespace uitools_test
