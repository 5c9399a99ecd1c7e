// The faceting library's facets of solid bodies: each planar face of a
// body's loops cut into facets (a convex face without holes is one
// polygon, any other face triangles), kept per body as one facet topology
// until the body changes (moved, deleted, another model loaded). A body
// with a face that is not planar gets no facets. Points are in model space,
// where the body now is: a body occurrence's facets are its prototype's
// faces placed by the occurrence (its faces answer the prototype's tags),
// and making them makes the prototype's too.
#pragma once
#include <cstdint>
#include <vector>

#include "modeldoc/model/model.h"

using FACET_topology_t = std::uint32_t; // 0: none

// Facets the body, or answers the facets kept for it; 0 for no solid body,
// a body without loops or one with a face that is not planar.
FACET_topology_t FACET_facet_solid(MODEL_tag_t body);
// The facets kept for the body, also when they were made before it (or
// its prototype) changed (FACET_is_topology_out_of_date tells); false and
// 0 when none are kept. A deleted body's facets are not kept.
bool FACET_solid_has_facet(MODEL_tag_t body, FACET_topology_t *topology);
// Whether the body changed since its topology was made (true for a
// topology not kept any more).
bool FACET_is_topology_out_of_date(FACET_topology_t topology);
// Forgets the facets kept for a body.
void FACET_delete_facets_of_solid(MODEL_tag_t body);
// The body a topology was made for and the faceting tolerance it was made
// with; false for a topology not kept.
bool FACET_ask_parms_of_topology(FACET_topology_t topology, double *tolerance);
MODEL_tag_t FACET_ask_body_of_topology(FACET_topology_t topology);

// Facets are numbered from 0 in the topology, face by face in the order of
// the body's faces; face ids likewise.
using FACET_facet_fn_t = bool (*)(FACET_topology_t topology, int facet, void *data); // true stops
void FACET_for_each_facet(FACET_topology_t topology, FACET_facet_fn_t fn, void *data);
int FACET_ask_num_facets(FACET_topology_t topology);
// A facet's face id (-1 for no facet) and the face tag of a face id (0 for none).
int FACET_ask_face_id_of_facet(FACET_topology_t topology, int facet);
MODEL_tag_t FACET_ask_tag_of_face_id(FACET_topology_t topology, int face_id);
// The facets of one face (of the body the topology was made for), in order.
std::vector<int> FACET_ask_facets_of_face(FACET_topology_t topology, MODEL_tag_t face);
// A facet's vertex count (0 for no facet), its vertices in order round
// its face's outward normal, and the normal at each vertex.
int FACET_ask_num_verts_in_facet(FACET_topology_t topology, int facet);
void FACET_ask_vertices_of_facet(FACET_topology_t topology, int facet, double (*vertices)[3]);
void FACET_ask_normals_of_facet(FACET_topology_t topology, int facet, double (*normals)[3]);
// Whether edge `edge` (from vertex edge to vertex edge + 1) of a facet lies
// on an edge of its face, rather than across the face.
bool FACET_is_facet_edge_edge(FACET_topology_t topology, int facet, int edge);

// Where an occurrence is placed (its placement, then how far it was moved;
// row-major, acting on column points); false for one placed nowhere.
bool OCC_ask_transform_of_occurrence(MODEL_tag_t occurrence, double transform[16]);

// The faces of a body in the order its loops give them (its prototype's
// faces for an occurrence).
std::vector<MODEL_tag_t> FACET_ask_faces_of_body(MODEL_tag_t body);

// Test support: how many topologies were made since the session began.
int FACET__ask_facetings();
void FACET__reset_for_tests();
