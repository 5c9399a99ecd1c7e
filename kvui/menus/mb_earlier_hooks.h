// Where the menubar layer hands over to the earlier release's own menubar
// steps (earlier/menus), which register them as that library loads
// (earlier/menus/mb_hooks.cpp). Callers reach them only in that release
// (`if constexpr (kvui::earlier_release)`) or when a hook is set; this
// header tests no release.
#pragma once
#include <kvui/mb.h>
#include <kvui/mb_edits.h>

namespace kvui::menus {

struct button_obj_s;

struct earlier_hooks_s {
  // ---- Actions and code-defined buttons ----
  // The position of the user-tool action for a file the application
  // directories hold (found or registered); -1 when there is none.
  int (*user_tool_action)(const char *file) = nullptr;
  // Runs a code-defined button's function through its native callback,
  // which gives it the toggle state of a toggle button.
  MB_cb_status_t (*legacy_button_callback)(int id, MB_legacy_fn_t function, void *client_data) = nullptr;

  // ---- Native entries ----
  // A menubar's native entries made afresh, the visible ones managed.
  void (*native_build)(MB_menubar_data_s *menubar) = nullptr;
  // A chain of instances taken off the screen.
  void (*native_take_off)(MB_button_instance_s *first) = nullptr;
  // An instance's native entry (and those of the menus above it) brought in
  // line with what the menubar shows; `instances` of one menu in runs.
  void (*native_sync)(MB_button_instance_s *instance) = nullptr;
  void (*native_sync_run)(MB_button_instance_s *const *instances, int count) = nullptr;
  void (*native_sensitivity)(const button_obj_s &object) = nullptr;
  void (*native_toggle)(const button_obj_s &object) = nullptr;
  void (*native_label)(MB_button_instance_s *instance) = nullptr;
  // A configuration's native side held (single changes wait) and released.
  void (*native_batch_begin)() = nullptr;
  void (*native_batch_end)() = nullptr;

  // ---- Configuration ----
  // The menus' separators tidied over an edit list (`state_index` 0 the
  // states to apply, 1 the states to restore).
  void (*configure_edit_list)(MB_button_edit_list_s *list, int state_index) = nullptr;
  // A configured edit list's native entries shown and hidden in runs.
  void (*configure_menubar_buttons)(MB_button_edit_list_s *list, int application, int menubar_id) = nullptr;
  // An edit list applied natively with the states of `state_index`.
  void (*configure_native)(MB_button_edit_list_s *list, int application, int menubar_id, int state_index) = nullptr;
  // The edits of the given buttons only, from an application's edit list.
  void (*configure_edit_buttons)(int application, const int *ids, int count, MB_menubar_edit_s *edit) = nullptr;

  // ---- Reports ----
  // Every accelerator of every menubar on the listing window.
  void (*report_menubar_accelerators)() = nullptr;
};
inline constinit earlier_hooks_s earlier_hooks{};

// Holds the native side of a configuration while it lives, when the
// earlier release has registered one.
class native_batch_s {
public:
  native_batch_s() {
    if (earlier_hooks.native_batch_begin != nullptr)
      earlier_hooks.native_batch_begin();
  }
  ~native_batch_s() {
    if (earlier_hooks.native_batch_end != nullptr)
      earlier_hooks.native_batch_end();
  }
  native_batch_s(const native_batch_s &) = delete;
  native_batch_s &operator=(const native_batch_s &) = delete;
};

} // namespace kvui::menus
