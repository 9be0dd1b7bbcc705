#pragma once
// Scheduling priority of the calling thread.

namespace ThreadPriority {

/// Raises the calling thread's priority by steps above the process's normal level, so that it
/// is scheduled promptly on a busy machine. Needs the privilege to do so; without it the thread
/// keeps its priority and nothing is reported.
void RaiseCurrentThread(int steps);

} // namespace ThreadPriority
