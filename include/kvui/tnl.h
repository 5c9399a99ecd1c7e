// Thumbnail lists: items shown as pictures with texts, sorted into groups.
// The TNL functions keep the data model (groups, items and a filtered view
// that borrows the items of the full set); the MT functions are the toolkit
// side, which hands the model to the windowing layer's "MT_THUMBNAIL_LIST"
// table to be drawn.
#pragma once
#include <cstdint>

#include <kvui/kvui_export.h>

struct DLG_cb_data_s;
struct TNL_thumbnail_list_s;

// The memory area every record, array and string of the model lives in.
inline constexpr const char *TNL_AREA_NAME = "TNL Data";
inline constexpr int TNL_AREA_GRANULE = 4096;
// The list registry grows by this many entries when full.
inline constexpr int TNL_MANAGER_GROWTH = 5;
// The windowing layer's table that draws the lists.
inline constexpr const char *TNL_WINDOW_TABLE = "MT_THUMBNAIL_LIST";
// Pairs of a text and a value that an item carries.
inline constexpr int UICOM_THUMBNAIL_ITEM_PAIRS = 5;

// ---- Records callers give and receive ---------------------------------------------
struct UICOM_thumbnail_group_s {
  char *name;
  char *text1;
  char *text2;
  std::uint8_t flag;
};

struct UICOM_thumbnail_item_pair_s {
  char *text;
  void *value;
};

struct UICOM_thumbnail_item_s {
  char *title;
  char *description1;
  char *text1;
  char *text2;
  void *value;
  UICOM_thumbnail_item_pair_s pairs[UICOM_THUMBNAIL_ITEM_PAIRS];
};

struct UICOM_thumbnail_popup_menu_item_s {
  const char *label;
  int value;
};

struct UICOM_thumbnail_popup_menu_s {
  UICOM_thumbnail_popup_menu_item_s *item_list;
  int count;
};

// What a filter is asked: the groups of the filtered view, or whether an
// item belongs to it and in which group.
enum UICOM_thumbnail_filter_action_t : int {
  UICOM_THUMBNAIL_FILTER_GROUPS = 0,
  UICOM_THUMBNAIL_FILTER_ITEM = 1,
};

// (action, list, out group attribute array, out group count, out value,
// item, out group index). For the groups action the filter hands over an
// array of group records (allocated with MT_allocate_group) which the list
// frees.
using UICOM_thumbnail_filter_fn_t = bool (*)(UICOM_thumbnail_filter_action_t action,
                                             TNL_thumbnail_list_s *list,
                                             UICOM_thumbnail_group_s ***groups, int *group_count,
                                             void **value, UICOM_thumbnail_item_s *item,
                                             int *group_index);

// Filled by the caller after MT_init_thumbnail_list_attributes. The values
// are the windowing layer's and are handed on unchanged; the fourth of the
// six layer values is the list's filter.
struct UICOM_thumbnail_list_attributes_t {
  char *id;
  char *title;
  void *value;
  void *layer_values_a[3];
  UICOM_thumbnail_filter_fn_t filter;
  void *layer_values_b[2];
  int ui_init;
};

// ---- The data model ------------------------------------------------------------------
struct TNL_group_s {
  char *name;
  char *text1;
  char *text2;
  std::uint8_t flag;
  UICOM_thumbnail_item_s **items;
  int count;
};

struct TNL_data_set_s {
  TNL_group_s **group_list;
  int count;
  bool borrows_items; // a filtered view: its groups point at the full set's items
  void *filter_value; // what the filter returned with its groups
};

struct TNL_thumbnail_list_s {
  char *id;
  char *title;
  void *layer_data; // cleared at creation, the windowing layer's
  void *value;
  TNL_data_set_s *data_set;     // the full set; null until the first group
  TNL_data_set_s *filtered_set; // null when none
  bool update;
  void *layer_values_a[3];
  UICOM_thumbnail_filter_fn_t filter;
  void *layer_values_b[2];
};

KVUI_EXPORT TNL_thumbnail_list_s *TNL_init_thumbnail_list(const UICOM_thumbnail_list_attributes_t *attr);
KVUI_EXPORT void TNL_set_thumbnail_list_attributes(TNL_thumbnail_list_s *list,
                                                   const UICOM_thumbnail_list_attributes_t *attr);
KVUI_EXPORT void TNL_delete_thumbnail_list(TNL_thumbnail_list_s *list);
KVUI_EXPORT UICOM_thumbnail_group_s *TNL_allocate_group_attr(const char *name);
KVUI_EXPORT void TNL_free_group_attr(UICOM_thumbnail_group_s *group);
KVUI_EXPORT UICOM_thumbnail_item_s *TNL_allocate_item(const char *title, const char *description1);
KVUI_EXPORT void TNL_free_item(UICOM_thumbnail_item_s *item);
// Index of the new group or item, or -1. An index of -1 appends.
KVUI_EXPORT int TNL_insert_group(TNL_thumbnail_list_s *list, const UICOM_thumbnail_group_s *group,
                                 int index);
KVUI_EXPORT int TNL_insert_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                                int group_index, int index);
KVUI_EXPORT int TNL_update_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                                int group_index, int item_index);
// Copies the caller frees (TNL_free_group_attr, TNL_free_item), or null.
KVUI_EXPORT UICOM_thumbnail_group_s *TNL_ask_group_attributes_by_index(TNL_thumbnail_list_s *list,
                                                                       int index);
KVUI_EXPORT UICOM_thumbnail_item_s *TNL_ask_item_by_index(TNL_data_set_s *set, int group_index,
                                                          int item_index);
// The stored group or item itself, or null.
KVUI_EXPORT TNL_group_s *TNL_ask_data_set_group(TNL_data_set_s *set, int index);
KVUI_EXPORT UICOM_thumbnail_item_s *TNL_ask_data_set_item(TNL_data_set_s *set, int group_index,
                                                          int item_index);
KVUI_EXPORT bool TNL_ask_item_indexes(TNL_data_set_s *set, const UICOM_thumbnail_item_s *item,
                                      int *group_index, int *item_index);
KVUI_EXPORT TNL_data_set_s *TNL_create_filtered_data_set(TNL_thumbnail_list_s *list,
                                                         TNL_data_set_s *set,
                                                         UICOM_thumbnail_filter_fn_t filter);
KVUI_EXPORT void TNL_free_data_set(TNL_data_set_s *set);

// ---- The windowing layer's table ------------------------------------------------------
using MT_thumbnail_predicate_fn_t = bool (*)(void *handle);
using MT_thumbnail_tab_cb_t = void (*)(void *, void *, int, int, int, int);

struct MT_thumbnail_list_table_s {
  void *(*register_tab)(const char *, const char *, const char *, void *parent, bool flag,
                        MT_thumbnail_predicate_fn_t, MT_thumbnail_predicate_fn_t,
                        MT_thumbnail_tab_cb_t);                                    // 0
  void (*unregister_tab)(void *tab_data);                                          // 1
  void (*activate_tab)(void *tab_data);                                            // 2
  int (*ask_tab_width)(void *tab_data);                                            // 3
  void (*set_tab_width)(void *tab_data, int width);                                // 4
  void (*reposition_tab)(void *tab_data, bool flag);                               // 5
  void (*set_tab_icon)(void *tab_data, const char *icon_name);                     // 6
  void (*set_tab_title)(void *tab_data, const char *title);                        // 7
  bool (*create)(TNL_thumbnail_list_s *tnl);                                       // 8
  bool (*create_in_parent)(void *parent, TNL_thumbnail_list_s *tnl, int, int);     // 9
  void (*destroy)(TNL_thumbnail_list_s *tnl);                                      // 10
  void *unused_11;                                                                 // 11
  void (*show_data_set)(TNL_thumbnail_list_s *tnl, TNL_data_set_s *set, bool flag); // 12
  void (*clear)(TNL_thumbnail_list_s *tnl, bool flag);                             // 13
  void (*reset_window_state)(TNL_thumbnail_list_s *tnl);                           // 14
  int (*show_item_popup_menu)(TNL_thumbnail_list_s *tnl, int, int, int, int,
                              UICOM_thumbnail_popup_menu_s *menu);                 // 15
  int (*ask_view_type)(TNL_thumbnail_list_s *tnl);                                 // 16
  int (*set_view_type)(TNL_thumbnail_list_s *tnl, int type);                       // 17
  bool (*show_description_in_tooltip)(TNL_thumbnail_list_s *tnl, bool flag);       // 18
  void *(*ask_toolbar_parent)(TNL_thumbnail_list_s *tnl);                          // 19
  void (*update_item)(TNL_thumbnail_list_s *tnl, int group_index, int item_index); // 20
};

// ---- Toolkit side ----------------------------------------------------------------------
KVUI_EXPORT void MT_init_thumbnail_list_attributes(UICOM_thumbnail_list_attributes_t *attr,
                                                   const char *id, const char *title);
KVUI_EXPORT TNL_thumbnail_list_s *MT_create_thumbnail_list(const UICOM_thumbnail_list_attributes_t *attr);
KVUI_EXPORT void MT_set_thumbnail_list_attributes(TNL_thumbnail_list_s *list,
                                                  const UICOM_thumbnail_list_attributes_t *attr);
KVUI_EXPORT void MT_delete_thumbnail_list(TNL_thumbnail_list_s *list);
KVUI_EXPORT int MT_insert_group(TNL_thumbnail_list_s *list, const UICOM_thumbnail_group_s *group,
                                int index);
KVUI_EXPORT int MT_insert_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                               int group_index, int index);
KVUI_EXPORT int MT_update_item(TNL_thumbnail_list_s *list, const UICOM_thumbnail_item_s *item,
                               int group_index, int item_index);
KVUI_EXPORT UICOM_thumbnail_group_s *MT_allocate_group(const char *name);
KVUI_EXPORT void MT_free_group(UICOM_thumbnail_group_s *group);
KVUI_EXPORT UICOM_thumbnail_item_s *MT_allocate_item(const char *title, const char *description1);
KVUI_EXPORT void MT_free_item(UICOM_thumbnail_item_s *item);
KVUI_EXPORT UICOM_thumbnail_group_s *MT_ask_group_by_index(TNL_thumbnail_list_s *list, int index);
KVUI_EXPORT UICOM_thumbnail_item_s *MT_ask_item_by_index(TNL_thumbnail_list_s *list,
                                                         int group_index, int item_index);
KVUI_EXPORT int MT_thumbnail_ask_group_count(TNL_thumbnail_list_s *list);
KVUI_EXPORT int MT_thumbnail_ask_item_count(TNL_thumbnail_list_s *list, int group_index);
KVUI_EXPORT TNL_thumbnail_list_s *MT_ask_thumbnail_list(DLG_cb_data_s *cb_data, int item);
// Returns the previous update flag.
KVUI_EXPORT bool MT_set_update_flag(TNL_thumbnail_list_s *list, bool on, bool flag);
KVUI_EXPORT void MT_thumbnail_list_reset(TNL_thumbnail_list_s *list);
KVUI_EXPORT void MT_thumbnail_list_reset_content(TNL_thumbnail_list_s *list, bool flag);
KVUI_EXPORT void MT_thumbnail_apply_filter(TNL_thumbnail_list_s *list,
                                           UICOM_thumbnail_filter_fn_t filter);

// Tabs and the rest, handed to the windowing layer unchanged.
KVUI_EXPORT void *MT_register_thumbnail_list(const char *text1, const char *text2,
                                             const char *text3, void *parent, bool flag,
                                             MT_thumbnail_predicate_fn_t predicate1,
                                             MT_thumbnail_predicate_fn_t predicate2,
                                             MT_thumbnail_tab_cb_t callback);
KVUI_EXPORT void MT_unregister_thumbnail_list(void *tab_data);
KVUI_EXPORT void MT_activate_thumbnail_list(void *tab_data);
KVUI_EXPORT int MT_thumbnail_ask_tab_width(void *tab_data);
KVUI_EXPORT void MT_thumbnail_set_tab_width(void *tab_data, int width);
KVUI_EXPORT void MT_thumbnail_reposition_tab(void *tab_data, bool flag);
KVUI_EXPORT void MT_thumbnail_set_tab_icon(void *tab_data, const char *icon_name);
KVUI_EXPORT void MT_thumbnail_set_tab_title(void *tab_data, const char *title);
KVUI_EXPORT void MT_thumbnail_list_reset_window_state(TNL_thumbnail_list_s *list);
KVUI_EXPORT int MT_thumbnail_show_item_popup_menu(TNL_thumbnail_list_s *list, int x, int y, int a,
                                                  int b, UICOM_thumbnail_popup_menu_s *popup_menu);
KVUI_EXPORT int MT_thumbnail_ask_view_type(TNL_thumbnail_list_s *list);
KVUI_EXPORT int MT_thumbnail_set_view_type(TNL_thumbnail_list_s *list, int type);
KVUI_EXPORT bool MT_thumbnail_show_description_in_tooltip(TNL_thumbnail_list_s *list, bool flag);
KVUI_EXPORT void *MT_thumbnail_ask_toolbar_parent(TNL_thumbnail_list_s *list);

