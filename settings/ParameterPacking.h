#pragma once
// Packing the editor values into the sixteen parameter bytes, and unpacking the bytes an upload
// read back into the editor values they refresh.

#include "settings/ParameterBlock.h"
#include "settings/ParameterSettings.h"

/// The bytes the values stand for. Config4 bit 7 is always 1; a selection with no item sets no
/// bit; each number enters its byte as its low 8 bits.
ParameterBlock Pack(const ParameterSettings &settings);

/// Refreshes the values an upload refreshes from block; every other value (the reserved flags,
/// Config10, the communication mode selection) keeps its state. An index outside a selection's
/// list leaves it with no item; a decimal point or type code that names no item leaves it as
/// it was. Ends with gravity compensation := 256 - a - b.
void Unpack(const ParameterBlock &block, ParameterSettings &settings);
