// Stands for the selection toolbar's flexible-priority buttons until the
// toolbar is built: the main menubar's category buttons follow the current
// set, shown and available when their category is in it, hidden and
// unavailable otherwise.
#include <algorithm>

#include <kvui/mb.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_ui.h>

void SEL_update_flex_pri_buttons() {
  int ids[SEL_FP_MAX_PAIRS];
  int count = 0;
  SEL_fp_ask_cat_button_ids(&count, ids);
  MB_menubar_data_s *main = MB_ask_main_menubar();
  for (int id = SEL_FP_FIRST_BUTTON; id <= SEL_FP_LAST_BUTTON; ++id) {
    const bool in_set = std::find(ids, ids + count, id) != ids + count;
    if (in_set)
      MB_show_button(main, id);
    else
      MB_hide_button(main, id);
    MB_set_button_availability(main, id, in_set, false);
  }
}
