#pragma once
// Runs a parsed kv8cli command line.

#include "tools/kv8cli/CliCommandRegistry.h"
#include "tools/kv8cli/CliOptions.h"

#include <cstdio>

/// Runs the command of options. Results go to out, progress and messages to err; after a failed
/// exchange its error text (or "Cancelled") is the last line on err.
TCliExit RunCliCommand(const TCliOptions &options, std::FILE *out, std::FILE *err);
