#include "host/x11/XvfbServer.h"

#include <csignal>
#include <cstdio>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/// How long Xvfb may take to announce its display number.
constexpr int kStartTimeoutMs = 10000;
} // namespace

XvfbServer::XvfbServer(int width, int height)
{
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string displayFd = std::to_string(fds[1]);
    pid = fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        // -noreset: the server keeps running whatever clients come and go, so counts stay comparable.
        execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", "-extension", "GLX", static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(fds[1]);
    if (pid < 0)
    {
        ::close(fds[0]);
        return;
    }
    std::string number;
    pollfd waitFor{fds[0], POLLIN, 0};
    char c;
    while (poll(&waitFor, 1, kStartTimeoutMs) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (!number.empty()) displayName = ":" + number;
}

XvfbServer::~XvfbServer()
{
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
