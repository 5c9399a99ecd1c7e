// International texts: a text of any language kept in one form (UTF-8),
// whatever the code set of the session that made it. A text is a block of
// the system-services allocator; every text handed out is the caller's, who
// frees it with TEXT_free.
#pragma once

struct TEXT_s;

// A new text from a string in the session's code set (TEXT_cs_get_codeset);
// null makes an empty text. A byte the code set does not define becomes '?'.
TEXT_s *TEXT_create_string(const char *string);
// The text in the session's code set, in a new string the caller frees with
// SM_free; a character the code set cannot hold becomes '?' and sets `*lost`
// (when given). Null reads as an empty text.
char *TEXT_ask_string(const TEXT_s *text, bool *lost);
// The number of characters of a text (0 for null).
int TEXT_ask_length(const TEXT_s *text);
// A new text of the first `count` characters of `text` (all of them when it
// has fewer; none for a count below 1).
TEXT_s *TEXT_create_prefix(const TEXT_s *text, int count);
// Whether two texts hold the same characters (null reads as empty).
bool TEXT_equal(const TEXT_s *first, const TEXT_s *second);
// Frees a text; null is ignored.
void TEXT_free(TEXT_s *text);
