#pragma once
// The fixture of the window tests: a private X server for the whole suite (its size a template
// argument, so suites of one binary get servers of their own) and, per test, the host's own connection
// to it with the X error and client counts at the start, for the test to check it left none behind.

#include "host/x11/X11HostDisplay.h"
#include "host/x11/XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

template <int ScreenWidth, int ScreenHeight> class XvfbHostFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new XvfbServer(ScreenWidth, ScreenHeight);
        if (server->isRunning()) setenv("DISPLAY", server->name().c_str(), 1);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning()) << "Xvfb did not start";
        hostDisplay = std::make_unique<X11HostDisplay>(server->name());
        ASSERT_TRUE(hostDisplay->isOpen());
        clientsAtStart = hostDisplay->clientCount();
        errorsAtStart = X11HostDisplay::errorCount();
    }

    void expectNoXErrorsAndNoConnectionLeft()
    {
        EXPECT_EQ(X11HostDisplay::errorCount(), errorsAtStart);
        EXPECT_EQ(hostDisplay->clientCount(), clientsAtStart);
    }

    static inline XvfbServer* server = nullptr;
    std::unique_ptr<X11HostDisplay> hostDisplay;
    int clientsAtStart = 0;
    int errorsAtStart = 0;
};
