#pragma once
// Ctrl-C and termination during a run: the first signal only raises a flag, which the long loops
// check after every block, so the run fails cleanly and removes its temporary outputs; a second
// signal ends the process at once. A closed output pipe shows up as a failed write, not a signal.
// Main thread installs; the flag is read on the main thread.

class Interrupt final
{
public:
    /// Catches SIGINT and SIGTERM once each and ignores SIGPIPE.
    static void install() noexcept;
    /// True once a signal has arrived.
    static bool requested() noexcept;
    /// The exit status the signal calls for: 128 + its number (130 for SIGINT, 143 for SIGTERM).
    static int exitStatus() noexcept;
};
