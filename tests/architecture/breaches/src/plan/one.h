#pragma once
// Half of a loop of two modules.
#include "plan/two.h"
