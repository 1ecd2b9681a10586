#pragma once
// The MIDI assignment map as a plain value: controller number -> parameter index, ordered by controller
// (ascending as a signed 8-bit number) and, for one controller, in the order the assignments were added.
// Also the text form of the shared assignments file. Not thread-safe by itself: zunMidiAssignments
// publishes immutable copies of it to the audio thread.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct zunAssignment
{
    int8_t controller;
    int32_t parameterIndex;

    bool operator==(const zunAssignment&) const = default;
};

class zunAssignmentList final
{
public:
    /// Adds controller -> parameter after every assignment the controller already has.
    void add(int8_t controller, int32_t parameterIndex);
    /// Removes the first assignment controller -> parameter, if there is one.
    void removeFirst(int8_t controller, int32_t parameterIndex) noexcept;
    /// Removes every assignment to the parameter, whatever its controller.
    void removeParameter(int32_t parameterIndex) noexcept;

    /// The assignments of one controller in the order they were added. No allocation; audio-thread safe.
    std::span<const zunAssignment> of(int8_t controller) const noexcept;
    /// Every assignment in map order.
    std::span<const zunAssignment> all() const noexcept { return entries; }

    /// One "%d %d\n" line (parameter index, controller number) per assignment, in map order.
    std::string toText() const;
    /// The map a file's text holds: whitespace-separated pairs (parameter index, controller number), so
    /// CR LF line ends read like LF. Pairs whose controller is -1 are skipped; other controllers keep
    /// their low 8 bits as a signed number. Reading stops at the first text that is not a pair of
    /// decimal integers in the 32-bit range (garbage, a number too large, a pair cut short).
    static zunAssignmentList fromText(std::string_view text);

private:
    std::vector<zunAssignment> entries;
};
