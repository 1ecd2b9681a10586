// Instances driven from several threads at once, as hosts do: many instances each on its own audio
// thread, and one instance automated from one thread, changed in program from another, while a third
// processes it. Run under ThreadSanitizer in its stage, these must report no data race; everywhere
// they must produce sound (finite, within full scale) and not hang.

#include "params/zunParameterIds.h"
#include "tests/stress/StressSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int kInstances = 16;
constexpr int kBlocksPerInstance = 120;

double levelDb(double energy)
{
    return 10.0 * std::log10(energy + 1e-30);
}

/// Plays one instance of `program` for kBlocksPerInstance blocks of the signal of `seed`; the energy of
/// its output, or a negative number when a sample was not sound.
double play(int32_t program, uint32_t seed)
{
    stress::Session session(program);
    if (!session.isLoaded()) return -1.0;
    double energy = 0.0;
    for (int block = 0; block < kBlocksPerInstance; ++block)
        if (!session.processBlock(seed, energy)) return -1.0;
    return energy;
}

TEST(InstanceThreads, SixteenInstancesInSixteenThreadsPlayAsTheyDoAlone)
{
    stress::AssignmentsFolder assignments;
    stress::Session keeper;
    ASSERT_TRUE(keeper.isLoaded()) << keeper.loadError();
    const auto programOf = [](int instance) { return static_cast<int32_t>((instance * 7) % 64); };

    std::vector<double> alone(kInstances);
    for (int i = 0; i < kInstances; ++i)
        alone[i] = play(programOf(i), static_cast<uint32_t>(i));

    // Each thread creates, plays and destroys its own instance, all at the same time.
    std::vector<double> together(kInstances);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kInstances; ++i)
        threads.emplace_back(
            [&, i]
            {
                ready.fetch_add(1);
                while (ready.load() < kInstances)
                    std::this_thread::yield();
                together[i] = play(programOf(i), static_cast<uint32_t>(i));
            });
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < kInstances; ++i)
    {
        ASSERT_GE(alone[i], 0.0) << "instance " << i << " alone";
        ASSERT_GE(together[i], 0.0) << "instance " << i << " in its thread";
        // The ladder filters of all instances share one alternating anti-denormal value, so output is
        // not bit for bit the same as alone; the level is.
        EXPECT_NEAR(levelDb(together[i]), levelDb(alone[i]), 0.1) << "instance " << i;
    }
}

TEST(InstanceThreads, AutomationAndProgramChangesWhileProcessingStaySound)
{
    stress::AssignmentsFolder assignments;
    stress::Session session(0);
    ASSERT_TRUE(session.isLoaded()) << session.loadError();
    HostedPlugin& host = session.host();
    constexpr int kAudioBlocks = 400;
    constexpr int kProgramChangeBlock = kAudioBlocks / 2;

    std::atomic<int> blocksDone{0};
    std::atomic<bool> audioSound{true};
    std::atomic<bool> stop{false};

    // The host's audio thread: blocks, and MIDI controllers assigned to parameters before each.
    std::thread audio(
        [&]
        {
            double energy = 0.0;
            for (int block = 0; block < kAudioBlocks; ++block)
            {
                const auto value = static_cast<uint8_t>(block % 128);
                host.processEvents(
                    {{0, 0xB0, 1, value}, {0, 0xB1, 2, value}, {0, 0xB2, 3, value}, {0, 0xB0, 5, value}});
                if (!session.processBlock(7, energy)) audioSound.store(false);
                blocksDone.store(block + 1);
            }
            stop.store(true);
        });
    // Automation of every parameter, on a thread of its own, reading each value back.
    std::thread automation(
        [&]
        {
            for (int round = 0; !stop.load(); ++round)
                for (int index = 0; index < kNumParameters; ++index)
                {
                    const float x = static_cast<float>((round * 37 + index * 11) % 101) / 100.0f;
                    host.setParameter(index, x);
                    (void)host.getParameter(index);
                }
        });
    // The host's main thread: a program change half way, and the texts a host shows meanwhile.
    while (blocksDone.load() < kProgramChangeBlock)
        std::this_thread::yield();
    host.setProgram(40);
    while (!stop.load())
    {
        (void)host.getProgramName();
        for (int index = 0; index < kNumParameters; index += 5)
            (void)host.getParameterDisplay(index);
    }
    audio.join();
    automation.join();

    EXPECT_TRUE(audioSound.load());
    EXPECT_EQ(host.getProgram(), 40);
}
} // namespace
