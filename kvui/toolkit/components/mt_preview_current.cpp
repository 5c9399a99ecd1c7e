// The preview component: a picture drawn into a drawing area through the
// graphics device's 2-D overlay, or the text "No preview available" in a
// scrolled window over it when there is no picture.
#include "basesvc/memory/sm.h"
#include "kvui/toolkit/components/mt_component_internal.h"
#include "winlayer/graphics/aw2d.h"
#include <kvui/component.h>
#include <kvui/mt.h>
#include <kvui/mt_init.h>
#include <kvui/mt_preview.h>
#include <kvui/mt_runtime.h>

namespace {

// Text of the label shown in the scrolled window when there is no picture.
constexpr const char *NO_PREVIEW = "No preview available";
// The windowing layer asks a drawing area to redraw (27) and tells it that
// it was resized (28).
constexpr std::int32_t REDRAW_REASON = 27;
constexpr std::int32_t RESIZE_REASON = 28;
// Indices into the item array ask_items fills; N_ITEMS is the count ask_n_items reports.
enum item_s : int { AREA = 0, LABEL_WINDOW = 1, LABEL = 2, LABEL_WINDOW_END = 3, SHOW = 4, N_ITEMS = 5 };

// `base` comes first so a component pointer casts straight back to its preview_s in `of`.
struct preview_s {
  MT_component_s base;
  const MT_preview_data_s *creation_data;
  // Null while no picture is shown; made in show, deleted when an empty picture arrives or in
  // destroy.
  AW2D__context_s *context;
  int width;
  int height;
  int border_thickness;
};

preview_s *of(MT_component_s *component) { return reinterpret_cast<preview_s *>(component); }

bool has_picture(const MT_preview_data_s *data) {
  // A picture needs a positive width and height and pixels; width 0 falls back to the label.
  return data != nullptr && data->width > 0 && data->height > 0 && data->pixels != nullptr;
}

void draw(preview_s *p) {
  if (p->context == nullptr)
    return;
  AW2D_start(p->context);
  AW2D_stop(p->context);
}

void show(preview_s *p, const MT_preview_data_s *data) {
  DLG_cb_data_s *handle = MT_ask_component_dialog_data(&p->base);
  // Without a picture the context is dropped and the label window is made visible over the area.
  if (!has_picture(data)) {
    if (p->context != nullptr) {
      AW2D_delete_context(p->context);
      p->context = nullptr;
    }
    mtChangeItemVisibility(handle, LABEL_WINDOW, true);
    return;
  }
  mtChangeItemVisibility(handle, LABEL_WINDOW, false);
  AW2D_context_attributes_s attributes;
  attributes.mask = AW2D_ATTR_IMAGE;
  attributes.use_given_image = true;
  attributes.width = data->width;
  attributes.height = data->height;
  attributes.pixels = data->pixels;
  // An existing context is given the new image; otherwise one is made on the area's widget.
  if (p->context != nullptr) {
    AW2D_set_context_attributes(p->context, &attributes);
  } else {
    const KVUI_descriptor_s *area = DESC_ask_dialog_descriptor(handle, AREA);
    p->context = AW2D_create_context(area == nullptr ? nullptr : area->widget, &attributes);
  }
  draw(p);
}

int redraw_cb(DLG_cb_data_s *, void *client_data, void *) {
  draw(static_cast<preview_s *>(client_data));
  // Serves both redraw and resize, each just drawing again.
  return 1;
}

// Runs as the SHOW post-constructor item, after the dialog is built, so the creation picture
// appears at once.
int show_creation_data(DLG_cb_data_s *, void *client_data, void *) {
  auto *p = static_cast<preview_s *>(client_data);
  show(p, p->creation_data);
  return 1;
}

// ---- Methods ----

MT_component_s *create(void *data) {
  // Persistent memory, zeroed so context starts null; destroy frees it with SM_free.
  auto *p = static_cast<preview_s *>(SM_calloc_persistent(1, sizeof(preview_s)));
  if (p == nullptr)
    return nullptr;
  p->creation_data = static_cast<const MT_preview_data_s *>(data);
  // 100 by 100 unless the item's attributes give a nonzero size.
  p->width = 100;
  p->height = 100;
  p->border_thickness = -1;
  return &p->base;
}

void destroy(MT_component_s *component) {
  preview_s *p = of(component);
  if (p->context != nullptr)
    AW2D_delete_context(p->context);
  SM_free(p);
}

void init_comp(MT_component_s *component, MT_item_s *item) {
  preview_s *p = of(component);
  const MT_element_attributes_s *a = item == nullptr ? nullptr : item->attribs;
  if (a == nullptr)
    return;
  if (a->width != 0)
    p->width = a->width;
  if (a->height != 0)
    p->height = a->height;
  // Taken whenever attributes exist, even 0; without attributes it stays -1.
  p->border_thickness = a->border_thickness;
}

int ask_n_items(MT_component_s *) { return N_ITEMS; }

void ask_items(MT_component_s *component, MT_item_s *items) {
  preview_s *p = of(component);
  items[AREA].type = MT_DRAWING_AREA;
  items[LABEL_WINDOW].type = MT_BEGIN_SCROLLED_WINDOW;
  items[LABEL_WINDOW].size = 0;
  items[LABEL].type = MT_LABEL;
  items[LABEL].label = NO_PREVIEW;
  items[LABEL_WINDOW_END].type = MT_END_SCROLLED_WINDOW;
  items[SHOW].type = MT_DIALOG_POST_CONSTRUCTOR;
  items[SHOW].proc1 = show_creation_data;
  items[SHOW].data1 = p;
  // The area is attached top-left with its size, border and callbacks for both redraw and resize,
  // that list ending in 0; the label window is attached on all four sides so it covers the area;
  // the label is centered.
  mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &items[AREA], MT_KEY_WIDTH, p->width,
                            MT_KEY_HEIGHT, p->height, MT_KEY_BORDER_THICKNESS, p->border_thickness,
                            MT_KEY_ATTACH_FORM, MT_SIDE_TOP, MT_KEY_ATTACH_FORM, MT_SIDE_LEFT,
                            MT_KEY_CALLBACKS, REDRAW_REASON, redraw_cb, p, RESIZE_REASON, redraw_cb,
                            p, 0, MT_KEY_END,
                            1, &items[LABEL_WINDOW], MT_KEY_ATTACH_FORM, MT_SIDE_TOP,
                            MT_KEY_ATTACH_FORM, MT_SIDE_BOTTOM, MT_KEY_ATTACH_FORM, MT_SIDE_LEFT,
                            MT_KEY_ATTACH_FORM, MT_SIDE_RIGHT, MT_KEY_BORDER_THICKNESS,
                            p->border_thickness, MT_KEY_END,
                            1, &items[LABEL], MT_KEY_ATTACH_FORM, MT_SIDE_TOP, MT_KEY_ATTACH_FORM,
                            MT_SIDE_BOTTOM, MT_KEY_ATTACH_FORM, MT_SIDE_LEFT, MT_KEY_CENTERED,
                            MT_KEY_END, 0);
}

void reset_value(MT_component_s *component) {
  preview_s *p = of(component);
  // Without creation data a reset leaves the preview as it is.
  if (p->creation_data != nullptr)
    show(p, p->creation_data);
}

void set_value(MT_component_s *component, const void *value) {
  // The value is read as MT_preview_data_s; null or empty shows the label.
  show(of(component), static_cast<const MT_preview_data_s *>(value));
}

} // namespace

namespace kvui::mtc {

void register_preview_component() {
  const MT_component_function_t methods[] = {
      {MT_COMP_CREATE, MT_comp_fn(&create)},
      {MT_COMP_DESTROY, MT_comp_fn(&destroy)},
      {MT_COMP_INIT_COMP, MT_comp_fn(&init_comp)},
      {MT_COMP_ASK_N_ITEMS, MT_comp_fn(&ask_n_items)},
      {MT_COMP_ASK_ITEMS, MT_comp_fn(&ask_items)},
      {MT_COMP_RESET_VALUE, MT_comp_fn(&reset_value)},
      {MT_COMP_SET_VALUE, MT_comp_fn(&set_value)},
      {MT_COMP_END_OF_METHODS, nullptr}};
  MT_register_component(MT_PREVIEW_GUID, MT_PREVIEW_NAME, MT_NULL_ITEM, methods, nullptr);
}

} // namespace kvui::mtc
