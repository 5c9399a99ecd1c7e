// Placing the items of shown dialogs, dialog bars and input fields with the
// library's layout classes. Controls live only for one pass: the layer
// keeps the rectangles, not the controls, so nothing of it outlives the
// descriptors it was made from.
//
// The layout classes are the one part of the library a windowing layer
// derives from, so they are exported with all their members; this layer
// links to nothing else of the library (its call-backs go by name) and
// leaves the classes' symbols to the library loaded beside it.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "headless/headless_desc.h"
#include "bars/headless_layout_internal.h"
#include "pointer_map.h"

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

hl::pointer_map<Rect> g_rects;

// Every pass makes and deletes a control per item: their blocks are kept
// for the next pass rather than taken from the system's memory each time.
std::vector<void *> g_spare_controls;

int text_width(const char *text) {
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text)) * GLYPH_WIDTH;
}

class Control : public DESCControl {
public:
  static void *operator new(std::size_t size) {
    if (size != sizeof(Control) || g_spare_controls.empty())
      return ::operator new(size);
    void *block = g_spare_controls.back();
    g_spare_controls.pop_back();
    return block;
  }
  static void operator delete(void *block, std::size_t size) noexcept {
    if (block == nullptr)
      return;
    if (size != sizeof(Control)) {
      ::operator delete(block);
      return;
    }
    try {
      g_spare_controls.push_back(block);
    } catch (...) {
      ::operator delete(block);
    }
  }
  // The widget and the preferred size are found once: no widget comes or
  // goes and no item changes while a pass runs.
  explicit Control(KVUI_descriptor_s *desc)
      : DESCControl(desc), desc_(desc), widget_(HL_desc_find_widget(desc->widget)),
        width_(preferred_width(*desc)), height_(preferred_height(*desc)) {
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
  bool IsVisible() override { return widget_ != nullptr ? widget_->visible : desc_->vis != 0; }
  const Rect &bounds() const { return bounds_; }
  KVUI_descriptor_s *desc() const { return desc_; }

private:
  KVUI_descriptor_s *desc_;
  const HL_desc_widget_s *widget_;
  int width_;
  int height_;
  Rect bounds_;
};

class Parent : public DESCControlParent {
public:
  Parent(int dialog, KVUI_descriptor_s *first, KVUI_descriptor_s *last, kind_e kind)
      : dialog_(dialog), first_(first), last_(last), kind_(kind) {}
  DESCLayout *CreateLayout() override {
    switch (kind_) {
    case kind_e::dialog_bar: return new Tarvex::UITools::DESCDialogBarLayout(GetChildControls());
    case kind_e::static_input_field:
      return new Tarvex::UITools::DESCStaticGwifLayout(dialog_, GetChildControls());
    case kind_e::form: break;
    }
    return new Tarvex::UITools::DESCFormLayout(dialog_, GetChildControls(), -1);
  }
  KVUI_descriptor_s *GetFirstDescriptor() override { return first_; }
  KVUI_descriptor_s *GetLastDescriptor() override { return last_; }
  void adopt() { AssignControlParent(); }

private:
  int dialog_;
  KVUI_descriptor_s *first_;
  KVUI_descriptor_s *last_;
  kind_e kind_;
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

int preferred_width(const KVUI_descriptor_s &desc) {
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

int preferred_height(const KVUI_descriptor_s &desc) {
  return desc.type == KVUI_SEPARATOR ? 2 : LINE_HEIGHT;
}

Rect lay_out(int dialog, KVUI_descriptor_s *descs, int count, kind_e kind, const Rect *area) {
  if (descs == nullptr || count <= 0)
    return Rect();
  std::vector<Control *> controls;
  controls.reserve(static_cast<std::size_t>(count));
  // Controls made now; the parent owns them once it adopts them.
  for (int i = 0; i < count; ++i) {
    if (descs[i].control != nullptr)
      descs[i].control = nullptr; // a control of an earlier pass is long gone
    if (placed(descs[i]))
      controls.push_back(new Control(&descs[i]));
  }
  auto parent = std::make_unique<Parent>(dialog, &descs[0], &descs[count - 1], kind);
  parent->adopt();
  Rect used;
  if (area != nullptr) {
    used = *area;
  } else {
    parent->ComputePreferredBounds(&used);
    used.MoveToXY(0, 0);
  }
  parent->DoLayout(&used);
  for (const Control *c : controls)
    g_rects[c->desc()->widget] = c->bounds();
  return used;
}

bool rect_of(const void *widget, Rect *rect) {
  const Rect *found = g_rects.find(widget);
  if (found == nullptr)
    return false;
  *rect = *found;
  return true;
}

void forget(const void *widget) { g_rects.erase(widget); }

void reset() {
  g_rects.clear();
  for (void *block : g_spare_controls)
    ::operator delete(block);
  g_spare_controls.clear();
}

} // namespace hl::layout
