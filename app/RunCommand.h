#pragma once
// Every menu command and button of the windows runs through RunCommand, so a settings, file or
// serial-port error ends the command with the standard error box and the program keeps running.

#include <functional>

/// Runs command; an exception it raises is shown in the standard error box with its text.
/// Returns false when it raised one.
bool RunCommand(const std::function<void()> &command);
