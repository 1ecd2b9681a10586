#pragma once
// What `--set` accepts for a parameter, worded for an error message: its names, or its unit and range
// with an example, and the normalised forms every parameter takes. Main thread.

#include <string>

class ValueHint final
{
public:
    /// E.g. "a level in dB from -40 to 6 such as -7dB, or the normalised value as n:0.5 or 50%".
    static std::string describe(int index);
};
