// The part-display library's object kinds: the modelling libraries register
// the types (and subtypes) of object the part display accepts, and b2361
// answers for one type and subtype.
#pragma once

// Any subtype of the type.
inline constexpr int MODELVIEW_ANY_SUBTYPE = -1;

// Registers a kind; registering one twice changes nothing.
void MODELVIEW_add_display_kind(int type, int subtype);
// True when the part display accepts objects of that type and subtype.
bool b2361(int type, int subtype);

// Back to no kinds, no frame-rate answer and a full fit, as a process starts.
void MODELVIEW_reset_session();
void MODELVIEW_reset_framerate();
void MODELVIEW_reset_fit();
