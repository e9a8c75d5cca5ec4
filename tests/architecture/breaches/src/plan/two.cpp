// The other half: the source of one module includes the header of the first.
#include "plan/two.h"

#include "plan/one.h"
