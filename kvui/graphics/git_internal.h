// The interaction engine's own names, shared between the graphics folders.
#pragma once
#include <kvui/git.h>
#include <kvui/git_context.h>
#include <kvui/git_dynamics.h>
#include <kvui/git_polygon.h>
#include <kvui/git_vocabulary.h>

// The selection debug dialog: refreshes of the types and subtypes the
// context's filter admits (null: the current context) and of the current
// context's address, name and gesture mask; both do nothing while the
// dialog is closed.
void GIT_DBG__update_selection(KVUI_selection_s *context);
void GIT_DBG__update_context();
// Moves the pointer to a device position of a window that has a cursor
// record; no event follows. False when nothing moved.
bool GIT_CSR__warp_cursor(int window, const int position[2]);

// The module's 128-byte event text buffer (null before the module start).
char *GIT__ask_event_text_buffer();
// Draws the context's rubber band into the overlay: the rectangle while
// dragging, the guide lines to the cursor and the client's callback;
// `cocheck` brackets each drawing with the overlay's co-check.
void GIT_RUB__display(KVUI_selection_s *context, bool cocheck);
// Full-window crosshairs at the cursor, once per overlay.
void GIT_RUB__display_crosshairs();
// Arms the sampling time-out when tracking is on with callbacks and none is pending.
void GIT_TCB__start_timer(KVUI_selection_s *context);
// Adds one segment to the crayon trace of a drag report: from the drag's
// start (a begin-drag report) or the last segment's end to `point2`.
void GIT__process_drag_crayon(KVUI_selection_s *context);
bool GIT_TIP__ask_in_range(int index);
void GIT__set_wcs_pick_state(int state);
void GIT__suppress_wcs_test(bool suppressed);
// The object a programmatic select or deselect acts on.
const SEL_selected_object_s *GIT__ask_programmatic_object();
// The gesture state machine enters the double-click zone for the context,
// and leaves a drag state for plain motion.
void GIT_STATE__begin_dbclick(KVUI_selection_s *context);

// The kind of dynamics the modifiers and the buttons held give, or
// GIT_MDYN_INVALID.
int GIT_MDYN__type_of(int modifiers, int button_mask);
bool GIT_MDYN__is_applicable(int modifiers, int button_mask);
// Starts the host's dynamics for an MB2 drag from `point` (virtual device
// coordinates) in `window`; the window's context, null when there is none
// or the drag does nothing.
KVUI_selection_s *GIT_MDYN__begin(int window, int modifiers, int button_mask,
                                  const double point[3]);
// Ends the dynamics under way (the host's service with its end flag).
void GIT_MDYN__process_end_drag();
bool GIT_MDYN__is_not_applicable();
// A new MB2 press: the stored view and the temporary centre are let go,
// the host is asked again for its rotate type, the centre marker's
// time-out stops. Kill also ends the kind and forgets the context.
void GIT_MDYN__reset();
void GIT_MDYN__kill();
// Function-key view dynamics: false when the event was consumed.
bool GIT_FKEY__process_event(GIT_physical_gesture_s *gesture);

// Erases the outlines of completed polygons still shown.
void GIT__erase_polygon_feedback();

// The bits the global-selection client owns in the persistent context, and
// the ones the other clients may change there.
inline constexpr std::uint32_t GIT__GS_GESTURE_BITS = 0x0060a4ec;
inline constexpr std::uint32_t GIT__NON_GS_GESTURE_BITS = ~GIT__GS_GESTURE_BITS;
