#pragma once
#include "dlg.h"
