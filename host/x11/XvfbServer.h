#pragma once
// A private X server for tests: starts Xvfb on a display number of its own choosing (-displayfd), so
// parallel tests never collide, and stops it on destruction. Main thread.

#include <string>
#include <sys/types.h>

class XvfbServer final
{
public:
    /// Starts Xvfb with one screen of width x height at 24 bits; isRunning() tells whether it came up.
    XvfbServer(int width = 1024, int height = 768);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const noexcept { return pid > 0 && !displayName.empty(); }
    /// The server's display name, such as ":93"; empty when it did not start.
    const std::string& name() const noexcept { return displayName; }

private:
    pid_t pid = -1;
    std::string displayName;
};
