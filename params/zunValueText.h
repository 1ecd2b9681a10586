#pragma once
// Scanning of the texts a user types for a parameter value: a number with an optional unit after it,
// or one of a list of names. Case and surrounding spaces never matter. No allocation; any thread.

class zunValueText final
{
public:
    /// Reads a whole text of one finite number, optionally followed by `unit` (with or without a space
    /// before it); for the unit "Hz" also "kHz", which multiplies by 1000. False if anything else is
    /// left over.
    static bool scanNumber(const char* text, const char* unit, float& value) noexcept;
    /// Reads a whole text of one finite number marked by `mark`, which must be there: before the
    /// number when `markFirst` (as in n:0.5), else after it (as in 50 followed by a percent sign);
    /// spaces between the mark and the number are allowed.
    static bool scanMarkedNumber(const char* text, const char* mark, bool markFirst, float& value) noexcept;
    /// The position of the text in `names` (count entries), compared without case and surrounding
    /// spaces; -1 if none matches.
    static int findName(const char* text, const char* const* names, int count) noexcept;
};
