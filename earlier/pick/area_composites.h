// Rectangle and polygon selection of a body's composite faces and edges
// (each judged by its base faces or edges, and added as itself) and of
// sketches.
#pragma once
#include <kvui/sel.h>
#include <kvui/sel_pick.h>

// Adds the composite faces of the body that the area takes; true when one
// was added. Under the inside and outside methods every base face must
// pass, under the others one is enough; one without base faces is never
// taken.
bool SEL__polygon_select_composite_faces(SEL__pick_s *pick, tag_t body);
// The same for the composite edges of the body's composite faces.
bool SEL__polygon_select_composite_edges(SEL__pick_s *pick, tag_t body);
// Both, as the context's filter asks for them (its solid codes for
// composite faces and edges).
bool SEL__polygon_select_composites(SEL__pick_s *pick, tag_t body);
// Whether a sketch member lies on a layer the view shows (its layer mask);
// members on other layers take no part in the sketch's area test.
bool SEL__sketch_member_in_layer_mask(int vseq, tag_t member);
// The area's step for a sketch absent from the selected list: judged by
// its members (those on layers the view shows), and when taken the record
// (made for the sketch) is adjusted for the scope, marked as taken by an
// area and added to the selected list. True when added.
bool SEL__polygon_select_object(tag_t sketch, SEL__pick_s *pick, SEL_selected_object_s *record);
