#pragma once
// Ctrl-C and termination during a render: the first signal only raises a flag, which the render loop
// checks after every block, so the run fails cleanly and removes its temporary output; a second
// signal ends the process at once. Main thread installs; the flag is read on the main thread.

class Interrupt final
{
public:
    /// Catches SIGINT and SIGTERM once each.
    static void install() noexcept;
    /// True once a signal has arrived.
    static bool requested() noexcept;
};
