// Placing the items of shown dialogs, dialog bars and input fields: the
// layer says what each item asks for, the driver's pass places them with the
// library's layout classes, and each item widget keeps where it was placed,
// so nothing of a pass outlives the descriptors it was made from.
#include <cstring>
#include <vector>

#include "headless/headless_desc.h"
#include "bars/headless_layout_internal.h"
#include "dialogs/headless_desc_internal.h"

namespace hl::layout {
namespace {

using Tarvex::UITools::Rect;

const HL_layout_pass_s *g_pass = nullptr;

// The items of one pass, in buffers that later passes use again (a pass
// inside a pass takes a buffer of its own).
std::vector<std::vector<HL_layout_item_s>> g_spare_items;

class item_buffer {
public:
  item_buffer() {
    if (!g_spare_items.empty()) {
      items_ = std::move(g_spare_items.back());
      g_spare_items.pop_back();
    }
  }
  item_buffer(const item_buffer &) = delete;
  item_buffer &operator=(const item_buffer &) = delete;
  ~item_buffer() {
    items_.clear();
    try {
      g_spare_items.push_back(std::move(items_));
    } catch (...) {
    }
  }
  std::vector<HL_layout_item_s> &items() { return items_; }

private:
  std::vector<HL_layout_item_s> items_;
};

// The widget keeps where the pass placed its item.
void keep_bounds(const HL_layout_item_s &item) {
  HL_desc_widget_s *widget = hl::desc::find_widget(item.desc->widget);
  if (widget == nullptr)
    return;
  widget->laid_out = true;
  widget->left = item.bounds.Left();
  widget->top = item.bounds.Top();
  widget->right = item.bounds.Right();
  widget->bottom = item.bounds.Bottom();
}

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

void use_pass(const HL_layout_pass_s *pass) { g_pass = pass; }

Rect lay_out(int dialog, KVUI_descriptor_s *descs, int count, kind_e kind, const Rect *area) {
  if (descs == nullptr || count <= 0 || g_pass == nullptr)
    return Rect();
  item_buffer buffer;
  std::vector<HL_layout_item_s> &items = buffer.items();
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (descs[i].control != nullptr)
      descs[i].control = nullptr; // a control of an earlier pass is long gone
    if (!placed(descs[i]))
      continue;
    // The widget and the visibility are found once: no widget comes or goes
    // and no item changes while a pass runs.
    const HL_desc_widget_s *widget = hl::desc::find_widget(descs[i].widget);
    items.push_back({&descs[i], width_of(descs[i]), height_of(descs[i]),
                     widget != nullptr ? widget->visible : descs[i].vis != 0, Rect()});
  }
  const Rect used = g_pass->lay_out(dialog, descs, count, kind, items.data(),
                                    static_cast<int>(items.size()), area);
  for (const HL_layout_item_s &item : items)
    keep_bounds(item);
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

void reset() {
  g_spare_items.clear();
  if (g_pass != nullptr)
    g_pass->reset();
}

} // namespace hl::layout
