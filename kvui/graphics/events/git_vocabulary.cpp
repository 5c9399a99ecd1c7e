// Texts of the interaction vocabulary. Every text is formatted into a
// buffer of known size and cut to fit, never past its end.
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "rendersvc/dss_xcb.h"
#include <kvui/git_vocabulary.h>
#include <kvui/sel.h>

namespace {

// A code paired with its text; tables are searched linearly, and the first equal value wins.
struct named_s {
  int value;
  const char *text;
};

constexpr named_s EVENT_TYPES[] = {
    {MB_DOWN, "MB_DOWN"},     {MB_UP, "MB_UP"},         {MOTION, "MOTION"},
    {EXIT_GW, "EXIT_GW"},     {ACCEL_KEY, "ACCEL_KEY"}, {DYN_DEVICE, "DYN_DEVICE"},
    {DBCLICK, "DBCLICK"},
};

constexpr named_s ACTIONS[] = {
    {GIT_A_void, "void"},
    {GIT_A_none, "none"},
    {GIT_A_mb_down_dz, "mb_down_dz"},
    {GIT_A_mb_down_cz, "mb_down_cz"},
    {GIT_A_single_pt, "single_pt"},
    {GIT_A_confirm_pt, "confirm_pt"},
    {GIT_A_two_pt, "two_pt"},
    {GIT_A_motion, "motion"},
    {GIT_A_begin_drag, "begin_drag"},
    {GIT_A_drag, "drag"},
    {GIT_A_term_drag, "term_drag"},
    {GIT_A_bogus_drag, "bogus_drag"},
    {GIT_A_dbclick, "dbclick"},
    {GIT_A_cod_timeout, "cod_timeout"},
    {GIT_A_mb2_hold_rel, "mb2_hold_rel"},
    {GIT_A_cor_timeout, "cor_timeout"},
    {GIT_A_mb1x_cor, "mb1x_cor"},
    {GIT_A_popup, "popup"},
    {GIT_A_input3d, "input3d"},
    {GIT_A_wheel, "wheel"},
    {GIT_A_prog, "prog"},
    {GIT_A_confirm_pt_pb, "confirm_pt_pb"},
    {GIT_A_motion_pb, "motion_pb"},
    {GIT_A_drag_pb, "drag_pb"},
    {GIT_A_popup_pb, "popup_pb"},
};

constexpr named_s USER_GESTURES[] = {
    {GIT_U_NONE, "U_None"},
    {GIT_U_SEL_SNGL, "U_Sel_sngl"},
    {GIT_U_DRAG_RLS, "U_Drag_rls"},
    {GIT_U_DESEL_SNGL, "U_Desel_sngl"},
    {GIT_U_DESEL_RECT, "U_Desel_rect"},
    {GIT_U_RESEL_LAST, "U_Resel_last"},
    {GIT_U_CHAIN, "U_Chain"},
    {GIT_U_CHAIN_WC, "U_Chain_wc"},
    {GIT_U_DBCLICK, "U_dbclick"},
    {GIT_U_DBCLICK_CANCELED, "U_dbclick_cncld"},
    {GIT_U_SC_END, "U_sc_end"},
    {GIT_U_COR, "U_cor"},
    {GIT_U_COMPLETE_CHN, "U_complete_chn"},
    {GIT_U_PRE_POS, "U_Pre_pos"},
    {GIT_U_PRE_SEL_ND, "U_Pre_sel_ND"},
    {GIT_U_PRE_DESEL, "U_Pre_desel"},
    {GIT_U_PRE_SEL_RL, "U_Pre_sel_RL"},
    {GIT_U_PRE_SEL_CH, "U_Pre_sel_CH"},
    {GIT_U_PRE_SEL_BD, "U_Pre_sel_BD"},
    {GIT_U_PRE_SEL_DD, "U_Pre_sel_DD"},
    {GIT_U_PRE_SEL_ED, "U_Pre_sel_ED"},
    {GIT_U_DRAG_PATH, "U_DRAG_PATH"},
    {GIT_U_PSC_SEL, "U_PSC_sel"},
    {GIT_U_PSC_DESEL, "U_PSC_desel"},
    {GIT_U_INPUT3D, "U_input3d"},
    {GIT_U_POPUP, "U_popup"},
    {GIT_U_INHERIT, "U_inherit"},
    {GIT_U_NAME_SEL, "U_name_sel"},
    {GIT_U_SEL_ALL, "U_sel_all"},
    {GIT_U_DESEL_ALL, "U_desel_all"},
    {GIT_U_DESEL_LAST, "U_desel_last"},
    {GIT_U_UP_ONE_LEVEL, "U_up_one_level"},
};
// Fallback for codes missing from USER_GESTURES; it fits the 32-byte buffer.
constexpr const char *UNKNOWN_USER_GESTURE = "Unknown U" "Gest!";

// The inherit and name selections have no name of their own.
constexpr named_s SELECTION_GESTURES[] = {
    {KVUI_UNSPECIFIED, "UNSPECIFIED"},
    {KVUI_POSITION_SINGLE, "POSITION_SINGLE"},
    {KVUI_SELECT_SINGLE, "SELECT_SINGLE"},
    {KVUI_RESELECT_SINGLE, "RESELECT_SINGLE"},
    {KVUI_DESELECT_SINGLE, "DESELECT_SINGLE"},
    {KVUI_POSITION_RECTANGLE, "POSITION_RECT"},
    {KVUI_SELECT_RECTANGLE, "SELECT_RECT"},
    {KVUI_DESELECT_RECTANGLE, "DESELECT_RECT"},
    {KVUI_SELECT_CHAIN, "SELECT_CHAIN"},
    {KVUI_COMPLETE_CHAIN, "COMPLETE_CHAIN"},
    {KVUI_ANT_SELECT_MSG, "ANT_SELECT_MSG"},
    {KVUI_ANT_DESEL_MSG, "ANT_DESEL_MSG"},
    {KVUI_PRE_POSITION, "PRE_POSITION"},
    {KVUI_PRE_SELECT, "PRE_SELECT"},
    {KVUI_PRE_RESEL, "PRE_RESEL"},
    {KVUI_PRE_UNSEL, "PRE_UNSEL"},
    {KVUI_BEGIN_DRAG, "BEGIN_DRAG"},
    {KVUI_DRAG_POSITION, "DRAG_POSITION"},
    {KVUI_DRAG_PRESEL, "DRAG_PRESEL"},
    {KVUI_DRAG_PRE_RESEL, "DRAG_PRE_RESEL"},
    {KVUI_DRAG_PRE_UNSEL, "DRAG_PRE_UNSEL"},
    {KVUI_END_DRAG, "END_DRAG"},
    {KVUI_POSITION_NULL, "POSITION_NULL"},
    {KVUI_INPUT3D, "INPUT3D"},
    {KVUI_PRE_DESEL, "PRE_DESEL"},
    {KVUI_DESELECT_ALL, "DESELECT_ALL"},
    {KVUI_SNAP_PRE_POSITION, "SNAP_PRE_POSITION"},
    {KVUI_SNAP_DRAG_POSITION, "SNAP_DRAG_POSITION"},
    {KVUI_SNAP_POSITION, "SNAP_POSITION"},
    {KVUI_SNAP_END_DRAG, "SNAP_END_DRAG"},
    {KVUI_DBCLICK, "DBCLICK"},
    {KVUI_DBCLICK_CANCELED, "DBCLICK_CANCELED"},
};
// Fallback text for GIT_ask_gesture_str when the code is not in SELECTION_GESTURES.
constexpr const char *UNKNOWN_GESTURE = "Unknown Gesture!!!";

// In the order the mask text visits them.
constexpr struct {
  // Bit tested against the mask; more than one bit can be set in a mask, and each set bit adds its
  // abbreviation.
  std::uint32_t bit;
  const char *abbreviation;
} MASK_BITS[] = {
    {GIT_GCB_SINGLE_POSITION, "SNGLE_POS"},
    {GIT_GCB_RECTANGLE_POSITION, "RECT_POS"},
    {GIT_GCB_SINGLE_SELECTION, "SNGLE_SEL"},
    {GIT_GCB_RESELECT_LAST, "RESL_LAST"},
    {GIT_GCB_RECTANGLE_SELECTION, "RECT_SEL"},
    {GIT_GCB_CLASS_LIKE_SELECTION, "CLASS_LK"},
    {GIT_GCB_PSC_SELECTION, "PSC_SEL"},
    {GIT_GCB_SINGLE_DESELECTION, "SNGLE_DESEL"},
    {GIT_GCB_CHAIN_SELECTION, "CHAIN_SEL"},
    {GIT_GCB_PRESEL_NOTIFY, "PSEL_NOTIFY"},
    {GIT_GCB_NULL_POSITION, "NULL_POS"},
    {GIT_GCB_PRE_POSITION_NOTIFY, "PRE_POS_NOTIFY"},
    {GIT_GCB_HANDLE_DRAG, "HANDLE_DRG"},
    {GIT_GCB_OBJECT_DRAG, "OBJECT_DRG"},
    {GIT_GCB_DETACHED_DRAG, "DETACHED_DRG"},
    {GIT_GCB_DRAG_PATH, "DRAG_PATH"},
    {GIT_GCB_DRAG_TO_OBJECT, "DRAG_TO_OBJ"},
    {GIT_GCB_DRAG_PRESEL_NOTIFY, "DRG_PSL_NOTIFY"},
    {GIT_GCB_INPUT3D_NOTIFY, "INPUT3D_NOTIFY"},
    {GIT_GCB_PRE_DESELECT_NOTIFY, "PRE_DESL_NOTIFY"},
    {GIT_GCB_SNAP, "SNAP"},
    {GIT_GCB_DRAG_SNAP, "DRAG_SNAP"},
    {GIT_GCB_DBCLICK, "DBCLICK"},
    {GIT_GCB_NAME_SELECTION, "NAME_SEL"},
    {GIT_GCB_ALL_DESELECTION, "ALL_DESEL"},
};

// Unknown classes read as the GIT_GMOD_NONE text in GIT_ask_gmod_class_str.
constexpr named_s GMOD_CLASSES[] = {
    {GIT_GMOD_NONE, "GIT_GMOD_NONE"},
    {GIT_GMOD_C, "GIT_GMOD_C=CTRL"},
    {GIT_GMOD_S, "GIT_GMOD_S=SHIFT"},
    {GIT_GMOD_A, "GIT_GMOD_A=[CTRL-]ALT"},
    {GIT_GMOD_CS, "GIT_GMOD_CS=CTRL-SHIFT"},
    {GIT_GMOD_CA, "GIT_GMOD_CA=CTRL-ALT"},
    {GIT_GMOD_SA, "GIT_GMOD_SA=SHIFT-ALT"},
    {GIT_GMOD_CSA, "GIT_GMOD_CSA=CTRL-SHIFT-ALT"},
};
// Letters of each class bit, from 1 up to 64.
constexpr const char *GMOD_LETTERS[] = {"C.", "S.", "A.", "CS.", "CA.", "SA.", "CSA."};

// Class of each key code 0..7; Ctrl with Alt counts as Alt.
constexpr int KEY_CLASSES[] = {GIT_GMOD_NONE, GIT_GMOD_C,  GIT_GMOD_S,  GIT_GMOD_CS,
                               GIT_GMOD_A,    GIT_GMOD_A,  GIT_GMOD_SA, GIT_GMOD_CSA};

// Returns null when no entry matches, so each caller supplies its own fallback text.
template <std::size_t N> const char *find(const named_s (&table)[N], int value) {
  for (const named_s &entry : table)
    if (entry.value == value)
      return entry.text;
  return nullptr;
}

// A text that grows inside a fixed buffer and stops at its end.
class bounded_text {
public:
  // Continues any text already in the buffer, with its length clamped to size-1 so a missing
  // terminator inside the buffer cannot be passed; a zero-size buffer makes every append do
  // nothing.
  bounded_text(char *buffer, std::size_t size) : buffer_(buffer), size_(size) {
    length_ = size_ == 0 ? 0 : std::strlen(buffer_);
    if (size_ != 0 && length_ >= size_)
      length_ = size_ - 1;
  }
  void append(std::string_view part) {
    if (size_ == 0)
      return;
    // Example: size 8 and length 5 give room 2; appending "abc" copies "ab", length becomes 7, and
    // the terminator goes at index 7.
    const std::size_t room = size_ - 1 - length_;
    const std::size_t n = part.size() < room ? part.size() : room;
    std::memcpy(buffer_ + length_, part.data(), n);
    length_ += n;
    buffer_[length_] = '\0';
  }
  // Formats into a temporary of GIT_EVENT_TEXT_SIZE first, where snprintf cuts it, then append
  // cuts it again to the room left.
  template <typename... A> void appendf(const char *format, A... arguments) {
    char piece[GIT_EVENT_TEXT_SIZE];
    std::snprintf(piece, sizeof piece, format, arguments...);
    append(piece);
  }

private:
  char *buffer_;
  std::size_t size_;
  std::size_t length_ = 0;
};

// Size of the action, event-type and user-gesture name buffers; every table text fits within it
// with its terminator.
constexpr std::size_t SHORT_TEXT_SIZE = 32;
constexpr std::size_t GMODS_TEXT_SIZE = 512;
// Each function below returns a pointer to one of these shared buffers, which the next call of the
// same function overwrites.
char g_action_text[SHORT_TEXT_SIZE];
char g_evt_type_text[SHORT_TEXT_SIZE];
char g_user_gesture_text[SHORT_TEXT_SIZE];
char g_gmods_text[GMODS_TEXT_SIZE];
char g_event_text[GIT_EVENT_TEXT_SIZE];

// snprintf cuts the text to size-1 characters and always terminates it.
const char *copy_into(char *buffer, std::size_t size, const char *text) {
  std::snprintf(buffer, size, "%s", text);
  return buffer;
}

// Extracts one field of a modifiers code: shift right, then mask with GIT_CODE_FIELD.
int field(int code, int shift) { return (code >> shift) & GIT_CODE_FIELD; }

} // namespace

// Resets every field to its default, then records the current device as the window; a null gesture
// is ignored.
void GIT_init_pg_structure(GIT_physical_gesture_s *gesture) {
  if (gesture == nullptr)
    return;
  *gesture = GIT_physical_gesture_s{};
  gesture->window = DSS_DVC_ask_current_device();
}

// Writes into the caller's buffer, cut to size; a null buffer or zero size writes nothing.
void GIT_ask_gesture_str(int g, char *text, std::size_t size) {
  if (text == nullptr || size == 0)
    return;
  const char *name = find(SELECTION_GESTURES, g);
  std::snprintf(text, size, "%s", name != nullptr ? name : UNKNOWN_GESTURE);
}

const char *GIT_ask_action_str(int action) {
  const char *name = find(ACTIONS, action);
  return copy_into(g_action_text, sizeof g_action_text, name != nullptr ? name : "Unknown Action");
}

const char *GIT_ask_evt_type_str(int evt_type) {
  const char *name = find(EVENT_TYPES, evt_type);
  return copy_into(g_evt_type_text, sizeof g_evt_type_text,
                   name != nullptr ? name : "Unknown pgtype");
}

// Returns true when the gesture is unknown; the text, known or fallback, is read afterwards
// through GIT_ask_user_gesture_text.
bool GIT_ask_user_gesture_str(int user_gesture) {
  const char *name = find(USER_GESTURES, user_gesture);
  copy_into(g_user_gesture_text, sizeof g_user_gesture_text,
            name != nullptr ? name : UNKNOWN_USER_GESTURE);
  return name == nullptr;
}

const char *GIT_ask_user_gesture_text() { return g_user_gesture_text; }

// Example: a mask with only the single-position and snap bits gives "[ SNGLE_POS SNAP ]"; zero
// gives "[ ]".
void GIT_ask_gesture_mask_str(std::uint32_t mask, char *text, std::size_t size) {
  if (text == nullptr || size == 0)
    return;
  bounded_text out(text, size);
  out.append("[ ");
  // A mask read as a negative number names no gesture.
  if (static_cast<std::int32_t>(mask) > 0)
    for (const auto &bit : MASK_BITS)
      if ((mask & bit.bit) != 0) {
        out.append(bit.abbreviation);
        out.append(" ");
      }
  out.append("]");
}

const char *GIT_ask_gmods_str(const std::uint32_t *gmods, int count) {
  // Cleared because bounded_text appends after whatever text the buffer already holds.
  g_gmods_text[0] = '\0';
  bounded_text out(g_gmods_text, sizeof g_gmods_text);
  for (int i = 0; gmods != nullptr && i < count; ++i) {
    if (i > 0)
      out.append(" / ");
    if (gmods[i] == 0) {
      out.append("<none>");
      continue;
    }
    out.append(".");
    for (std::size_t bit = 0; bit < std::size(GMOD_LETTERS); ++bit)
      if ((gmods[i] >> bit) & 1u)
        out.append(GMOD_LETTERS[bit]);
  }
  return g_gmods_text;
}

const char *GIT_ask_gmod_class_str(int gmod_class) {
  const char *name = find(GMOD_CLASSES, gmod_class);
  return name != nullptr ? name : "GIT_GMOD_NONE";
}

// Codes outside 0..7 give GIT_GMOD_NONE; otherwise the class comes straight from KEY_CLASSES.
int GIT_ask_gmod_class(int key_code) {
  if (key_code < 0 || key_code >= static_cast<int>(std::size(KEY_CLASSES)))
    return GIT_GMOD_NONE;
  return KEY_CLASSES[key_code];
}

// When the button field is non-zero the class comes from the press field, otherwise from the keys
// field.
int GIT_ask_code_gmod_class(int code) {
  const bool has_button = field(code, GIT_CODE_BUTTON_SHIFT) != 0;
  return GIT_ask_gmod_class(field(code, has_button ? GIT_CODE_PRESS_SHIFT : GIT_CODE_KEYS_SHIFT));
}

int GIT_ask_gesture_modifier(const KVUI_selection_s *context) {
  return context != nullptr ? GIT_ask_code_gmod_class(context->modifiers) : GIT_GMOD_NONE;
}

// Unlike GIT_ask_gesture_modifier, always reads the keys field, even when a button is set.
int GIT_ask_drag_pos_modifier(const KVUI_selection_s *context) {
  return context != nullptr ? GIT_ask_gmod_class(field(context->modifiers, GIT_CODE_KEYS_SHIFT))
                            : GIT_GMOD_NONE;
}

const char *GIT_ask_event_str(int window, int action, int modifiers, int user_gesture) {
  // Cleared because bounded_text continues after whatever text the buffer already holds.
  g_event_text[0] = '\0';
  bounded_text out(g_event_text, sizeof g_event_text);
  // Example: button 1, count 2, press 3, keys 1 give "mb1/2+31, " after the action name.
  out.appendf("%s, mb%d/%d+%d, ", GIT_ask_action_str(action), field(modifiers, GIT_CODE_BUTTON_SHIFT),
              field(modifiers, GIT_CODE_COUNT_SHIFT),
              10 * field(modifiers, GIT_CODE_PRESS_SHIFT) + field(modifiers, GIT_CODE_KEYS_SHIFT));
  const bool unknown = GIT_ask_user_gesture_str(user_gesture);
  out.append(GIT_ask_user_gesture_text());
  // Unknown, none, pre-position and input3d gestures end at the gesture name, with no selection
  // summary.
  if (unknown || user_gesture == GIT_U_NONE || user_gesture == GIT_U_PRE_POS ||
      user_gesture == GIT_U_INPUT3D)
    return g_event_text;
  KVUI_selection_s *trunk = SEL_ask_context_at_current_trunk(false);
  KVUI_selection_s *own = SEL_ask_git_context(window);
  // N means no trunk context, P the persistent context, and T any other trunk; "+" marks that the
  // window's own context differs. Example: persistent trunk with 3 objects and a separate own
  // context with 1 give " (P+:3+1)".
  const char *kind = trunk == nullptr ? "N" : trunk == SEL_ask_persistent_context() ? "P" : "T";
  out.appendf(" (%s%s:%d", kind, own != trunk ? "+" : "",
              trunk != nullptr ? SEL_ask_num_objects_in_list(&trunk->selected_list) : 0);
  if (own == trunk)
    out.append(")");
  else
    out.appendf("+%d)", own != nullptr ? SEL_ask_num_objects_in_list(&own->selected_list) : 0);
  return g_event_text;
}
