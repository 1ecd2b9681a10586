// The host library itself: what it reports when a library cannot be driven, and what it records.

#include "host/HostedPlugin.h"

#include <gtest/gtest.h>

TEST(HostedPlugin, MissingLibraryIsNotLoadedAndSaysWhy)
{
    HostedPlugin plugin("/nonexistent/Ferrovox.so");
    EXPECT_FALSE(plugin.isLoaded());
    EXPECT_EQ(plugin.aeffect(), nullptr);
    EXPECT_FALSE(plugin.loadError().empty());
}

TEST(HostedPlugin, LibraryWithoutEntryPointIsNotLoaded)
{
    // The C math library is present on a glibc system but exports no plug-in entry point, so this
    // load fails at the symbol lookup and not at opening the library.
    HostedPlugin plugin("libm.so.6");
    EXPECT_FALSE(plugin.isLoaded());
    EXPECT_NE(plugin.loadError().find("VSTPluginMain"), std::string::npos) << plugin.loadError();
}

TEST(HostedPlugin, RecordsRequestsInOrderUntilCleared)
{
    HostedPlugin plugin(FERROVOX_PLUGIN_PATH);
    ASSERT_TRUE(plugin.isLoaded()) << plugin.loadError();
    // Loading alone must already have asked for the host version, exactly once. Clearing the
    // record then leaves only what resume() asks: pin connections first, the MIDI request last.
    EXPECT_EQ(plugin.countRequests(audioMasterVersion), 1);
    plugin.clearRequests();
    EXPECT_TRUE(plugin.requests().empty());
    plugin.resume();
    const std::vector<HostRequest> requests = plugin.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().opcode, audioMasterPinConnected);
    EXPECT_EQ(requests.back().opcode, audioMasterWantMidi);
}

TEST(HostedPlugin, DeliversMidiListsOfAnyLength)
{
    HostedPlugin plugin(FERROVOX_PLUGIN_PATH);
    ASSERT_TRUE(plugin.isLoaded()) << plugin.loadError();
    plugin.resume();
    std::vector<MidiMessage> messages;
    for (int i = 0; i < 40; ++i)
        messages.push_back({i, 0xB0, static_cast<uint8_t>(i), 64});
    plugin.processEvents(messages);
    // An empty list must pass too. Neither call gives a result to check, so reaching SUCCEED() is
    // the test.
    plugin.processEvents({});
    SUCCEED();
}
