/*
 * Turns typed text into a float or a list position, working in place on the caller's characters.
 * Both scanners skip leading blanks, hand the digits to readNumber and then insist that nothing
 * but blanks and the expected unit or mark surrounds the number. findName trims in the same way
 * before it compares. An output is written only after the last check, so a refused text leaves the
 * caller's value as it was.
 */
#include "params/zunValueText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const char* skipSpaces(const char* text) noexcept
{
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// Length of text without its trailing spaces.
std::size_t trimmedLength(const char* text) noexcept
{
    std::size_t length = std::strlen(text);
    // Testing length first stops the index from wrapping below zero when the text is empty or all
    // blanks.
    while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t'))
        --length;
    return length;
}

bool equalsIgnoringCase(const char* text, std::size_t length, const char* word) noexcept
{
    // Equal lengths keep word[i] inside the word and stop a prefix such as "k" from matching
    // "kHz".
    if (std::strlen(word) != length) return false;
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// Reads a finite number at text; `end` is where it stopped. Hexadecimal, "inf" and "nan" are refused.
bool readNumber(const char* text, float& value, const char*& end) noexcept
{
    const char* first = text + (*text == '+' || *text == '-');
    // strtof would itself take "inf", "nan" and leading white space, so the character after the
    // sign must be a digit or a point.
    if (!std::isdigit(static_cast<unsigned char>(*first)) && *first != '.') return false;
    if (first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) return false;
    char* stop = nullptr;
    const float scanned = std::strtof(text, &stop);
    // A lone "." passes the first test but converts nothing; "1e99" overflows to infinity.
    if (stop == text || !std::isfinite(scanned)) return false;
    value = scanned;
    end = stop;
    return true;
}
} // namespace

bool zunValueText::scanNumber(const char* text, const char* unit, float& value) noexcept
{
    if (text == nullptr) return false;
    const char* start = skipSpaces(text);
    const char* end = nullptr;
    float number = 0.0f;
    if (!readNumber(start, number, end)) return false;
    const char* rest = skipSpaces(end);
    const std::size_t restLength = trimmedLength(rest);
    float scale = 1.0f;
    if (restLength == 0)
        scale = 1.0f;
    else if (unit == nullptr || unit[0] == '\0')
        return false;
    else if (equalsIgnoringCase(rest, restLength, unit))
        scale = 1.0f;
    else if (std::strcmp(unit, "Hz") == 0 && equalsIgnoringCase(rest, restLength, "kHz"))
        scale = 1000.0f;
    else
        return false;
    // With unit "Hz", "2.5 khz" gives 2.5 * 1000 = 2500.
    value = number * scale;
    return true;
}

bool zunValueText::scanMarkedNumber(const char* text, const char* mark, bool markFirst, float& value) noexcept
{
    if (text == nullptr) return false;
    const char* start = skipSpaces(text);
    const std::size_t markLength = std::strlen(mark);
    std::size_t length = trimmedLength(start);
    if (length < markLength) return false;
    const char* number = start;
    if (markFirst)
    {
        if (!equalsIgnoringCase(start, markLength, mark)) return false;
        number = skipSpaces(start + markLength);
        length = trimmedLength(number);
    }
    else
    {
        if (!equalsIgnoringCase(start + length - markLength, markLength, mark)) return false;
        length -= markLength;
    }
    const char* end = nullptr;
    float scanned = 0.0f;
    if (!readNumber(number, scanned, end)) return false;
    const char* afterNumber = skipSpaces(end);
    // For "50 %" the length without the mark is 3, and skipping the blank after 50 reaches 3, so
    // it passes; "50x%" stops at 2 and fails. Trailing blanks can carry the pointer past the end,
    // hence < and not !=.
    if (afterNumber < number + length) return false;
    value = scanned;
    return true;
}

int zunValueText::findName(const char* text, const char* const* names, int count) noexcept
{
    if (text == nullptr) return -1;
    const char* start = skipSpaces(text);
    const std::size_t length = trimmedLength(start);
    for (int i = 0; i < count; ++i)
        if (equalsIgnoringCase(start, length, names[i])) return i;
    return -1;
}
