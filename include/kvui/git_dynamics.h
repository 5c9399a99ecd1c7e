// View dynamics of the graphics window: the middle button's rotate, pan and
// zoom, the centre of rotation of each view, and the function keys that
// hold view dynamics while the mouse moves.
#pragma once
#include <cstdint>

#include <kvui/git_vocabulary.h>
#include <kvui/kvui_export.h>

struct KVUI_selection_s;

// ---- View dynamics: middle button, centre of rotation, function keys ---------
// Kinds of mouse view dynamics; GIT_MDYN_INVALID is an answer only, never a
// kind a dynamics has.
inline constexpr int GIT_MDYN_INVALID = -1;
inline constexpr int GIT_MDYN_NONE = 0;
inline constexpr int GIT_MDYN_ROTATE = 1;
inline constexpr int GIT_MDYN_PAN = 2;
inline constexpr int GIT_MDYN_ZOOM = 3;
inline constexpr int GIT_MDYN_NOT_APPLICABLE = 4;
// The rotate type before the host was asked for one.
inline constexpr int GIT_MDYN_ROTATE_TYPE_UNSET = -99;
// The host's rotate type that lets a centre of rotation be set.
inline constexpr int GIT_MDYN_COR_ROTATE_TYPE = 3;
// Changes the rotate type of a rotation under way (nothing otherwise).
KVUI_EXPORT void GIT_MDYN_set_rotate_type(int rotate_type);
// The centre of rotation of a view (by its tag): false when it has none.
KVUI_EXPORT bool GIT_MDYN_ask_cor_of_view(std::uint32_t view_tag, double point[3]);
// The middle-button hold of the centre gesture: the hold itself
// (GIT_A_cor_timeout) and its release (GIT_A_mb2_hold_rel).
KVUI_EXPORT void GIT_MDYN_define_cor(int action, int view, const double point[3]);
// Starts the "Specify Center of Rotation" selection.
KVUI_EXPORT void GIT_MDYN_activate_cor();
// Forgets a view's centre (a tag of 0 is refused).
KVUI_EXPORT void GIT_MDYN_clear_cor(std::uint32_t view_tag);
KVUI_EXPORT void GIT_MDYN_display_cor_marker(std::uint32_t view_tag, bool show);
KVUI_EXPORT void GIT_MDYN_show_cor_with_timer(std::uint32_t view_tag);
KVUI_EXPORT void GIT_MDYN_update_cor_objects();
// Whether a centre may be set in the view now (`point`, in virtual device
// coordinates, may be null).
KVUI_EXPORT bool GIT_MDYN_allow_cor_mode(std::uint32_t view_tag, bool check_busy,
                                         const double *point);
KVUI_EXPORT bool GIT_FKEY_is_active();
KVUI_EXPORT void GIT_FKEY_reset();
// Key flags of the physical gesture that hold view dynamics.
inline constexpr int GIT_FKEY_PAN = 1;
inline constexpr int GIT_FKEY_ZOOM = 2;
inline constexpr int GIT_FKEY_ROTATE = 4;
