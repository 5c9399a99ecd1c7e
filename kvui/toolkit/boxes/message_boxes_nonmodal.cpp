// Modeless messages: information the user may keep on screen while working
// on. Each stands in a slot of a table that grows four slots at a time; its
// identifier is the slot.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "basesvc/errors/error.h"
#include <kvui/dlg_stack.h>
#include <kvui/mt_message_manage.h>
#include "kvui/base/reports.h"
#include "kvui/base/window_tables.h"
#include "kvui/toolkit/boxes/message_boxes_internal.h"

namespace {

using namespace kvui::mt;

// Holds the windowing layer's handles, indexed by the identifier handed to callers. A null entry
// is a free slot. The table only grows, until reset_nonmodal clears it.
std::vector<void *> g_table;

constexpr const char *NOT_UNDER_CURSOR =
    "Message box cannot be placed under the cursor without an OK button.";
constexpr const char *INVALID_HANDLE = "Invalid nonmodal message dialog handle";

// Reuses the lowest free slot first. With four slots all taken, it returns 4 and the table becomes
// 4 + MT_NONMODAL_TABLE_GROWTH slots, all null.
int take_free_slot() {
  auto free_slot = std::find(g_table.begin(), g_table.end(), nullptr);
  if (free_slot != g_table.end())
    return static_cast<int>(free_slot - g_table.begin());
  const int slot = static_cast<int>(g_table.size());
  g_table.resize(g_table.size() + MT_NONMODAL_TABLE_GROWTH, nullptr);
  return slot;
}

// Used before the interface is up: the notice goes to the log, and each line goes to both the log
// and stderr.
void show_on_terminal_before_up(const char *const *lines, int count) {
  for (const char *line : text::NONMODAL_NOT_UP_LOG_LINES)
    ERROR_lprintf("%s", line);
  for (int i = 0; i < line_count(lines, count); ++i) {
    ERROR_lprintf(text::NOT_UP_LOG_LINE, line_text(lines, i));
    std::fprintf(stderr, text::NOT_UP_TERMINAL_LINE, line_text(lines, i));
  }
  std::fflush(stderr);
}

} // namespace

namespace kvui::mt {
// Only forgets the handles; it makes no call to the windowing layer.
void reset_nonmodal() { g_table.clear(); }
} // namespace kvui::mt

// Answers the new slot identifier, or MT_NONMODAL_NOT_SHOWN when the interface is down or the
// layer made no box.
int MT_create_nonmodal_message(const char *title, const char *const *lines, int count, bool flag,
                               bool has_ok, int position) {
  if (!MT_is_initialized()) {
    show_on_terminal_before_up(lines, count);
    return MT_NONMODAL_NOT_SHOWN;
  }
  // This is reported as an internal error, but the box is still created.
  if (position == MT_POSITION_CURSOR && !has_ok)
    ERROR_internal(NOT_UNDER_CURSOR);
  ERROR_lprintf("Nonmodal Message:\n");
  for (int i = 0; i < line_count(lines, count); ++i)
    ERROR_lprintf("    '%s'\n", line_text(lines, i));

  const MT_BUTTONS_t ok_only{{1, 0, 0}, {nullptr, nullptr, nullptr}, {0, 0, 0}};
  const MT_BUTTONS_t no_buttons{{0, 0, 0}, {nullptr, nullptr, nullptr}, {0, 0, 0}};
  MT__message_s record =
      make_record(title, lines, count, INFORMATION_MB, has_ok ? &ok_only : &no_buttons, flag);
  // A modeless record that does not wait, so the call returns while the box stays on screen.
  record.box_class = MT_BOX_CLASS_MODELESS;
  record.waits = 0;
  place_record(&record, position);
  void *handle = kvui::call_slot(message_table(), &MT_message_table_s::create_nonmodal,
                                 static_cast<void *>(nullptr), &record);
  // No slot is taken when the layer returned no handle, so a failed create leaves the table as it
  // was.
  if (handle == nullptr)
    return MT_NONMODAL_NOT_SHOWN;
  const int slot = take_free_slot();
  g_table[static_cast<std::size_t>(slot)] = handle;
  return slot;
}

void MT_delete_nonmodal_message(int id) {
  // An identifier outside the table is reported. A slot that is already free is ignored silently,
  // so deleting twice does no harm.
  if (id < 0 || static_cast<std::size_t>(id) >= g_table.size()) {
    kvui::report_checking(std::source_location::current(), "%s", INVALID_HANDLE);
    return;
  }
  void *handle = g_table[static_cast<std::size_t>(id)];
  if (handle == nullptr)
    return;
  // The slot is freed before the layer's delete call.
  g_table[static_cast<std::size_t>(id)] = nullptr;
  kvui::call_slot_void(message_table(), &MT_message_table_s::delete_nonmodal, handle);
}

// Looks up the slot by its handle; a handle not in the table is ignored.
void MT__delete_nonmodal_msg(void *handle) {
  if (handle == nullptr)
    return;
  auto found = std::find(g_table.begin(), g_table.end(), handle);
  if (found != g_table.end())
    MT_delete_nonmodal_message(static_cast<int>(found - g_table.begin()));
}

int MT__ask_nonmodal_table_size() { return static_cast<int>(g_table.size()); }

// Passes the whole table, free null slots included, together with its size.
void MT__set_message_manage_state(bool flag) {
  kvui::call_slot_void(message_table(), &MT_message_table_s::set_obey_manage, flag,
                       static_cast<int>(g_table.size()),
                       static_cast<void *const *>(g_table.data()));
}

// Sets the dialog stack first, then the modeless messages.
void MT_set_obey_manage(bool flag) {
  DLG_set_obey_manage(flag);
  MT__set_message_manage_state(flag);
}
