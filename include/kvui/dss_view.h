// The view operations this library hands the display library at start-up:
// regeneration of views, index checks, the parallax factor, display in a
// view and the definition of its viewport (the frame-rate slots are the
// frame-rate control's), with the updates of one shown object or view, the
// display's clean-up after an abort and a bit test of mask words.
#pragma once
#include <kvui/kvui_export.h>

#include <cstdint>

// Fills the eighteen-slot table and hands it to the display library
// (called once by the host).
KVUI_EXPORT void DSS_VIEW_init_interactive();

// View regeneration codes; the code in force is the display device's
// integer capability DSS_VIEW_REGEN_CAP while a regeneration runs.
inline constexpr int DSS_VIEW_REGEN_CAP = 50;
KVUI_EXPORT bool DSS_VIEW_is_valid_regen_code(int code);

// Brings one object or a whole view up to date: the whole view is
// regenerated, or the object in the view, or (neither) it leaves the view.
KVUI_EXPORT void DSS_VIEW_update_shown_in_view(std::uint32_t view, std::uint32_t object, bool whole_view,
                                               bool regenerate);
// Bit n (mod 32) of the 32-bit word n / 32.
KVUI_EXPORT bool DSS_test_mask_bit(const std::uint32_t *words, int n);

// The callback reasons "DSS_UNDO: user pre-undo" and "DSS_UNDO: user
// post-undo", made on the first call; the display runs their lists around
// a user's undo.
KVUI_EXPORT int DSS_UNDO_ask_pre_user_undo_reason();
KVUI_EXPORT int DSS_UNDO_ask_post_user_undo_reason();
// Takes back the creation of a view sequence: its view and viewport, its
// place in the view list, pick map, display records and modification
// status; a detached view of it goes too.
KVUI_EXPORT void DSS_VIEW_undo_create(int view_sequence);
