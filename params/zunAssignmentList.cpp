/*
 * Keeps the assignments in one vector sorted by controller, with a table of start positions beside
 * it. Adding and removing edit the vector and then rebuild the table through index(), because of()
 * takes both ends of its span from that table and stale positions would select the wrong entries.
 * Reading a text instead collects the accepted pairs first, then sorts and indexes once.
 */
#include "params/zunAssignmentList.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <limits>

namespace
{
bool controllerBefore(const zunAssignment& a, const zunAssignment& b) noexcept
{
    return a.controller < b.controller;
}

// The parameter index 0 is only a filler: controllerBefore compares controllers alone, so it
// cannot affect a search.
zunAssignment key(int8_t controller) noexcept
{
    return {controller, 0};
}

bool isSpace(char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// One decimal integer as "%d" reads it: leading white space, an optional sign, at least one digit.
/// False, with pos unspecified, when the text there is not such a number or leaves the 32-bit range.
bool readInteger(std::string_view text, size_t& pos, int32_t& value) noexcept
{
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const size_t firstDigit = pos;
    // The magnitude of INT32_MIN is the largest one a 32-bit integer can carry.
    constexpr int64_t kMagnitudeLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
    {
        magnitude = magnitude * 10 + (text[pos++] - '0');
        // Checked after each digit, so the magnitude is at most 2^31 before the next
        // multiplication and cannot overflow 64 bits, however many digits follow.
        if (magnitude > kMagnitudeLimit) return false;
    }
    // 2147483648 passes only with a minus sign; a lone sign fails because no digit follows it.
    if (pos == firstDigit || (!negative && magnitude == kMagnitudeLimit)) return false;
    value = int32_t(negative ? -magnitude : magnitude);
    return true;
}
} // namespace

void zunAssignmentList::add(int8_t controller, int32_t parameterIndex)
{
    // upper_bound lands behind equal controllers: with 1, 7, 7, 9 stored, another 7 goes in at
    // position 3.
    const auto after = std::upper_bound(entries.begin(), entries.end(), key(controller), controllerBefore);
    entries.insert(after, zunAssignment{controller, parameterIndex});
    index();
}

void zunAssignmentList::removeFirst(int8_t controller, int32_t parameterIndex) noexcept
{
    const auto range = std::equal_range(entries.begin(), entries.end(), key(controller), controllerBefore);
    const auto found =
        std::find_if(range.first, range.second,
                     [parameterIndex](const zunAssignment& a) { return a.parameterIndex == parameterIndex; });
    // A failed search returns range.second, which may be the next controller's first entry, so
    // comparing with entries.end() would erase a wrong one.
    if (found != range.second) entries.erase(found);
    index();
}

void zunAssignmentList::removeParameter(int32_t parameterIndex) noexcept
{
    std::erase_if(entries,
                  [parameterIndex](const zunAssignment& a) { return a.parameterIndex == parameterIndex; });
    index();
}

void zunAssignmentList::apply(const zunAssignmentChange& change)
{
    switch (change.kind)
    {
    case zunAssignmentChange::Kind::learn:
        removeFirst(change.controller, change.parameterIndex);
        add(change.controller, change.parameterIndex);
        break;
    case zunAssignmentChange::Kind::removeParameter:
        removeParameter(change.parameterIndex);
        break;
    }
}

void zunAssignmentList::index() noexcept
{
    // The position only moves forward, so one pass fills the table. With controllers 1, 7, 7, slot
    // 135 (controller 7) gets 1 and slot 136 gets 3, so of(7) spans entries 1 and 2. The last
    // slot, for 128, gets the entry count and closes controller 127's span.
    size_t position = 0;
    for (int slot = 0; slot <= kControllerSlots; ++slot)
    {
        const int controller = slot + kLowestController;
        while (position < entries.size() && entries[position].controller < controller)
            ++position;
        firstOf[size_t(slot)] = uint32_t(position);
    }
}

std::string zunAssignmentList::toText() const
{
    std::string text;
    // "-2147483648 -128\n" and its terminator fit.
    char line[32];
    for (const zunAssignment& a : entries)
    {
        const int length =
            std::snprintf(line, sizeof line, "%d %d\n", int(a.parameterIndex), int(a.controller));
        text.append(line, size_t(length));
    }
    return text;
}

zunAssignmentList zunAssignmentList::fromText(std::string_view text)
{
    zunAssignmentList list;
    std::bitset<kMostAssignments> held; // bit controller * kNumParameters + parameter
    size_t pos = 0;
    int32_t parameterIndex = 0;
    int32_t controller = 0;
    while (list.entries.size() < size_t(kMostAssignments) && readInteger(text, pos, parameterIndex) &&
           readInteger(text, pos, controller))
    {
        // Tested before narrowing, since 263 would become controller 7 as int8_t; it also keeps
        // the bit number inside the set.
        if (!isStorable(controller, parameterIndex)) continue;
        const size_t bit = size_t(controller) * kNumParameters + size_t(parameterIndex);
        if (held.test(bit)) continue;
        held.set(bit);
        list.entries.push_back({int8_t(controller), parameterIndex});
    }
    // Appending and then sorting stably gives the order of adding one by one, without its quadratic cost.
    std::stable_sort(list.entries.begin(), list.entries.end(), controllerBefore);
    list.index();
    return list;
}
