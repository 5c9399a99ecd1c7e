// The simulation-geometry libraries' edges and faces (object type 31:
// subtype 10 an edge, 9 a face). An edge's geometry is the line or arc its
// model-file line gives ("line=", or "arc=" with "frame="), evaluated by
// the curve evaluator; its parameters here run from 0 (start) to 1 (end)
// whatever the curve's own range. A face has no geometry of its own here.
#pragma once
#include <cstdint>

inline constexpr int SIM_GEOMETRY_TYPE = 31;
inline constexpr int SIM_FACE_SUBTYPE = 9;
inline constexpr int SIM_EDGE_SUBTYPE = 10;

// Whether the edge's geometry closes on itself (a full circle).
bool SFEDGE_is_geom_closed(std::uint32_t edge);
// The edge's point at a parameter from 0 to 1; false for no edge.
bool SF_edge_evaluate(std::uint32_t edge, double parameter, double point[3]);
// The locations of the edge's start and end vertices; false for no edge
// or a closed one (which has none).
bool CAEGEOM_edge_ask_vertices(std::uint32_t edge, double start[3], double end[3]);

// Geometry types of an edge.
inline constexpr int CAE_GEOM_NONE = 0, CAE_GEOM_LINE = 1, CAE_GEOM_CIRCLE = 2, CAE_GEOM_ARC = 3,
                     CAE_GEOM_OTHER = 4;

struct CAEUtilEdge {
  // The parameter and point of the edge nearest the line through
  // `view_point` along the view (points seen through the 4x4 `matrix`, row
  // by row, as the curve evaluator takes it); false for no edge.
  static bool LineClosestPt(std::uint32_t edge, const double view_point[3], const double matrix[16],
                            double *parameter, double point[3]);
  // The quadrant point of a circular edge nearest the point at
  // `parameter`: the points at whole quarter turns of its angle that lie on
  // it (within `tolerance` radians of its ends), numbered 1 (angle 0) to 4
  // (three quarters); false for another edge or one that holds none.
  static bool AskQuadrantPoint(std::uint32_t edge, double parameter, double tolerance, double point[3],
                               int *quadrant);
  // The geometry type: a circle when the arc's sweep is within `tolerance`
  // radians of a full turn.
  static int AskGeomType(std::uint32_t edge, double tolerance);
  // The centre of a circular edge; false for another.
  static bool AskCentre(std::uint32_t edge, double centre[3]);
};

// A pair of edges and the points where they meet.
class CaeGeomPair {
public:
  virtual ~CaeGeomPair() = default;
  // The meeting points, at most `room` written; the answer is how many.
  virtual int AskIntersection(double (*points)[3], int room) const = 0;
};

// Two edges meet where their curves do (one meeting point: the one nearest
// the first edge's start, seen along the model's Z).
class CaeEdgeEdgePair final : public CaeGeomPair {
public:
  CaeEdgeEdgePair(std::uint32_t first, std::uint32_t second) : first_(first), second_(second) {}
  int AskIntersection(double (*points)[3], int room) const override;

private:
  std::uint32_t first_;
  std::uint32_t second_;
};

// The edge's parameter (0 to 1) of its point nearest a model point; false
// for no edge.
bool CAE_POINT_calc_edge_parms(std::uint32_t edge, const double point[3], double *parameter);
// The edge's point at a parameter from 0 to 1.
bool CAE_POINT_calc_curve_point(std::uint32_t edge, double parameter, double point[3]);
