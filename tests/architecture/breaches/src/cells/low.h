#pragma once
// Includes a header of a higher room.
#include "run/high.h"
