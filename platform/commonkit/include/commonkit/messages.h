// Messages of the common utilities that the user may choose not to see
// again, shown through the box the user interface registered.
#pragma once

// Kinds of message: a warning, or an information.
inline constexpr int MT_MESSAGE_INFORMATION = 0;
inline constexpr int MT_MESSAGE_WARNING = 1;
// Answers of a message.
inline constexpr int MT_MESSAGE_OK = -2;
inline constexpr int MT_MESSAGE_DECLINED = -3;

// Shows the message named `name` (the key under which the user's choice not
// to see it again is kept) and answers the user's response; with no box
// registered (no user interface) the message is logged and answered OK.
int MT_user_controlled_message(const char *name, int kind, const char *title, const char *text);
