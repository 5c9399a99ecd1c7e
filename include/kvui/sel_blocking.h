// The older, blocking selection calls: a small modal dialog lets the user
// pick in the graphics window or type a name, and the call returns a status
// when the user has chosen or cancelled.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>

struct C_MSG_PTR;

// Statuses the calls return; button n (counted from 1) of the caller's row
// gives SEL_STATUS_BUTTON + n.
inline constexpr int SEL_STATUS_BACK = 1;
inline constexpr int SEL_STATUS_CANCEL = 2;
inline constexpr int SEL_STATUS_OK = 3;
inline constexpr int SEL_STATUS_BY_NAME = 4;
inline constexpr int SEL_STATUS_PICKED = 5;
inline constexpr int SEL_STATUS_BUTTON = 6;
// The chaining status that is shown nowhere.
inline constexpr int SEL_STATUS_NONE = 19;
// The selection dialog's identifier.
inline constexpr unsigned SEL_BLOCKING_DIALOG_ID = 1051;
inline constexpr const char *SEL_BLOCKING_NAME_LABEL = "Name";

KVUI_EXPORT int SEL_select_single(const char *cue, const char *title, int button_count,
                                  const char *const labels[], KVUI_selection_s *context, int *view,
                                  double point[3]);
KVUI_EXPORT int SEL_select_multiple(const char *cue, const char *title, int button_count,
                                    const char *const labels[], KVUI_selection_s *context);
// A temporary context set up from the options and triples; unless the user
// goes back or cancels, its selected list moves to `list` (which the
// caller then owns) and *count says how many objects it holds.
KVUI_EXPORT int SEL_select_bodies(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int options,
                                  int triple_count, const SEL_filter_triple_s triples[],
                                  int *count, SEL_list_s *list);
KVUI_EXPORT int SEL_select_faces(const C_MSG_PTR *cue, const C_MSG_PTR *menu, int options,
                                 int triple_count, const SEL_filter_triple_s triples[], int *count,
                                 SEL_list_s *list);
// A chain of curves or edges between a start and an end the user picks.
// `body` (in and out) is the solid the edges must lie on (0: the first
// edge picked decides); *chain receives the chained objects (allocated, the
// caller frees them with SM_free) and *count their number.
KVUI_EXPORT int SEL_select_chaining(const char *cue, KVUI_selection_s *context, tag_t *body,
                                    tag_t **chain, int *count);
KVUI_EXPORT int SEL_select_chain_edges(const char *cue, KVUI_selection_s *context, tag_t *body,
                                       tag_t **chain, int *count);
KVUI_EXPORT int SEL_select_chain_curves(const char *cue, KVUI_selection_s *context, tag_t **chain,
                                        int *count);

// The same for callers that pass every argument by address.
KVUI_EXPORT void sel_ftn_select_single_face(const C_MSG_PTR *cue, const C_MSG_PTR *menu,
                                            const int *options, const int *triple_count,
                                            const int types[], const int subtypes[],
                                            const int forms[], int *status, int *view,
                                            double point[3], tag_t *object);
KVUI_EXPORT void sel_ftn_select_single_body(const C_MSG_PTR *cue, const C_MSG_PTR *menu,
                                            const int *options, const int *triple_count,
                                            const int types[], const int subtypes[],
                                            const int forms[], int *status, int *view,
                                            double point[3], tag_t *object);
KVUI_EXPORT void sel_ftn_select_faces(const C_MSG_PTR *cue, const C_MSG_PTR *menu,
                                      const int *options, const int *triple_count,
                                      const int types[], const int subtypes[], const int forms[],
                                      int *status, int *count);
// With the body flag set the chain keeps to *body; the chained edges go,
// in order, into a new list of the data manager whose identifier comes back.
KVUI_EXPORT void sel_ftn_select_chain_edges(const C_MSG_PTR *cue, const int *options,
                                            const int *body_flag, tag_t *body, int *list_id,
                                            tag_t *chain_start, int *count, int *status);
