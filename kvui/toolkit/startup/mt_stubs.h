// The toolkit functions that the stub registration hands to the libraries
// below the user interface. Not exported: the lower libraries reach them only
// through their stub registries.
#pragma once
#include <kvui/mt.h>

// Boxes.
int MT__error_dialog(const char *title, const char *const *lines, int count, bool flag,
                     const MT_BUTTONS_t *buttons);
int MT__information_dialog(const char *title, const char *const *lines, int count, bool flag,
                           const MT_BUTTONS_t *buttons);
int MT__warning_dialog(const char *title, const char *const *lines, int count, bool flag,
                       const MT_BUTTONS_t *buttons);
int MT__message_dialog(const char *title, const char *const *lines, int count, bool flag,
                       KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons);
int MT__message_list_dialog(const char *title, const char *const *lines, int count,
                            KVUI_MESSAGE_BOX_TYPE type, const MT_BUTTONS_t *buttons, bool flag);
// Messages the user may hide, by message name; `kind` 1 is a warning, any
// other an information box.
int MT__user_controlled_message_default(const char *name, int kind, const char *title,
                                        const char *text, bool flag);
int MT__user_controlled_message_button_type(const char *name, int kind, const char *title,
                                            const char *text, bool flag, bool yes_no);
int MT__user_controlled_message_buttons(const char *name, int kind, const char *title,
                                        const char *text, bool flag,
                                        const MT_BUTTONS_t *buttons);

// Status line.
void MT__status_area(const char *text);
void MT__status_area_immediate(const char *text);
void MT__clear_status_area();

// Progress meter.
int MT__ask_progress_cue_context();
bool MT__create_progress_bar(int kind, bool show, int *id);
void MT__show_progress_bar(int *id);
