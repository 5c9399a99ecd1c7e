// The common utilities' stub registries: the user interface hands over its
// status-line and message-box functions here, and the lower libraries reach
// the boxes only through what was registered.
#pragma once
#include "basesvc/session/stub_registry.h"

struct MT_BUTTONS_t;

using STUB_mtClearStatusArea_fn_t = void (*)();
// Error, information and warning boxes: (title, lines, count, box flag,
// buttons or null) -> the response.
using STUB_mtErrorDialog_fn_t = int (*)(const char *title, const char *const *lines, int count,
                                        bool flag, const MT_BUTTONS_t *buttons);
using STUB_mtInformationDialog_fn_t = STUB_mtErrorDialog_fn_t;
using STUB_mtWarningDialog_fn_t = STUB_mtErrorDialog_fn_t;
// Messages the user may hide: (message name, kind, title, text, box flag, ...)
// -> the response; they differ in their buttons only.
using STUB_mtUserControlledMessageDefault_fn_t = int (*)(const char *name, int kind,
                                                         const char *title, const char *text,
                                                         bool flag);
using STUB_mtUserControlledMessageButtonType_fn_t = int (*)(const char *name, int kind,
                                                            const char *title, const char *text,
                                                            bool flag, bool yes_no);
using STUB_mtUserControlledMessageButtons_fn_t = int (*)(const char *name, int kind,
                                                         const char *title, const char *text,
                                                         bool flag, const MT_BUTTONS_t *buttons);

// Each registration stores the function (null forgets it); each ask answers
// what is stored, null when nothing is.
void STUB_register_mtClearStatusArea_fp(STUB_mtClearStatusArea_fn_t fn);
void STUB_register_mtErrorDialog_fp(STUB_mtErrorDialog_fn_t fn);
void STUB_register_mtInformationDialog_fp(STUB_mtInformationDialog_fn_t fn);
void STUB_register_mtWarningDialog_fp(STUB_mtWarningDialog_fn_t fn);
void STUB_register_mtUserControlledMessageDefault_fp(STUB_mtUserControlledMessageDefault_fn_t fn);
void STUB_register_mtUserControlledMessageButtonType_fp(
    STUB_mtUserControlledMessageButtonType_fn_t fn);
void STUB_register_mtUserControlledMessageButtons_fp(STUB_mtUserControlledMessageButtons_fn_t fn);

STUB_mtClearStatusArea_fn_t STUB_ask_mtClearStatusArea_fp();
STUB_mtErrorDialog_fn_t STUB_ask_mtErrorDialog_fp();
STUB_mtInformationDialog_fn_t STUB_ask_mtInformationDialog_fp();
STUB_mtWarningDialog_fn_t STUB_ask_mtWarningDialog_fp();
STUB_mtUserControlledMessageDefault_fn_t STUB_ask_mtUserControlledMessageDefault_fp();
STUB_mtUserControlledMessageButtonType_fn_t STUB_ask_mtUserControlledMessageButtonType_fp();
STUB_mtUserControlledMessageButtons_fn_t STUB_ask_mtUserControlledMessageButtons_fp();

// A warning the user may hide for good under `key`, with OK and Cancel,
// through what the user interface registered: -2 for OK, -3 when declined
// (also when no box can be shown).
inline constexpr int MT_USER_MESSAGE_DECLINED = -3;
int MT_user_controlled_message(const char *key, const char *title, const char *text);

// Test support. The observer is told the name of each registry as it
// receives a function ("mtErrorDialog", ...), so a test can see the order of
// the hand-over across libraries. Reset forgets every stored function.
void STUB__set_commonkit_observer_for_tests(STUB_registration_observer_fn_t observer);
void STUB__reset_commonkit_for_tests();

// Forgets every registration and the current application's identity, as in
// a new process (tests and fuzz targets, between sessions).
void COMMONKIT_reset_session();
