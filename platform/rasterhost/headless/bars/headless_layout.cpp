// Placing the items of shown dialogs, dialog bars and input fields with the
// library's layout classes. Controls live only for one pass: the layer
// keeps the rectangles with the item widgets, not the controls, so nothing
// of it outlives the descriptors it was made from.
//
// The layout classes are the one part of the library a windowing layer
// derives from, so they are exported with all their members; this layer
// links to nothing else of the library (its call-backs go by name) and
// leaves the classes' symbols to the library loaded beside it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "headless/headless_desc.h"
#include "bars/headless_layout_internal.h"
#include "dialogs/headless_desc_internal.h"

namespace hl::layout {
namespace {

using Tarvex::UITools::DESCControl;
using Tarvex::UITools::DESCControlParent;
using Tarvex::UITools::DESCControlVector;
using Tarvex::UITools::DESCLayout;
using Tarvex::UITools::Rect;

// Character cell of the headless font and the height of one line of items.
constexpr int GLYPH_WIDTH = 7;
constexpr int LINE_HEIGHT = 21;
constexpr int FIELD_WIDTH = 80;

int text_width(const char *text) {
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text)) * GLYPH_WIDTH;
}

int width_of(const KVUI_descriptor_s &desc) {
  const int label = text_width(desc.name);
  switch (desc.type) {
  case KVUI_LABEL: return label + 4;
  case KVUI_SEPARATOR: return 2;
  case KVUI_ACTION_BUTTON:
  case KVUI_TOGGLE: return label + 16;
  case KVUI_INTEGER:
  case KVUI_REAL:
  case KVUI_DBAR_REAL:
  case KVUI_STRING: return (label > 0 ? label + 6 : 0) + FIELD_WIDTH;
  default: return label + FIELD_WIDTH;
  }
}

int height_of(const KVUI_descriptor_s &desc) {
  return desc.type == KVUI_SEPARATOR ? 2 : LINE_HEIGHT;
}

class Control final : public DESCControl {
public:
  // The widget, the preferred size and the visibility are found once: no
  // widget comes or goes and no item changes while a pass runs.
  explicit Control(KVUI_descriptor_s *desc)
      : DESCControl(desc), desc_(desc), widget_(hl::desc::find_widget(desc->widget)),
        width_(width_of(*desc)), height_(height_of(*desc)),
        visible_(widget_ != nullptr ? widget_->visible : desc->vis != 0) {
    desc->control = this;
  }
  // The descriptor is live for the whole pass; it forgets its control here.
  ~Control() override {
    if (desc_->control == this)
      desc_->control = nullptr;
  }
  void GetBounds(Rect *rect) override { *rect = bounds_; }
  void SetBounds(Rect *rect) override { bounds_ = *rect; }
  int GetPreferredWidth() override { return width_; }
  int GetPreferredHeight() override { return height_; }
  bool IsVisible() override { return visible_; }
  // The widget keeps where the pass placed it.
  void keep_bounds() const {
    if (widget_ == nullptr)
      return;
    widget_->laid_out = true;
    widget_->left = bounds_.Left();
    widget_->top = bounds_.Top();
    widget_->right = bounds_.Right();
    widget_->bottom = bounds_.Bottom();
  }

private:
  KVUI_descriptor_s *desc_;
  HL_desc_widget_s *widget_;
  int width_;
  int height_;
  bool visible_;
  Rect bounds_;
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
  Parent(int dialog, KVUI_descriptor_s *first, KVUI_descriptor_s *last, kind_e kind,
         std::vector<Control> &controls)
      : dialog_(dialog), first_(first), last_(last), kind_(kind), controls_(controls) {}
  ~Parent() override {
    m_layout.reset();
    closing_ = true;
    controls_.clear();
  }
  DESCLayout *CreateLayout() override {
    switch (kind_) {
    case kind_e::dialog_bar: return new Tarvex::UITools::DESCDialogBarLayout(children_);
    case kind_e::static_input_field:
      return new Tarvex::UITools::DESCStaticGwifLayout(dialog_, children_);
    case kind_e::form: break;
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
  kind_e kind_;
  std::vector<Control> &controls_;
  DESCControlVector children_;
  bool closing_ = false;
};

// Items that take a place of their own in the layout: the headless layer
// draws containers flat, so their begin and end markers take none.
bool placed(const KVUI_descriptor_s &desc) {
  switch (desc.type) {
  case KVUI_NULL_DESCRIPTOR:
  case KVUI_BEGIN_SCROLLED_WINDOW:
  case KVUI_END_SCROLLED_WINDOW:
  case KVUI_BEGIN_ROW_COLUMN:
  case KVUI_END_ROW_COLUMN:
  case KVUI_BEGIN_TAB_CONTROL:
  case KVUI_END_TAB_CONTROL:
  case KVUI_BEGIN_TAB:
  case KVUI_END_TAB:
  case KVUI_BEGIN_GROUP:
  case KVUI_END_GROUP:
  case KVUI_PULL_DOWN:
  case KVUI_BEGIN_COMPONENT:
  case KVUI_END_COMPONENT:
  case KVUI_BEGIN_BLOCK:
  case KVUI_END_BLOCK: return false;
  default: return desc.widget != nullptr;
  }
}

} // namespace

int preferred_width(const KVUI_descriptor_s &desc) { return width_of(desc); }

int preferred_height(const KVUI_descriptor_s &desc) { return height_of(desc); }

Rect lay_out(int dialog, KVUI_descriptor_s *descs, int count, kind_e kind, const Rect *area) {
  if (descs == nullptr || count <= 0)
    return Rect();
  control_block block(static_cast<std::size_t>(count));
  std::vector<Control> &controls = block.controls();
  for (int i = 0; i < count; ++i) {
    if (descs[i].control != nullptr)
      descs[i].control = nullptr; // a control of an earlier pass is long gone
    if (placed(descs[i]))
      controls.emplace_back(&descs[i]);
  }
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
  for (const Control &c : controls)
    c.keep_bounds();
  return used;
}

bool rect_of(const void *widget, Rect *rect) {
  const HL_desc_widget_s *found = hl::desc::find_widget(widget);
  if (found == nullptr || !found->laid_out)
    return false;
  *rect = Rect(found->left, found->top, found->right, found->bottom);
  return true;
}

void forget(const void *widget) {
  if (HL_desc_widget_s *found = HL_desc_find_widget(widget))
    found->laid_out = false;
}

void reset() { g_spare_blocks.clear(); }

} // namespace hl::layout
