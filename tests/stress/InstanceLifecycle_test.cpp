// A thousand instances created, played and destroyed one after another, as a host does while the
// user loads, tries and removes the effect. In the sanitizer build LeakSanitizer checks that nothing
// of any instance is left behind.

#include "tests/stress/StressSession.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define FERROVOX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FERROVOX_LEAK_CHECK 1
#endif
#endif
#if defined(FERROVOX_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace
{
constexpr int kCycles = 1000;
constexpr int kBlocksPerCycle = 2;
constexpr int kPrograms = 64;
const float kRates[] = {44100.0f, 48000.0f, 96000.0f};

TEST(InstanceLifecycle, ThousandCreateProcessDestroyCyclesLeaveNothingBehind)
{
    stress::AssignmentsFolder assignments;
    // Keeps the library loaded, so the cycles measure instances rather than loading.
    stress::Session keeper;
    ASSERT_TRUE(keeper.isLoaded()) << keeper.loadError();

    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        stress::Session session(cycle % kPrograms);
        ASSERT_TRUE(session.isLoaded()) << session.loadError();
        HostedPlugin& host = session.host();
        if (cycle % 3 == 1)
        {
            host.suspend();
            host.setSampleRate(kRates[cycle % std::size(kRates)]);
            host.resume();
        }
        host.processEvents({{0, 0xB0, 1, static_cast<uint8_t>(cycle % 128)}, {0, 0xB3, 4, 100}});
        double energy = 0.0;
        for (int block = 0; block < kBlocksPerCycle; ++block)
            ASSERT_TRUE(session.processBlock(static_cast<uint32_t>(cycle), energy)) << "cycle " << cycle;
        if (cycle % 2 == 0) host.suspend();
    }
#if defined(FERROVOX_LEAK_CHECK)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}
} // namespace
