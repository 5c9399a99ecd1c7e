// The toolkit layer: dialogs built from item arrays, and its common controls.
#pragma once
#include "mt_boxes.h"
