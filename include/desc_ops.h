#pragma once
#include "desc.h"
