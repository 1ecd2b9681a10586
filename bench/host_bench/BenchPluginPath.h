#pragma once
// The Ferrovox.so the host-level benchmarks load unless told otherwise: the build's own, when CMake names
// it (FERROVOX_PLUGIN_PATH, set per benchmark target), else one in the working directory.

#ifdef FERROVOX_PLUGIN_PATH
inline constexpr const char* kDefaultPluginPath = FERROVOX_PLUGIN_PATH;
#else
inline constexpr const char* kDefaultPluginPath = "Ferrovox.so";
#endif
