// Text helpers of the common kit.
#pragma once

// Removes the blanks (spaces and tabs) before and after the text, in place;
// answers the text. Null stays null.
char *KV_STRING_remove_blanks(char *text);
