// Selection proxies: object-manager objects through which an object is
// asked which objects stand for it in a receiving selection context (a
// light-weight occurrence for its members, a modelling object for its
// feature), and the feature-record proxy that accepts only features of the
// work part.
#pragma once
#include <kvui/kvui_export.h>
#include <kvui/sel_model.h>
#include <kvui/sel_schema.h>

// Fixed ids in the schemas "SEL_PROXY" and "SEL_FREC_PROXY".
inline constexpr SEL_om_id_t SEL_PROXY_CLASS_ID = 0x80000000u;
inline constexpr SEL_om_id_t SEL_PROXY_SELECTED_OBJECT_ID = 0x80000001u;
inline constexpr SEL_om_id_t SEL_PROXY_SELECTION_CONTEXT_ID = 0x80000002u;
inline constexpr const char *SEL_PROXY_SCHEMA = "SEL_PROXY";
inline constexpr const char *SEL_FREC_PROXY_SCHEMA = "SEL_FREC_PROXY";

KVUI_EXPORT extern SEL_om_id_t SEL_PROXY_context_c;
KVUI_EXPORT extern SEL_om_id_t ATT_selected_object__SEL_PROXY;
KVUI_EXPORT extern SEL_om_id_t ATT_selection_context__SEL_PROXY;
KVUI_EXPORT extern SEL_om_id_t SEL_FREC_PROXY_context_c;
KVUI_EXPORT extern SEL_om_id_t ATT_selected_object__SEL_FREC_PROXY;

KVUI_EXPORT void SEL_PROXY_init_ids();
KVUI_EXPORT SEL_om_id_t SEL_PROXY_boot_schema();
KVUI_EXPORT void SEL_PROXY_init_methods();
KVUI_EXPORT SEL_om_id_t SEL_PROXY_init_schema();
KVUI_EXPORT void SEL_FREC_PROXY_init_ids();
KVUI_EXPORT SEL_om_id_t SEL_FREC_PROXY_boot_schema();
KVUI_EXPORT void SEL_FREC_PROXY_init_methods();
KVUI_EXPORT SEL_om_id_t SEL_FREC_PROXY_init_schema();

// Classes given to a proxy: 1 the accepted ones, 2 the rejected ones; with
// a count of 0 none are set. Any other option with classes answers false.
enum SEL_proxy_class_option_t : int {
  SEL_PROXY_ACCEPT_CLASSES = 1,
  SEL_PROXY_REJECT_CLASSES = 2,
};

// The objects that stand for `object` in `receiver`: true with *n records
// in *objects (allocated, the caller frees them with SM_free), the replaced
// object unhighlighted and each record highlighted; false, with nothing
// allocated, for a non-modelling object or when nothing stands for it.
KVUI_EXPORT bool SEL_proxy_inherit(SEL_selected_object_s *object, KVUI_selection_s *receiver,
                                   int class_option, int count, const int classes[], int *n,
                                   SEL_selected_object_s **objects);
// The features of the work part that stand for `object`, as tags
// (allocated, the caller frees them with SM_free).
KVUI_EXPORT bool SEL_frec_proxy(SEL_selected_object_s *object, SEL_proxy_class_option_t option,
                                int count, const int classes[], int *n, tag_t **tags);
