// The finite-element object library's display objects of element
// collections: a display object of the class "SFEM_ElemColl_Display_c" (or
// a class derived from it) shows one element collection in a display mode;
// a collection may say that it is selected through its associated solid.
#pragma once
#include <cstdint>

using SFEM_tag_t = std::uint32_t;

inline constexpr const char *SFEM_ELEM_COLL_DISPLAY_CLASS = "SFEM_ElemColl_Display_c";

// Whether a tag is a display object of the class or of a class derived from it.
bool SFEM_is_elem_coll_display(SFEM_tag_t object);
// The collection a display object shows, 0 for none.
SFEM_tag_t SFEM_ElemColl_Display_ask_collection(SFEM_tag_t display);
// The collection's display mode for one of its display objects, 0 for none.
int SFEM_ElemColl_ask_display_mode(SFEM_tag_t collection, SFEM_tag_t display);
bool SFEM_ElemColl_ask_selection_based_on_associated_solid(SFEM_tag_t collection);
// How many collections were asked for their display mode (a test sees that
// a question was not asked).
int SFEM__ask_mode_questions();

// Host and test support: a class derived from another (the base class
// exists from the start), a display object of a class, and a collection's
// setting.
bool SFEM__derive_class(const char *name, const char *parent);
bool SFEM__add_display(SFEM_tag_t display, const char *class_name, SFEM_tag_t collection, int mode);
void SFEM__set_based_on_associated_solid(SFEM_tag_t collection, bool on);
void SFEM__reset_for_tests();
