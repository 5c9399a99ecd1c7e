// What the display offers frame-rate control while a view moves: whether
// a view is shown and how, its layers and centre, deferred updates, the level change an object's class
// answers, and a view turned, panned or zoomed by hand (`DSS_VIEW__turn`,
// `__pan`, `__zoom`).
#pragma once
#include <cstdint>
#include <vector>

using DISPLAY_tag_t = std::uint32_t;
struct DSS_VIEW_ff_level_request_s;

// Whether the view is shown (an active view), and its display mode: 0 a
// wireframe view, else the surface display kind.
bool DSS_VIEW_is_displayed(DISPLAY_tag_t view);
int DSS_VIEW_ask_display_mode(DISPLAY_tag_t view);
// The layers the view shows, one bit per layer (layer n is bit (n - 1) % 32
// of word (n - 1) / 32): every layer not hidden.
inline constexpr int DSS_LAYER_MASK_WORDS = 8;
void DSS_VIEW_ask_layer_mask(DISPLAY_tag_t view, std::uint32_t mask[DSS_LAYER_MASK_WORDS]);
// The centre of what the view shows, in model space (space 3).
bool DSS_VIEW_ask_center_of_view(DISPLAY_tag_t view, int space, double centre[3]);
// Whether the object's part is the work part.
bool OCC_is_in_work_part(DISPLAY_tag_t object);

// Display updates wait while deferred (nested); counted for tests.
void DISP_OBJ_defer_display_updates(bool defer);
int DISP_OBJ__ask_deferral_depth();

// The level change an object's class answers (every class of the model
// draws each level: the request's level is taken as asked).
bool RM_displayable_entity_change_ff_level(DSS_VIEW_ff_level_request_s *request);

// A view moved by hand: turned about its screen's vertical axis, the part
// of the model it shows moved across by (dx, dy) model units, its scale
// multiplied. False for an unknown view.
bool DSS_VIEW__turn(int view, double degrees);
bool DSS_VIEW__pan(int view, double dx_model, double dy_model);
bool DSS_VIEW__zoom(int view, double factor);

void DISPLAY__reset_frame_rate_for_tests();
