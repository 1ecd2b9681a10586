/*
 * Keeps one constant row per engine type and finds it by an id limited to the array.
 */
#include "engines/zunEngineTable.h"

namespace
{
// The index is the type id, so "Degrade" must stay at 6.
constexpr zunEngineTypeInfo kEngineTypes[kNumEngineTypes] = {
    {"Thru", {"-", "-", "-"}, {false, false, false}},
    {"Fuzz", {"AMT", "-", "-"}, {true, false, false}},
    {"Saturate", {"AMT", "-", "-"}, {true, false, false}},
    {"Distort", {"AMT", "GAIN", "-"}, {true, true, false}},
    {"Clip", {"GAIN", "LO", "HI"}, {true, true, true}},
    {"Warp", {"FREQ", "-", "-"}, {true, false, false}},
    {"Degrade", {"RATE", "BITS", "ERR"}, {true, true, true}},
    {"RingMod", {"AMT", "FREQ", "SHAPE"}, {true, true, true}},
};
} // namespace

const zunEngineTypeInfo& zunEngineType(int typeId) noexcept
{
    // Id -1 reads row 0, "Thru"; id 8 reads row 7, "RingMod".
    if (typeId < 0) typeId = 0;
    if (typeId >= kNumEngineTypes) typeId = kNumEngineTypes - 1;
    return kEngineTypes[typeId];
}
