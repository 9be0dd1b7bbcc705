#include "tools/kv8sim/ScaleSimulator.h"
