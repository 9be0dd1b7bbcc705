#pragma once
// Dispatching Qt events from a test until something has happened.

#include <functional>

/// Dispatches events until done() holds or timeoutMs passed; returns done().
bool PumpUntil(const std::function<bool()> &done, int timeoutMs = 5000);
/// Dispatches events for about ms milliseconds.
void PumpFor(int ms);
