#pragma once
// A one-line progress bar on standard error for long renders: it appears only when standard error is a
// terminal and the render has run for about a second, redraws at most ten times a second, and erases
// itself when done. Main thread.

#include <chrono>
#include <cstddef>

class ProgressBar final
{
public:
    /// Starts timing a job of `total` units (frames).
    explicit ProgressBar(std::size_t total);
    /// Erases the bar if it was shown.
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    /// Reports that `done` of the units are finished.
    void update(std::size_t done);
    /// Erases the bar now, so a summary can follow on a clean line.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    std::size_t total;
    Clock::time_point started;
    Clock::time_point lastDrawn;
    bool enabled;
    bool shown = false;
};
