// The palette page's "Edit Background" dialog: the background types and
// graduated colours of shaded and wireframe views and the plain colour,
// each change shown at once on the graphics window; Cancel puts back what
// the window showed, OK keeps it.
#include "kvui/toolkit/colour/uico_page_internal.h"

#include <array>
#include <cmath>

#include "kvui/base/session_state.h"
#include "rendersvc/dss.h"
#include <kvui/mt_boxes.h>
#include <kvui/mt_runtime.h>
#include <kvui/mt_support.h>

namespace kvui::colour::page {
namespace {

// Runs a modal dialog that edits the page state's background record and the plain colour, which is
// palette entry 0, and shows each change on the graphics window through CGP_change_part_attr.
// edit_background fills the record from the display settings and snapshots it, with the plain
// colour and the page's modified flag, into the file-level run_s before building the items. Type
// menus and colour buttons write into the state and preview it. OK commits the palette and stores
// the background only if it changed, while any other response restores the snapshot and previews
// it again. The face drawing contexts exist only from the post-constructor callback until the
// dialog returns.
constexpr const char *CUE = "Specify background";
constexpr const char *TITLE = "Edit Background";
constexpr const char *EDIT_TITLE = "Edit color";
constexpr int FACE_WIDTH = 40, FACE_HEIGHT = 20;
constexpr const char *TYPE_LABELS[] = {"Plain", "Graduated"};
// Components at or below this magnitude become exactly 0 in the window's single-precision record.
constexpr double NEGLIGIBLE = 1e-16;

// NO_VIEW marks the plain colour item, which belongs to neither view kind and has no type menu.
enum view_t { SHADED, WIREFRAME, NO_VIEW };
using rgb_t = std::array<double, 3>;

// A colour item of the dialog: the button, its face and the colour it
// edits (a graduated colour of one view kind, or the plain colour).
struct colour_item_s {
  int button;
  int face;
  const char *label;
  view_t view;
  // Member pointer to the view kind's three-component array in the graduate data; null selects the
  // plain colour instead.
  double (DISPLAY_graduate_data_s::*graduated)[3];
};
// Order matters: index i here is the index bound by colour_cb<i> and the slot r.faces[i], and the
// static_assert below keeps the callback table the same length.
constexpr colour_item_s COLOUR_ITEMS[] = {
    {UICO_BG_SHADED_TOP, UICO_BG_SHADED_TOP_FACE, "Top", SHADED, &DISPLAY_graduate_data_s::shaded_top},
    {UICO_BG_SHADED_BOTTOM, UICO_BG_SHADED_BOTTOM_FACE, "Bottom", SHADED, &DISPLAY_graduate_data_s::shaded_bottom},
    {UICO_BG_WIRE_TOP, UICO_BG_WIRE_TOP_FACE, "Top", WIREFRAME, &DISPLAY_graduate_data_s::wire_top},
    {UICO_BG_WIRE_BOTTOM, UICO_BG_WIRE_BOTTOM_FACE, "Bottom", WIREFRAME, &DISPLAY_graduate_data_s::wire_bottom},
    {UICO_BG_PLAIN, UICO_BG_PLAIN_FACE, "Plain Color", NO_VIEW, nullptr},
};
constexpr int COLOUR_ITEM_COUNT = static_cast<int>(std::size(COLOUR_ITEMS));

// State of one dialog run, shared by every callback; edit_background resets it before each run,
// and the session registration frees the faces and resets it.
struct run_s {
  DLG_cb_data_s *page = nullptr; // the palette page under the dialog
  int shaded_type = 0;           // the type menus' variables
  int wire_type = 0;
  std::array<AW2D__context_s *, COLOUR_ITEM_COUNT> faces{};
  // What Cancel puts back.
  background_s opened;
  // Palette entry 0 and the page's modified flag as they were when the dialog opened.
  COLOR_entry_t opened_plain;
  bool opened_modified = false;
};
run_s r;

// Each slot is nulled after deletion so that a second call does not delete the same context again.
void free_faces() {
  for (AW2D__context_s *&face : r.faces) {
    AW2D_delete_context(face);
    face = nullptr;
  }
}
const session_registration reg{"colour page background", [] {
                                 free_faces();
                                 r = run_s{};
                               }};

background_s &bg() { return state().background; }
// Because the plain background is the working palette's entry 0, editing it here edits the palette
// itself.
COLOR_entry_t &plain() { return state().working.entries[0]; }

// Returns a reference so that callers can both read and assign the type of a view kind.
int &type_of(view_t view) { return view == SHADED ? bg().shaded_type : bg().wire_type; }

rgb_t colour_of(const colour_item_s &item) {
  if (item.graduated == nullptr)
    return {plain().red, plain().green, plain().blue};
  const double *rgb = bg().graduate.*item.graduated;
  return {rgb[0], rgb[1], rgb[2]};
}

void set_colour(const colour_item_s &item, const rgb_t &rgb) {
  if (item.graduated == nullptr) {
    plain().red = rgb[0];
    plain().green = rgb[1];
    plain().blue = rgb[2];
    return;
  }
  std::copy(rgb.begin(), rgb.end(), bg().graduate.*item.graduated);
}

// Packs the clamped components as 8-bit red, green and blue, from high byte to low: {1.0, 0.5,
// 0.0} gives 255<<16 | 128<<8 | 0, which is 0xFF8000.
int packed(const rgb_t &rgb) {
  int value = 0;
  for (double v : rgb)
    value = value << 8 | static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
  return value;
}

void draw_face(int index) {
  const int colour = packed(colour_of(COLOUR_ITEMS[index]));
  // Used only while the dialog is up, after on_constructed has created the context for this slot.
  UICO_draw_mt_color_item(r.faces[static_cast<std::size_t>(index)], FACE_WIDTH, FACE_HEIGHT, 1, &colour, true);
}

// The window's record: graduated colours in single precision, with
// negligible components made exactly 0.
CGP_part_attr_s part_record() {
  const auto single = [](const double *from, float *to) {
    for (int i = 0; i < 3; ++i)
      to[i] = std::fabs(from[i]) <= NEGLIGIBLE ? 0.0f : static_cast<float>(from[i]);
  };
  const background_s &b = bg();
  CGP_part_attr_s a{};
  a.part = b.part;
  a.shaded_type = b.shaded_type;
  a.wire_type = b.wire_type;
  single(b.graduate.shaded_top, a.shaded_top);
  single(b.graduate.shaded_bottom, a.shaded_bottom);
  single(b.graduate.wire_top, a.wire_top);
  single(b.graduate.wire_bottom, a.wire_bottom);
  const double p[3] = {plain().red, plain().green, plain().blue};
  single(p, a.plain);
  return a;
}

// Shows the record on the window at once; nothing reaches the display settings until OK.
void preview() {
  const CGP_part_attr_s a = part_record();
  CGP_change_part_attr(&a, CGP_PART_ATTR_BACKGROUND);
}

// The top and bottom items of a view kind answer only for graduated views.
void show_sensitivity(DLG_cb_data_s *dialog) {
  for (const colour_item_s &item : COLOUR_ITEMS) {
    if (item.view == NO_VIEW)
      continue;
    // Only DISPLAY_BACKGROUND_GRADUATED enables the view kind's items; any other type disables
    // them.
    const int on = type_of(item.view) == DISPLAY_BACKGROUND_GRADUATED ? 1 : 0;
    mtChangeItemSensitivity(dialog, item.button, on);
    mtChangeItemSensitivity(dialog, item.face, on);
  }
}

// Sets the flag that kept() checks before storing the background.
void changed() {
  bg().modified = true;
  preview();
}

// Runs once the widgets exist, which both the sensitivity changes and creating a context on each
// face's widget id need.
int on_constructed(DLG_cb_data_s *dialog, void *, void *) {
  show_sensitivity(dialog);
  for (int i = 0; i < COLOUR_ITEM_COUNT; ++i) {
    AW2D_context_attributes_s attributes;
    attributes.width = FACE_WIDTH;
    attributes.height = FACE_HEIGHT;
    r.faces[static_cast<std::size_t>(i)] =
        AW2D_create_context(MT_ask_widget_id(dialog, COLOUR_ITEMS[i].face), &attributes);
    draw_face(i);
  }
  return 0;
}

int type_chosen(DLG_cb_data_s *dialog, view_t view, int item) {
  KVUI_value_cb_s value{};
  mtAskItemValue(dialog, item, &value);
  // Any menu value other than graduated counts as plain, so the stored type is always one of the
  // two.
  const int type = value.integer_value == DISPLAY_BACKGROUND_GRADUATED ? DISPLAY_BACKGROUND_GRADUATED
                                                                       : DISPLAY_BACKGROUND_PLAIN;
  // Choosing the type already in force changes nothing and triggers no preview.
  if (type == type_of(view))
    return 0;
  type_of(view) = type;
  show_sensitivity(dialog);
  changed();
  return 0;
}

int colour_pressed(DLG_cb_data_s *, int index) {
  const colour_item_s &item = COLOUR_ITEMS[index];
  rgb_t in = colour_of(item), out = in;
  // in and out both start as the current colour; any response other than OK leaves the colour
  // untouched.
  if (UICO_select_color_dialog(EDIT_TITLE, item.label, in.data(), out.data(), nullptr, nullptr) != MT_RESPONSE_OK)
    return 0;
  for (double &v : out)
    v = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
  set_colour(item, out);
  draw_face(index);
  // The plain colour is a palette entry, so the palette page is marked modified too, and the
  // change is always previewed.
  if (item.view == NO_VIEW) {
    mark_modified(r.page);
    changed();
  } else {
    bg().modified = true;
    // A graduated colour is previewed only while its view kind is graduated; otherwise it is only
    // recorded for OK.
    if (type_of(item.view) == DISPLAY_BACKGROUND_GRADUATED)
      preview();
  }
  return 0;
}

int defaults_pressed(DLG_cb_data_s *, void *, void *) {
  // Only the graduated colours are reset; the types and the plain colour keep their values, so
  // only graduated faces are redrawn.
  DISPLAY_ask_default_graduate_background_data(&bg().graduate);
  for (int i = 0; i < COLOUR_ITEM_COUNT; ++i)
    if (COLOUR_ITEMS[i].view != NO_VIEW)
      draw_face(i);
  changed();
  return 0;
}

// Binds each colour item's index at compile time, because the item callbacks receive no index.
template <int I> int colour_cb(DLG_cb_data_s *dialog, void *, void *) { return colour_pressed(dialog, I); }
constexpr KVUI_cb_fn_t COLOUR_CALLBACKS[] = {colour_cb<0>, colour_cb<1>, colour_cb<2>, colour_cb<3>, colour_cb<4>};
static_assert(std::size(COLOUR_CALLBACKS) == std::size(COLOUR_ITEMS));

std::vector<MT_item_s> dialog_items(MT_options_s *types) {
  // Items are indexed by the UICO_BG_ ids, so each id must be below UICO_BG_ITEM_COUNT; the
  // post-constructor item goes after them.
  std::vector<MT_item_s> items(UICO_BG_ITEM_COUNT);
  items[UICO_BG_SHADED_LABEL] = item(MT_LABEL, "Shaded Views");
  items[UICO_BG_SHADED_TYPE] = item(MT_OPTION_MENU, nullptr, &r.shaded_type);
  on(items[UICO_BG_SHADED_TYPE], KVUI_ACTIVATE_REASON,
     [](DLG_cb_data_s *d, void *, void *) { return type_chosen(d, SHADED, UICO_BG_SHADED_TYPE); });
  items[UICO_BG_WIRE_LABEL] = item(MT_LABEL, "Wireframe Views");
  items[UICO_BG_WIRE_TYPE] = item(MT_OPTION_MENU, nullptr, &r.wire_type);
  on(items[UICO_BG_WIRE_TYPE], KVUI_ACTIVATE_REASON,
     [](DLG_cb_data_s *d, void *, void *) { return type_chosen(d, WIREFRAME, UICO_BG_WIRE_TYPE); });
  for (const int menu : {UICO_BG_SHADED_TYPE, UICO_BG_WIRE_TYPE}) {
    // types points to a local of edit_background, which lives until mtDialogExtended returns.
    items[menu].options = types;
    items[menu].is_hot = 1;
  }
  for (int i = 0; i < COLOUR_ITEM_COUNT; ++i) {
    const colour_item_s &c = COLOUR_ITEMS[i];
    items[c.button] = item(MT_ACTION_BUTTON, c.label);
    on(items[c.button], KVUI_ACTIVATE_REASON, COLOUR_CALLBACKS[i]);
    items[c.face] = item(MT_DRAWING_AREA, nullptr);
    mtVaAddExtendedAttributes(ELEMENT_ALLOCATE, 1, &items[c.face], MT_KEY_WIDTH, FACE_WIDTH, MT_KEY_HEIGHT,
                              FACE_HEIGHT, MT_KEY_END, 0);
  }
  items[UICO_BG_DEFAULTS] = item(MT_ACTION_BUTTON, "Default Graduated Colors");
  on(items[UICO_BG_DEFAULTS], KVUI_ACTIVATE_REASON, defaults_pressed);
  MT_item_s constructed = item(MT_DIALOG_POST_CONSTRUCTOR, nullptr);
  constructed.proc1 = on_constructed;
  items.push_back(constructed);
  return items;
}

void cancelled() {
  // Restores the record, plain colour, modified flag and undo button from the opening snapshot,
  // then previews so that the window shows the opening background again.
  bg() = r.opened;
  plain() = r.opened_plain;
  state().modified = r.opened_modified;
  set_button(r.page, UICO_PAGE_UNDO, r.opened_modified);
  preview();
}

void kept() {
  // The palette is committed on OK whether or not the background changed; the display settings and
  // DSS are updated only when it did.
  commit_palette(r.page);
  const background_s &b = bg();
  if (!b.modified)
    return;
  DISPLAY_set_background_type(b.shaded_type, b.wire_type);
  DISPLAY_set_graduate_background_data(&b.graduate);
  const CGP_part_attr_s a = part_record();
  DSS_PART_change_part_attr(&a, CGP_PART_ATTR_BACKGROUND);
  DSS_REFRSH_refresh_display();
  bg().modified = false;
}

} // namespace

int edit_background(DLG_cb_data_s *dialog, std::uint32_t part) {
  background_s &b = bg();
  // A fresh record ensures that no modified flag or colour from an earlier run survives.
  b = background_s{};
  b.part = part;
  DISPLAY_ask_background_type(&b.shaded_type, &b.wire_type);
  DISPLAY_ask_graduate_background_data(&b.graduate);
  // The run state is reset before the snapshot is taken, and the menus start on the current types.
  r = run_s{};
  r.page = dialog;
  r.shaded_type = b.shaded_type;
  r.wire_type = b.wire_type;
  r.opened = b;
  r.opened_plain = plain();
  r.opened_modified = state().modified;

  MT_options_s types;
  MT_init_options_def(&types);
  types.num_options = 2;
  types.labels = TYPE_LABELS;
  std::vector<MT_item_s> items = dialog_items(&types);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  attributes.nav_button_style = MT_NAV_STYLE_OK_CANCEL;
  attributes.modal = true;
  const int response = mtDialogExtended(CUE, TITLE, static_cast<int>(items.size()), items.data(), &attributes);
  // The faces are freed before kept or cancelled run, and those only preview, never drawing a
  // face.
  free_faces();
  if (response == MT_OK_RESPONSE)
    kept();
  else
    cancelled();
  // The page is refreshed on both paths, since the plain colour is palette entry 0.
  show_info(dialog, state().last_shown);
  redraw(dialog);
  // Any response other than OK is reported as cancel.
  return response == MT_OK_RESPONSE ? MT_RESPONSE_OK : MT_RESPONSE_CANCEL;
}

} // namespace kvui::colour::page
