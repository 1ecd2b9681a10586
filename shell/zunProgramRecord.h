#pragma once
// One of the 64 programs of an instance: a name and the 26 normalised values in parameter-index order.
// The records are the live, editable state: every parameter change is written into the current one.
// Values are written by setParameter on any thread and read by the host on another, so each is a
// relaxed atomic 32-bit float; names change on the host's main thread only.

#include "params/zunParameterIds.h"

#include <array>
#include <atomic>

struct zunProgramRecord
{
    /// Room for the longest factory name (25 characters) and a host name of 24, plus the terminator.
    static constexpr int kNameCapacity = 32;

    char name[kNameCapacity] = "init";
    std::array<std::atomic<float>, kNumParameters> values{};

    float value(int index) const noexcept { return values[index].load(std::memory_order_relaxed); }
    void storeValue(int index, float x) noexcept { values[index].store(x, std::memory_order_relaxed); }
};
