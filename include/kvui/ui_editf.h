// Feature-edit update mode: the model is updated at once after a feature
// edit, or the updates wait until the user asks for them or an action
// needs an up-to-date model.
#pragma once
#include <kvui/kvui_export.h>

struct FEAT_udf_list_s;

enum UI_EDITF_update_mode_t : int { UI_EDITF_UPDATE_NOW = 1, UI_EDITF_DELAY_UPDATE = 2 };

// The menubar button that is available exactly while an update is pending.
inline constexpr int UI_EDITF_UPDATE_BUTTON = 19576;
inline constexpr const char *UI_EDITF_DELAY_REASON = "KVII: Feature edit delay update";
inline constexpr const char *UI_EDITF_POST_UPDATE_MARK = "Edit Feature Post Update Reset";
inline constexpr const char *UI_EDITF_PLAYBACK_MARK = "Playback All Features";

KVUI_EXPORT UI_EDITF_update_mode_t UI_EDITF_get_update_mode();
KVUI_EXPORT void UI_EDITF_set_update_mode(bool delayed);
KVUI_EXPORT bool UI_EDITF_is_update_pending();
KVUI_EXPORT void UI_EDITF_set_update_pending(bool pending);
// The undo mark of an edit: in delayed mode only the first edit while an
// update is pending sets one (later ones answer 0).
KVUI_EXPORT int UI_EDITF_set_edit_mark(const char *name);
// Delays or performs the update; a given list of user-defined features is
// run, deleted and set to null. Answers false.
KVUI_EXPORT bool UI_EDITF_edit_update(UI_EDITF_update_mode_t mode, FEAT_udf_list_s **features);
KVUI_EXPORT void UI_EDITF_update();
KVUI_EXPORT void UI_EDITF_check_update_pending();
// Runs the update, consuming its error (shown unless the user stopped it).
KVUI_EXPORT void UI_EDITF_do_updates();
KVUI_EXPORT void UI_EDITF_playback();
KVUI_EXPORT void UI_EDITF_monitor_marks(bool on);
