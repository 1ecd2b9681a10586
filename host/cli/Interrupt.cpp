/*
 * Turns SIGINT and SIGTERM into a flag that the program polls.
 */
#include "host/cli/Interrupt.h"

#include <csignal>

namespace
{
// A signal handler may portably assign this type, so the handler does that and nothing more.
volatile std::sig_atomic_t interruptRequested = 0;

void onSignal(int) { interruptRequested = 1; }
}  // namespace

void Interrupt::install() noexcept
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND;  // the second signal takes the default action
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool Interrupt::requested() noexcept
{
    return interruptRequested != 0;
}
