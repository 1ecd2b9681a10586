/*
 * The handler stores the signal number in one variable, which both queries read; 0 means that none
 * has arrived.
 */
#include "host/cli/Interrupt.h"

#include <csignal>

namespace
{
constexpr int kSignalExitBase = 128;

// This type, with volatile, may be written from an asynchronous signal handler.
volatile std::sig_atomic_t signalReceived = 0;

void onSignal(int signalNumber)
{
    signalReceived = signalNumber;
}
} // namespace

void Interrupt::install() noexcept
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESETHAND; // the second signal takes the default action
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool Interrupt::requested() noexcept
{
    return signalReceived != 0;
}

int Interrupt::exitStatus() noexcept
{
    return kSignalExitBase + signalReceived;
}
