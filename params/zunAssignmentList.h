#pragma once
// The MIDI assignment map as a plain value: controller number -> parameter index, ordered by controller
// (ascending as a signed 8-bit number) and, for one controller, in the order the assignments were added.
// Also the text form of the shared assignments file. Not thread-safe by itself: zunMidiAssignments
// publishes immutable copies of it to the audio thread.

#include "params/zunParameterIds.h"

#include <array>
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

/// One change a learn or a removal makes, as it is merged into the shared file's current content.
struct zunAssignmentChange
{
    enum class Kind
    {
        learn,          ///< controller -> parameter, moved behind the controller's others if present
        removeParameter ///< every assignment of the parameter, whatever its controller
    };
    Kind kind;
    int8_t controller;
    int32_t parameterIndex;
};

class zunAssignmentList final
{
public:
    /// MIDI controller numbers run 0..127.
    static constexpr int kNumControllers = 128;
    /// The most assignments a file can give: every distinct pair of a parameter and a controller.
    static constexpr int kMostAssignments = kNumParameters * kNumControllers;

    /// Whether a pair names a parameter of the table and a MIDI controller; only such pairs are read.
    static constexpr bool isStorable(int controller, int parameterIndex) noexcept
    {
        return controller >= 0 && controller < kNumControllers && isParameterIndex(parameterIndex);
    }

    zunAssignmentList() noexcept { firstOf.fill(0); }

    /// Adds controller -> parameter after every assignment the controller already has.
    void add(int8_t controller, int32_t parameterIndex);
    /// Removes the first assignment controller -> parameter, if there is one.
    void removeFirst(int8_t controller, int32_t parameterIndex) noexcept;
    /// Removes every assignment to the parameter, whatever its controller.
    void removeParameter(int32_t parameterIndex) noexcept;
    /// A learn: removeFirst then add, so the pair is never doubled. A removal: removeParameter.
    void apply(const zunAssignmentChange& change);

    /// The assignments of one controller in the order they were added, by index: the same cost however
    /// many assignments there are. No allocation; audio-thread safe.
    std::span<const zunAssignment> of(int8_t controller) const noexcept
    {
        const int slot = controller - kLowestController;
        return {entries.data() + firstOf[slot], entries.data() + firstOf[slot + 1]};
    }
    /// Every assignment in map order.
    std::span<const zunAssignment> all() const noexcept { return entries; }

    /// One "%d %d\n" line (parameter index, controller number) per assignment, in map order.
    std::string toText() const;
    /// The map a file's text holds: whitespace-separated pairs (parameter index, controller number), so
    /// CR LF line ends read like LF. Pairs that are not storable (a controller outside 0..127, -1
    /// included, or a parameter outside the table) are skipped, and a pair read before is not added
    /// again. Reading stops at the first text that is not a pair of decimal integers in the 32-bit
    /// range (garbage, a number too large, a pair cut short), or once kMostAssignments pairs are held.
    static zunAssignmentList fromText(std::string_view text);

private:
    static constexpr int kLowestController = -128;
    static constexpr int kControllerSlots = 256;
    /// Recomputes firstOf from entries, after every change.
    void index() noexcept;

    std::vector<zunAssignment> entries;
    /// firstOf[c + 128]: the position of the first entry whose controller is c or more, for c -128..128.
    std::array<uint32_t, kControllerSlots + 1> firstOf;
};
