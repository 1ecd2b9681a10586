/*
 * Draws the progress of a long job over and over on one terminal line. The owner calls update() as
 * often as it likes, and the timestamps decide whether a call draws. `shown` records that a bar is
 * on screen, so finish() erases only when there is something to erase and may be called
 * repeatedly.
 */
#include "host/cli/ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr auto kDelayBeforeShowing = std::chrono::milliseconds(1000);
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr int kBarWidth = 40;
} // namespace

ProgressBar::ProgressBar(std::size_t totalUnits)
    : total(totalUnits), started(Clock::now()), lastDrawn(started), enabled(isatty(STDERR_FILENO) == 1)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::update(std::size_t done)
{
    if (!enabled || total == 0) return;
    const auto now = Clock::now();
    // The first drawing waits only for the start delay; the redraw interval applies once a bar is
    // visible.
    if (now - started < kDelayBeforeShowing || (shown && now - lastDrawn < kRedrawInterval)) return;
    lastDrawn = now;
    shown = true;
    // Clamped to 1 so that `done` beyond the total cannot fill past the end of `bar`.
    const double fraction = done >= total ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
    const int filled = static_cast<int>(fraction * kBarWidth);
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i)
        bar[i] = i < filled ? '#' : '-';
    bar[kBarWidth] = '\0';
    const double elapsedSeconds = std::chrono::duration<double>(now - started).count();
    // Assumes the speed so far continues: 25 of 100 units after 2 s give 2 * 0.75 / 0.25 = 6 s
    // left, with 10 of 40 cells filled.
    const double remainingSeconds = fraction > 0.0 ? elapsedSeconds * (1.0 - fraction) / fraction : 0.0;
    std::fprintf(stderr, "\r[%s] %3d%%  %.0f s left ", bar, static_cast<int>(fraction * 100.0),
                 remainingSeconds);
    std::fflush(stderr);
}

void ProgressBar::finish()
{
    if (!shown) return;
    std::fprintf(stderr, "\r\033[K"); // back to the line start and clear it
    std::fflush(stderr);
    shown = false;
}
