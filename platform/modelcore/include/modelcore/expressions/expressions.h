// A part's expressions, the scalars made from them and the smart points
// made from scalars and geometry, as the earlier release's snapped points
// make them. System expressions are named by the part ("p1", "p2", ...)
// until renamed; names are unique within their part.
#pragma once
#include <cstdint>

using EXP_tag_t = std::uint32_t;

// Longest expression name, and the buffers that hold one or a formatted value.
inline constexpr int EXP_NAME_MAX = 132;
inline constexpr int EXP_NAME_SIZE = EXP_NAME_MAX + 1;
inline constexpr int EXP_VALUE_TEXT_SIZE = 64;

inline constexpr int EXP_ERR_NO_PART = 672001;    // no part to hold the expression
inline constexpr int EXP_ERR_BAD_TEXT = 672002;   // a formula that does not evaluate to a number
inline constexpr int EXP_ERR_BAD_NAME = 672003;   // empty, too long, or not a name
inline constexpr int EXP_ERR_NAME_TAKEN = 672004; // another expression of the part has it
inline constexpr int EXP_ERR_NO_EXP = 672005;     // a tag that is no expression
inline constexpr int POINT_ERR_NO_POINT = 672006; // the geometry or scalars give no point

// A value as an expression's formula: the shortest text that reads back
// to the same number.
void EXP_format_value(double value, char text[EXP_VALUE_TEXT_SIZE]);
// A system expression of the formula in the part: 0, or an error.
int EXP_create_system_exp(EXP_tag_t part, const char *text, EXP_tag_t *expression);
// An expression's name; false for no expression.
bool EXP_ask_var_name_of_exp(EXP_tag_t expression, char name[EXP_NAME_SIZE]);
// Renames a system expression: 0, or an error (the name kept then).
int EXP_sys_rename_exp(EXP_tag_t expression, const char *name);
// The part's expression of a name; 0 for none.
EXP_tag_t EXP_ask_exp_tag_of_var(EXP_tag_t part, const char *name);
// An expression's formula and value; false for no expression.
bool EXP_ask_formula(EXP_tag_t expression, char text[EXP_VALUE_TEXT_SIZE]);
bool EXP_ask_value(EXP_tag_t expression, double *value);

// A scalar in the part holding the expression's value: 0, or an error.
int SCALAR_create_exp(EXP_tag_t part, EXP_tag_t expression, EXP_tag_t *scalar);
// The expression a scalar was made from; 0 for none.
EXP_tag_t SCALAR_ask_exp(EXP_tag_t scalar);

// Smart points of the current part, made with the update option given.
// Each answers 0 with the point, or an error with no point.
int POINT_create_three_scalars(EXP_tag_t x, EXP_tag_t y, EXP_tag_t z, int update, EXP_tag_t *point);
// On a curve or edge at the curve evaluator's parameter a scalar holds (the
// point keeps it as its fraction of the curve's parameter range).
int POINT_create_on_curve(EXP_tag_t curve, EXP_tag_t parameter, int update, EXP_tag_t *point);
// On an arc at an angle (radians, the scalar's value) measured about the
// orientation's Z axis from its X axis (rows X, Y, Z).
int POINT_create_on_arc_at_angle(EXP_tag_t arc, EXP_tag_t angle, const double orientation[9], int update,
                                 EXP_tag_t *point);
// At the centre of an arc or conic.
int POINT_create_center_of_conic(EXP_tag_t conic, int update, EXP_tag_t *point);
// On a face at surface parameters u and v (scalars).
int POINT_create_on_surface(EXP_tag_t face, EXP_tag_t u, EXP_tag_t v, int update, EXP_tag_t *point);

// Test support: forget every expression and scalar link.
void EXP__reset_for_tests();
