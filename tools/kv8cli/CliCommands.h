#pragma once
// The commands of kv8cli: a PLU file sent to the scale, or the scale's PLUs saved to a file,
// each over a port opened for the command and closed after it (writing DEBUG.LOG).

#include "tools/kv8cli/CliOptions.h"

#include <cstdio>

enum TCliExit : int {
    CliExitDone = 0,
    CliExitExchangeFailed = 1, ///< the scale did not answer or the operator cancelled
    CliExitError = 2,          ///< usage, file, settings or port errors
};

/// Runs the command of options. Results go to out, progress and messages to err; after a failed
/// exchange its error text (or "Cancelled") is the last line on err.
TCliExit RunCliCommand(const TCliOptions &options, std::FILE *out, std::FILE *err);
