#pragma once
// Exit statuses of the ferrovox tool, as its help states them.

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1; ///< a file, the plug-in or a value could not be used
constexpr int kExitUsage = 2;   ///< the command line itself is wrong
