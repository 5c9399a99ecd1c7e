// The primitives the graphics pipeline holds for an object in a view, by
// mode label (256 wireframe, 512 shaded, 1024 studio), found by object or
// by their address, and deleted label by label.
#pragma once
#include <cstdint>

// Whether the object has primitives in the view.
bool CGP_ask_has_primitives(int view_sequence, std::uint32_t object);
// Deletes the object's primitives of the labels given (0: every label);
// once none is left the object's record has no primitive address.
void CGP_delete_entity_primitives(int view_sequence, std::uint32_t object, int labels);
// The labels of the primitives at an address in the view, 0 for none.
int DSS_LABEL_ask_labels_of_address(int view_sequence, std::int32_t address);

void DSS_PRIM__reset_for_tests();
