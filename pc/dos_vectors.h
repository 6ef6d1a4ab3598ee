// The host's stand-in for the interrupt vectors that a program's run time takes over: the
// dispositions of the signals that stop, end or suspend a program from the keyboard or outside.
#pragma once

namespace pc {

// In a freshly forked child, before it executes a program: every one of those signals back to
// its default disposition and none of them blocked. Async-signal-safe.
void giveChildDefaultSignals();

}  // namespace pc
