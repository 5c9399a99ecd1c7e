// The selection debug dialog "GIT/SEL Debug Info": a persistent dialog for
// developers whose pages show the current context's gesture mask and the
// types and subtypes its filter admits. Nothing the user changes in it has
// any effect; Back and Cancel close the dialog they belong to.
#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "kvui/graphics/debug/git_dbg_internal.h"
#include "kvui/session/dialogs/dlg_manager_internal.h"
#include "kvui/graphics/git_internal.h"
#include "kvui/toolkit/item_arrays/mt_item_build.h"
#include <kvui/dlg.h>
#include <kvui/git.h>
#include <kvui/mt.h>
#include <kvui/mt_persistent.h>
#include <kvui/mt_support.h>

namespace git::dbg {

namespace {

constexpr const char *TITLE = "GIT/SEL Debug Info";
constexpr const char *CUE = "";

// Choices of the "Choose context" radio box on each of the four context pages; the picked index
// lands in dialog_s::context_choices, and nothing reads it back because changes are ignored.
constexpr const char *CONTEXT_CHOICES[] = {"Current", "Non-mdyn", "Trunk"};
constexpr const char *OBJECT_SELECTION_CHOICES[] = {"Reg Only", "D.O. Only", "Both"};
constexpr const char *SCOPE_CHOICES[] = {"SEL_SCOPE_NO_CHANGE",         "SEL_SCOPE_USE_DEFAULT",
                                         "SEL_SCOPE_WORK_PART",         "SEL_SCOPE_ANY_IN_ASSEMBLY",
                                         "SEL_SCOPE_WORK_PART_AND_OCC", "SEL_SCOPE_ANY_IN_WORK_PART"};
// Counts come from std::size, so each option list always matches its array when a choice is added
// or removed.
constexpr MT_options_s CONTEXT_OPTIONS{static_cast<std::int32_t>(std::size(CONTEXT_CHOICES)), CONTEXT_CHOICES,
                                       nullptr};
constexpr MT_options_s OBJECT_SELECTION_OPTIONS{static_cast<std::int32_t>(std::size(OBJECT_SELECTION_CHOICES)),
                                                OBJECT_SELECTION_CHOICES, nullptr};
constexpr MT_options_s SCOPE_OPTIONS{static_cast<std::int32_t>(std::size(SCOPE_CHOICES)), SCOPE_CHOICES, nullptr};

// The four pages that show a context, each a radio box and two texts.
struct context_items_s {
  int choice, address, name;
};
// Indexed by page 0 to 3 in the order build_items builds the pages, so build_context_items must
// only get a page in that range.
constexpr context_items_s CONTEXT_ITEMS[] = {{CONTEXT_CHOICE, CONTEXT_ADDRESS, CONTEXT_NAME},
                                             {SEL_LIST_CHOICE, SEL_LIST_ADDRESS, SEL_LIST_NAME},
                                             {TYPES_CHOICE, TYPES_ADDRESS, TYPES_NAME},
                                             {SUBTYPES_CHOICE, SUBTYPES_ADDRESS, SUBTYPES_NAME}};
constexpr const char *ADDRESS_LABEL = "Context ptr";
constexpr const char *NAME_LABEL = "GIT Debug Str";

// Changing an item of the dialog does nothing.
int ignore_cb(DLG_cb_data_s *, void *, void *) { return 0; }

// Both reasons route to ignore_cb, so edits and activations on the item change nothing; the
// KVUI_NULL_REASON entry ends the list and must stay last.
void ignore_changes(MT_item_s &item) {
  const KVUI_cb_list_s callbacks[] = {{KVUI_VALUE_CHANGED_REASON, ignore_cb, nullptr, 0, 1},
                                      {KVUI_ACTIVATE_REASON, ignore_cb, nullptr, 0, 1},
                                      {KVUI_NULL_REASON, nullptr, nullptr, 0, 0}};
  MT_set_item_callbacks(&item, callbacks);
}

// Overwrites slot `number` of d.items with a freshly built item and returns a reference into that
// array, so callers can set procs or callbacks on the stored item; `number` must be below
// ITEM_COUNT, because operator[] does not check it.
MT_item_s &item(dialog_s &d, int number, MT_TYPE type, const char *label = nullptr, void *data = nullptr,
                const MT_options_s *options = nullptr) {
  MT_item_s &i = d.items[static_cast<std::size_t>(number)];
  i = kvui::mt::build::item(type, label, data, const_cast<MT_options_s *>(options));
  return i;
}

// The toolkit takes non-const row texts, so only the pointers are copied; the strings stay owned
// by the row tables. An empty table, such as type rows that were never built, inserts nothing.
void append_rows(DLG_cb_data_s *d, int list, const std::vector<const char *> &texts) {
  std::vector<char *> rows;
  rows.reserve(texts.size());
  for (const char *text : texts)
    rows.push_back(const_cast<char *>(text));
  if (!rows.empty())
    mtInsertListItems(d, list, 0, rows.data(), static_cast<int>(rows.size()), false);
}

// Serves both the fixed-size gesture and subtype tables and the object-type vector.
template <class Rows> std::vector<const char *> texts_of(const Rows &rows) {
  std::vector<const char *> texts;
  texts.reserve(rows.size());
  for (const row_s &row : rows)
    texts.push_back(row.text);
  return texts;
}

// The toolkit's post-constructor call: it records the dialog's index and names it as the served
// dialog before both refreshes run, because open_dialog looks up state().dialog->index. The first
// list is filled before GIT_DBG__update_context selects its rows, and the type and subtype lists
// before GIT_DBG__update_selection does. A null cb_data leaves everything unchanged.
int post_constructor_cb(DLG_cb_data_s *cb_data, void *client, void *) {
  auto *made = static_cast<dialog_s *>(client);
  if (cb_data == nullptr)
    return 0;
  made->index = cb_data->index;
  state().dialog = made;
  append_rows(cb_data, GESTURE_LIST, texts_of(gesture_rows()));
  append_rows(cb_data, TYPES_LIST, texts_of(type_rows()));
  append_rows(cb_data, SUBTYPES_LIST, texts_of(subtype_rows()));
  GIT_DBG__update_selection(nullptr);
  GIT_DBG__update_context();
  return 0;
}

// Back and Cancel close the dialog they belong to; the module forgets it
// only when it is the one it names, so that a second dialog stays served.
int close_cb(DLG_cb_data_s *, void *client, void *) {
  auto *made = static_cast<dialog_s *>(client);
  // The closed flag keeps the persistent dialog from being deleted twice when both Back and Cancel
  // reach this record.
  if (!made->closed && made->handle != nullptr)
    MT_delete_persistent_dialog(made->handle);
  made->closed = true;
  if (state().dialog == made)
    state().dialog = nullptr;
  return 1;
}

// Page p uses texts[2p] for the address and texts[2p + 1] for the name; page 2 (RM Types), for
// example, uses texts[4] and texts[5], so the 8 texts cover the 4 pages.
void build_context_items(dialog_s &d, int page) {
  const context_items_s &c = CONTEXT_ITEMS[page];
  ignore_changes(item(d, c.choice, MT_RADIO_BOX, "Choose context", &d.context_choices[static_cast<std::size_t>(page)],
                      &CONTEXT_OPTIONS));
  ignore_changes(item(d, c.address, MT_STRING, ADDRESS_LABEL, d.texts[static_cast<std::size_t>(2 * page)].data()));
  ignore_changes(item(d, c.name, MT_STRING, NAME_LABEL, d.texts[static_cast<std::size_t>(2 * page + 1)].data()));
}

// Each page is a begin and end pair of items. numbers[0] and numbers[1] hold the type and subtype
// counts, and numbers[2] to numbers[5] hold the four object fields.
void build_items(dialog_s &d) {
  item(d, GESTURE_PAGE, MT_BEGIN_PROPERTY_PAGE, "Gesture Bits");
  build_context_items(d, 0);
  ignore_changes(item(d, GESTURE_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &d.list_values[0]));
  item(d, GESTURE_PAGE_END, MT_END_PROPERTY_PAGE);

  item(d, SEL_LIST_PAGE, MT_BEGIN_PROPERTY_PAGE, "Sel List");
  build_context_items(d, 1);
  ignore_changes(item(d, SEL_LIST_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &d.list_values[1]));
  item(d, SEL_LIST_PAGE_END, MT_END_PROPERTY_PAGE);

  item(d, TYPES_PAGE, MT_BEGIN_PROPERTY_PAGE, "RM Types");
  build_context_items(d, 2);
  item(d, TYPES_COUNT, MT_INTEGER, "# of enabled RM types:", &d.numbers[0]);
  ignore_changes(item(d, TYPES_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &d.list_values[2]));
  ignore_changes(item(d, OBJECT_SELECTION, MT_RADIO_BOX, "Object Selection", &d.object_selection,
                      &OBJECT_SELECTION_OPTIONS));
  ignore_changes(item(d, SCOPE_MENU, MT_OPTION_MENU, "Sel Scope", &d.scope, &SCOPE_OPTIONS));
  item(d, TYPES_PAGE_END, MT_END_PROPERTY_PAGE);

  item(d, SUBTYPES_PAGE, MT_BEGIN_PROPERTY_PAGE, "Subtypes");
  build_context_items(d, 3);
  item(d, SUBTYPES_COUNT, MT_INTEGER, "# of enabled Subtypes:", &d.numbers[1]);
  ignore_changes(item(d, SUBTYPES_LIST, MT_LIST_MULTIPLE_SELECT, nullptr, &d.list_values[3]));
  item(d, SUBTYPES_PAGE_END, MT_END_PROPERTY_PAGE);

  item(d, REPORTED_PAGE, MT_BEGIN_PROPERTY_PAGE, "Gestures reported");
  ignore_changes(item(d, REPORTED_LIST, MT_LIST_SINGLE_SELECT, nullptr, &d.list_values[4]));
  ignore_changes(item(d, SHOW_PRE_POS, MT_TOGGLE_BUTTON, "Show PRE_POS gestures", &d.show_pre_pos));
  constexpr const char *OBJECT_LABELS[] = {"ctx->presel.eid", "ctx->presel.type", "ctx->candidate.eid",
                                           "ctx->candidate.type"};
  // This relies on PRESEL_EID through CANDIDATE_TYPE being consecutive: i = 3 gives item 34
  // (CANDIDATE_TYPE) with numbers[5].
  for (int i = 0; i < static_cast<int>(std::size(OBJECT_LABELS)); ++i)
    item(d, PRESEL_EID + i, MT_INTEGER, OBJECT_LABELS[i], &d.numbers[static_cast<std::size_t>(2 + i)]);
  item(d, REPORTED_PAGE_END, MT_END_PROPERTY_PAGE);

  // data1 hands the record to the callbacks, which then write into it; st.made owns the record, so
  // it outlives the toolkit's use of it.
  MT_item_s &post = item(d, POST_CONSTRUCTOR, MT_DIALOG_POST_CONSTRUCTOR);
  post.proc1 = post_constructor_cb;
  post.data1 = &d;
  MT_item_s &apply = item(d, APPLY, MT_APPLY);
  apply.proc1 = ignore_cb;
  MT_item_s &back = item(d, BACK, MT_BACK);
  back.proc1 = close_cb;
  back.data1 = &d;
  // Cancel shares close_cb and the record with Back, so either button closes this dialog and no
  // other.
  MT_add_cancel_proc(&d.items[CANCEL], close_cb, &d);
}

// Records of dialogs the toolkit has let go of (closed by their buttons or
// taken down otherwise) are freed.
void forget_gone_dialogs() {
  auto &made = state().made;
  // The served dialog is always kept; any other record whose header is gone or no longer active is
  // freed, so records don't pile up over repeated opens.
  std::erase_if(made, [](const std::unique_ptr<dialog_s> &d) {
    if (d.get() == state().dialog)
      return false;
    const KVUI_dialog_header_s *header = DLG__ask_header(d->index);
    return header == nullptr || header->status != DLG_HEADER_ACTIVE;
  });
}

} // namespace

} // namespace git::dbg

void GIT_DBG__create_dialog() {
  using namespace git::dbg;
  forget_gone_dialogs();
  // The type rows must exist before the post-constructor fills TYPES_LIST from them.
  build_type_rows();
  state_s &st = state();
  auto made = std::make_unique<dialog_s>();
  // Refreshes compare this serial with the one they last served, so a new dialog starts without
  // anything remembered from an earlier one.
  made->serial = st.next_serial++;
  build_items(*made);
  MT_attributes_s attributes;
  MT_init_attributes(&attributes, 0);
  dialog_s *d = made.get();
  // The record joins st.made before the toolkit sees its items, so it is owned throughout
  // creation.
  st.made.push_back(std::move(made));
  d->handle = MT_create_persistent_dialog(CUE, TITLE, ITEM_COUNT, d->items.data(), &attributes, true);
  if (d->handle == nullptr) {
    d->closed = true;
    // If creation fails, this clears the served dialog in case the post-constructor had already
    // named this record.
    if (st.dialog == d)
      st.dialog = nullptr;
    return;
  }
  d->index = static_cast<DLG_cb_data_s *>(d->handle)->index;
  st.dialog = d;
}
