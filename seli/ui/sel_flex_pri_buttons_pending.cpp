// Stands for the selection toolbar's flexible-priority buttons until the
// toolbar is built: the main menubar's buttons follow the current set.
#include <algorithm>

#include <kvui/mb.h>
#include <kvui/sel_fp.h>
#include <kvui/sel_ui.h>

void SEL_update_flex_pri_buttons() {
  int ids[SEL_FP_MAX_PAIRS];
  int count = 0;
  SEL_fp_ask_cat_button_ids(&count, ids);
  for (int id = SEL_FP_FIRST_BUTTON; id <= SEL_FP_LAST_BUTTON; ++id)
    MB_main_set_availability(id, std::find(ids, ids + count, id) != ids + count);
}
