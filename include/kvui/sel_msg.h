// What the selection model tells the user in words: the summary of each
// selection change, the preselection text of the object under the cursor,
// the older/newer marks of two look-alike candidates, and the macro
// playback's selection synchronisation error.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

// Shows in the status line what the selection change just made in the
// context did, given the count of its selected list before the change.
KVUI_EXPORT void SEL_output_status_info(KVUI_selection_s *context, int previous_count);
// The preselection text of an object: its type, name, age mark (1 older,
// 2 newer, 0 none), group mark and note; a block the caller frees with
// SM_free, or null when the object has nothing to show.
KVUI_EXPORT char *SEL_create_presel_msg(const SEL_selected_object_s *object, int age,
                                        bool with_extras, const char *note);
// Marks which of two candidates is older (1) and which newer (2); both 0
// when they cannot be told apart.
KVUI_EXPORT void SEL_ask_ages_for_confirmation(const SEL_selected_object_s objects[2],
                                               int ages[2]);
// During macro playback: the selection hint and a synchronisation error
// that an object was expected to be selected.
KVUI_EXPORT void SEL_output_macro_sync_error();
// The type name of an object, a block the caller frees, or null.
KVUI_EXPORT char *SEL_ask_type_name(tag_t object);
