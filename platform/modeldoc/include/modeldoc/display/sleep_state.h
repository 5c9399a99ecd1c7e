// Objects put to sleep and woken, erased from the views and drawn again,
// shown through what lies in front of them, and moved to a layer.
#pragma once
#include <cstdint>

using MODEL_tag_t = std::uint32_t;

// An asleep object is left out of the display: a regeneration draws it no
// more, so once erased it is neither shown nor picked until woken and
// regenerated. Unknown tags may sleep too (the flag is only kept).
void RM_set_sleep_state(MODEL_tag_t tag, bool asleep);
bool RM_ask_sleep_state(MODEL_tag_t tag);

// Erases an object from every view that shows it: its records leave the
// views' indexes and pick maps, kept so that a regeneration of the object
// while it is awake draws it again where it was.
void gt316(MODEL_tag_t tag);
// Draws again what was erased of those objects that are awake (the
// display's regeneration of objects calls it).
void DSS__redraw_erased(int count, const MODEL_tag_t *objects);
// Whether an erased object waits to be drawn again.
bool DSS__is_erased(MODEL_tag_t tag);

// Show-through: the object is drawn over whatever hides it.
void DSS_ATTR_set_show_through(const MODEL_tag_t *tags, int count, bool on);
bool DSS_ATTR_ask_show_through(MODEL_tag_t tag);

// The layer new objects of the work part go to: its work layer.
int dsp451();
// Moves an object to a layer. Raises ES_ERR_NO_OBJECT for an object the
// model does not hold and ES_ERR_BAD_LAYER for a layer outside 1 to 256.
inline constexpr int ES_ERR_NO_OBJECT = 3500001;
inline constexpr int ES_ERR_BAD_LAYER = 3500002;
void ES_move_to_layer(MODEL_tag_t tag, int layer);

// Whether the session works in the context of an assembly: a component,
// not the root part, is the work occurrence.
bool CONTEXT_ask_in_context();

// Forgets every sleep state, erased record and show-through (with the model).
void DSS_SLEEP__reset();
