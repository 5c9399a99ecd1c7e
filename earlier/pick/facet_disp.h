// Picking a facet body face by face: which face the pick hits and where.
// Model vertices are carried into a pick space where the pick point is the
// origin; facets containing the origin win by depth, else facet edges
// within the pick radius win by distance.
#pragma once
#include <kvui/sel_pick.h>

#include <vector>

#include "modelcore/facets.h"

// The result kept with the picked object: the face hit, the squared
// distance (-1 for a hit inside a facet), the depth and the point hit in
// the body's part space.
struct FACET_DISP_hit_s {
  int face;
  double distance_sq;
  double depth;
  double point[3];
};

// A face whose box meets the pick, with its facets whose screen boxes do.
struct FACET_DISP_candidate_s {
  int face;
  std::vector<int> facets;
};

// One pick's data, filled by FACET_DISP__prepare_pick_data.
struct FACET_DISP_pick_data_s {
  tag_t body = 0;
  FACET_topology_data_s topology; // the body's facets, as the preparation found them
  std::vector<FACET_DISP_hit_s> hits;
  std::vector<FACET_DISP_candidate_s> candidates;
  double inverse[16] = {}; // of the view part of the transform, row-major
};

// The pick radius (in view lengths) and depth check the next pick works
// with.
void FACET_DISP__set_pick(double radius, const SEL_z_check_s *z_check);

// The face candidates of the body (of the active view of `view`); 0 for
// a body without facets.
int FACET_DISP__prepare_pick_data(tag_t view, tag_t body, const double pick[2],
                                  FACET_DISP_pick_data_s *data);
int FACET_DISP__pick_facets_within_tolerance(const FACET_topology_data_s *topology,
                                             FACET_DISP_pick_data_s *data);
int FACET_DISP__pick_facet_edges(const FACET_topology_data_s *topology,
                                 FACET_DISP_pick_data_s *data);
// The whole pick of a body: radius and depth check set, the preparation,
// then the facet step and, when it finds nothing, the edge step. The
// winner is the deepest facet hit, else the nearest edge hit; false for
// none.
bool FACET_DISP__pick_body(tag_t view, tag_t body, const double pick[2], double radius,
                           const SEL_z_check_s *z_check, FACET_DISP_hit_s *winner);

// The geometry the steps share, in pick space (points of x, y, z).
bool FACET_DISP__segment_near_pick(const double a[3], const double b[3]);
bool FACET_DISP__quad_touches_pick(const double p1[3], const double p2[3], const double p3[3],
                                   const double p4[3]);
double FACET_DISP__depth_at_pick(const double (*polygon)[3], int count);
// Copies a facet's projected vertices (first repeated at the end) into
// the buffer, which holds count + 1 points; the vertex count.
int FACET_DISP__facet_polygon(double (*buffer)[3], const FACET_topology_data_s *topology,
                              int facet);
bool FACET_DISP__edge_vertex_near_pick(int facet, const FACET_topology_data_s *topology,
                                       const FACET_DISP_pick_data_s *data, double out[3]);
// Whether the origin lies inside the closed polygon (n points, the first
// repeated at n) by the crossing rule.
bool FACET_DISP__origin_inside(const double (*polygon)[3], int count);
// The facet's largest vertex count met by the last preparation.
int FACET_DISP__ask_largest_facet();
