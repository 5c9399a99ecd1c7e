// The object-manager classes of the model's objects: each entity type has a
// class below a small tree of superclasses ("Displayable" at the top, then
// "Curve", "Annotation", "Solid_Object", ...), and a model file may put an
// object into a class of its own ("class=<name>"), made below the class of
// its entity type the first time it is named.
#pragma once
#include "basesvc/memory/om.h"
#include "modeldoc/model/model.h"

// The class of an object; OM_NULL_ID for an unknown tag.
OM_id_t MODEL_ask_object_class(MODEL_tag_t object);
// The class of a name (the model's classes are made first), OM_NULL_ID for
// a name no class has.
OM_id_t MODEL_ask_class_by_name(const char *name);
