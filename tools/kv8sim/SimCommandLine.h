#pragma once
// The kv8sim program's options, turned into simulator options.

#include "tools/kv8sim/ScaleSimulator.h"

#include <QString>
#include <QStringList>

namespace SimCommandLine {

struct Result {
    SimOptions Options;
    bool ShowHelp = false;
};

/// Parses the arguments after the program name. Options take their value as the next
/// argument or after '='. Throws std::invalid_argument with a message for the operator on an
/// unknown option, a missing value or a value out of range.
Result Parse(const QStringList &arguments);

/// The --help text: every option and the memory file format.
QString HelpText();

} // namespace SimCommandLine
