#pragma once
// Instruction counts of measured regions under valgrind's callgrind. Unlike times they repeat exactly, so
// they show the effect of a change reliably. The benchmark starts itself again under callgrind (collection
// off), and the child counts only its regions, each dumped under its own name. Benchmark thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

/// True in the child that runs under valgrind.
bool underCallgrind() noexcept;
/// Child: counting on for the region that follows (instrumentation is switched on at the first call).
void beginCountedRegion() noexcept;
/// Child: counting off, and the counts since the last dump written under name (letters and digits).
void endCountedRegion(const std::string& name) noexcept;

/// Parent: runs program with arguments under callgrind and returns the instructions of each named region.
/// Empty, with why set, when valgrind is missing or the run fails.
std::map<std::string, uint64_t>
countUnderCallgrind(const std::string& program, const std::vector<std::string>& arguments, std::string& why);
