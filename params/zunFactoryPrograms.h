#pragma once
// The 64 factory programs: a name and the 26 normalised values of each, in program order. The plug-in
// copies them into its program records once, at construction; the table itself is never read again.

#include "params/zunParameterIds.h"

#include <array>

constexpr int kNumFactoryPrograms = 64;

struct zunFactoryProgram
{
    const char* name;                         ///< exactly as shown to the host, trailing spaces kept
    std::array<float, kNumParameters> values; ///< normalised 0..1, in parameter-index order
};

/// Programs 0..23 "Multi", 24..39 "Series - ", 40..63 named by source (Synth, Guitar, Bass, Vocals, Tiny).
extern const std::array<zunFactoryProgram, kNumFactoryPrograms> zunFactoryPrograms;
