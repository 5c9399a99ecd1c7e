// The headless layer's layout pass: controls over the items the layer
// hands over and a parent that chooses the layout a toolkit would. Controls
// live only for one pass. The layout classes are the one part of the
// library a windowing layer derives from; this file is linked into the
// program beside the library, which defines them.
#include <algorithm>
#include <vector>

#include "headless/headless_layout_pass.h"

namespace {

using Tarvex::UITools::DESCControl;
using Tarvex::UITools::DESCControlParent;
using Tarvex::UITools::DESCControlVector;
using Tarvex::UITools::DESCLayout;
using Tarvex::UITools::Rect;

class Control final : public DESCControl {
public:
  explicit Control(HL_layout_item_s *item) : DESCControl(item->desc), item_(item) {
    item->desc->control = this;
  }
  // The descriptor is live for the whole pass; it forgets its control here.
  ~Control() override {
    if (item_->desc->control == this)
      item_->desc->control = nullptr;
  }
  void GetBounds(Rect *rect) override { *rect = item_->bounds; }
  void SetBounds(Rect *rect) override { item_->bounds = *rect; }
  int GetPreferredWidth() override { return item_->width; }
  int GetPreferredHeight() override { return item_->height; }
  bool IsVisible() override { return item_->visible; }

private:
  HL_layout_item_s *item_;
};

// The controls of one pass, made together in one block that later passes
// use again (a pass inside a pass takes a block of its own).
std::vector<std::vector<Control>> g_spare_blocks;

class control_block {
public:
  explicit control_block(std::size_t count) {
    if (!g_spare_blocks.empty()) {
      controls_ = std::move(g_spare_blocks.back());
      g_spare_blocks.pop_back();
    }
    // Reserved before the first control is made: the controls never move.
    controls_.reserve(count);
  }
  control_block(const control_block &) = delete;
  control_block &operator=(const control_block &) = delete;
  ~control_block() {
    controls_.clear();
    try {
      g_spare_blocks.push_back(std::move(controls_));
    } catch (...) {
    }
  }
  std::vector<Control> &controls() { return controls_; }

private:
  std::vector<Control> controls_;
};

// The parent of one pass. Its controls stand in the pass's block rather
// than each on its own: the parent lists them as its children and lets
// them go before its layout and itself.
class Parent final : public DESCControlParent {
public:
  Parent(int dialog, KVUI_descriptor_s *first, KVUI_descriptor_s *last, HL_layout_kind_e kind,
         std::vector<Control> &controls)
      : dialog_(dialog), first_(first), last_(last), kind_(kind), controls_(controls) {}
  ~Parent() override {
    m_layout.reset();
    closing_ = true;
    controls_.clear();
  }
  DESCLayout *CreateLayout() override {
    switch (kind_) {
    case HL_layout_kind_e::dialog_bar: return new Tarvex::UITools::DESCDialogBarLayout(children_);
    case HL_layout_kind_e::static_input_field:
      return new Tarvex::UITools::DESCStaticGwifLayout(dialog_, children_);
    case HL_layout_kind_e::form: break;
    }
    return new Tarvex::UITools::DESCFormLayout(dialog_, children_, -1);
  }
  void AddChildControl(DESCControl *control) override {
    children_.push_back(control);
    m_layout.reset();
  }
  void RemoveChildControl(DESCControl *control) override {
    if (closing_)
      return;
    const auto found = std::find(children_.begin(), children_.end(), control);
    if (found != children_.end())
      children_.erase(found);
    m_layout.reset();
  }
  KVUI_descriptor_s *GetFirstDescriptor() override { return first_; }
  KVUI_descriptor_s *GetLastDescriptor() override { return last_; }
  // The controls of the pass, in item order, become the children.
  void adopt() {
    children_.reserve(controls_.size());
    for (Control &control : controls_)
      control.SetControlParent(this);
  }

private:
  int dialog_;
  KVUI_descriptor_s *first_;
  KVUI_descriptor_s *last_;
  HL_layout_kind_e kind_;
  std::vector<Control> &controls_;
  DESCControlVector children_;
  bool closing_ = false;
};

Rect lay_out(int dialog, KVUI_descriptor_s *descs, int count, HL_layout_kind_e kind,
             HL_layout_item_s *items, int item_count, const Rect *area) {
  control_block block(static_cast<std::size_t>(item_count));
  std::vector<Control> &controls = block.controls();
  for (int i = 0; i < item_count; ++i)
    controls.emplace_back(&items[i]);
  Parent parent(dialog, &descs[0], &descs[count - 1], kind, controls);
  parent.adopt();
  Rect used;
  if (area != nullptr) {
    used = *area;
  } else {
    parent.ComputePreferredBounds(&used);
    used.MoveToXY(0, 0);
  }
  parent.DoLayout(&used);
  return used;
}

void reset() { g_spare_blocks.clear(); }

constexpr HL_layout_pass_s PASS = {lay_out, reset};

} // namespace

const HL_layout_pass_s *HL_layout_pass() { return &PASS; }
