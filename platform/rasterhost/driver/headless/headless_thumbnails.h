// The headless "MT_THUMBNAIL_LIST" table: thumbnail lists as a user sees
// them (their groups and item titles, in the view the library last showed),
// the tabs lists are registered as, and the user's hands on a list.
//
// Of the six values a list's attributes hand to the windowing layer, this
// layer reads one: the first, when set, is the list's pick callback,
// HL_thumbnail_pick_cb_t, called when the user picks a thumbnail.
//
// Script command:
//   pick thumbnail <item> <group> <index>   the user picks a thumbnail of
//                                           the thumbnail-list item <item>
//                                           (label or "#N") of the dialog on top
#pragma once
#include <string>
#include <vector>

#include <kvui/tnl.h>

using HL_thumbnail_pick_cb_t = void (*)(TNL_thumbnail_list_s *list, UICOM_thumbnail_item_s *item,
                                        int group_index, int item_index);

struct HL_thumbnail_group_view_s {
  std::string name;
  std::vector<std::string> titles;
  bool operator==(const HL_thumbnail_group_view_s &) const = default;
};

struct HL_thumbnail_list_state_s {
  bool in_dialog = false;  // made inside a dialog item (slot 9), else slot 8
  void *parent = nullptr;  // the item's widget for a list in a dialog
  std::vector<HL_thumbnail_group_view_s> shown; // empty when cleared
  bool showing_filtered = false; // the view shown is the list's filtered set
  int shows = 0;
  int clears = 0;
  std::vector<std::pair<int, int>> redrawn; // group, item of each redraw
  int view_type = 0;
  bool description_in_tooltip = false;
  int picked_group = -1;
  int picked_item = -1;
};

void HL_install_thumbnails();
void HL_reset_thumbnails();

// False for a list whose widgets this layer does not hold.
bool HL_ask_thumbnail_list(const TNL_thumbnail_list_s *list, HL_thumbnail_list_state_s *state);
int HL_thumbnail_list_count();
// The next creation of a list's widgets fails (once).
void HL_fail_next_thumbnail_list();
// The entry the user chooses from the next item pop-up menu (default -1: none).
void HL_set_thumbnail_popup_choice(int choice);

// The user picks thumbnail `index` of group `group` in the view shown.
void HL_queue_pick_thumbnail(const TNL_thumbnail_list_s *list, int group, int index);
void HL_queue_pick_thumbnail_item(const std::string &item, int group, int index);
