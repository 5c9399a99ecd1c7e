// The data manager's view stubs: the user interface hands over the view
// operations the lower libraries reach without linking against it (the
// setup and apply around a view change, scaling, rotation, translation,
// reset and restore, expansion and fitting). Each registration stores the
// function (null forgets it); each ask answers what is stored.
#pragma once

using STUB_dss_view_setup_fn_t = void (*)(int vsn);
using STUB_dss_view_apply_fn_t = void (*)();
using STUB_DSS_scale_view_fn_t = int (*)(int vsn, int mode, double value);
using STUB_DSS_rotate_view_fn_t = void (*)(int vsn, int about_point, const double point[3], int mode,
                                           const double matrix[9]);
using STUB_DSS_translate_view_fn_t = void (*)(int vsn, const double vector[3]);
using STUB_DSS_reset_view_fn_t = void (*)(int vsn);
using STUB_DSS_restore_view_fn_t = int (*)(int vsn, bool animated);
using STUB_DSS_expand_view_fn_t = void (*)(int vsn, int expand);
using STUB_DSS_view_GetExpFactor_fn_t = void (*)(int vsn, double *value);
using STUB_DSS_fit_view_percent_fn_t = void (*)(int vsn, int percent);
using STUB_DSS_fit_view_all_fn_t = void (*)(int percent);

void STUB_register_dss_view_setup_fp(STUB_dss_view_setup_fn_t fn);
void STUB_register_dss_view_apply_fp(STUB_dss_view_apply_fn_t fn);
void STUB_register_DSS_scale_view_fp(STUB_DSS_scale_view_fn_t fn);
void STUB_register_DSS_rotate_view_fp(STUB_DSS_rotate_view_fn_t fn);
void STUB_register_DSS_translate_view_fp(STUB_DSS_translate_view_fn_t fn);
void STUB_register_DSS_reset_view_fp(STUB_DSS_reset_view_fn_t fn);
void STUB_register_DSS_restore_view_fp(STUB_DSS_restore_view_fn_t fn);
void STUB_register_DSS_expand_view_fp(STUB_DSS_expand_view_fn_t fn);
void STUB_register_DSS_view_GetExpFactor_fp(STUB_DSS_view_GetExpFactor_fn_t fn);
void STUB_register_DSS_fit_view_percent_fp(STUB_DSS_fit_view_percent_fn_t fn);
void STUB_register_DSS_fit_view_all_fp(STUB_DSS_fit_view_all_fn_t fn);

STUB_dss_view_setup_fn_t STUB_ask_dss_view_setup_fp();
STUB_dss_view_apply_fn_t STUB_ask_dss_view_apply_fp();
STUB_DSS_scale_view_fn_t STUB_ask_DSS_scale_view_fp();
STUB_DSS_rotate_view_fn_t STUB_ask_DSS_rotate_view_fp();
STUB_DSS_translate_view_fn_t STUB_ask_DSS_translate_view_fp();
STUB_DSS_reset_view_fn_t STUB_ask_DSS_reset_view_fp();
STUB_DSS_restore_view_fn_t STUB_ask_DSS_restore_view_fp();
STUB_DSS_expand_view_fn_t STUB_ask_DSS_expand_view_fp();
STUB_DSS_view_GetExpFactor_fn_t STUB_ask_DSS_view_GetExpFactor_fp();
STUB_DSS_fit_view_percent_fn_t STUB_ask_DSS_fit_view_percent_fp();
STUB_DSS_fit_view_all_fn_t STUB_ask_DSS_fit_view_all_fp();

// The dispatchers the lower libraries call around a view change: the
// registered setup and apply stubs (nothing while none is registered).
void dss_view_setup(int vsn);
void dss_view_apply(int unused);

// Test support: the observer is told each registry's name ("dss_view_setup",
// "DSS_scale_view", ...) as it receives a function; reset forgets them all.
using STUB_view_observer_fn_t = void (*)(const char *registry);
void STUB__set_datakeep_view_observer_for_tests(STUB_view_observer_fn_t observer);
void STUB__reset_datakeep_views_for_tests();
