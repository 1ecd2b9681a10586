/*
 * Builds the text that tells a user which values a parameter takes, using the parameter table for
 * range, unit and example. Parameters with named values are handled first, then switches, and what
 * remains is described as a number.
 */
#include "host/cli/ValueHint.h"

#include "engines/zunEngineTable.h"
#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"

#include <cstdio>

namespace
{
constexpr int kTextLength = 32;
constexpr const char* kNormalisedForms = ", or the normalised value as n:0.5 or 50%";

std::string number(float value)
{
    // %g drops trailing zeros, so -40 prints as "-40".
    char text[kTextLength];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// The display text at normalised 0.5, without its padding.
std::string example(const zunParameterManager& table, int index)
{
    char text[kTextLength] = {};
    table.formatNormalised(index, text, 0.5f);
    std::string trimmed(text);
    // Text of spaces alone becomes empty, since the search then returns npos and everything is
    // erased.
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    return trimmed;
}
} // namespace

std::string ValueHint::describe(int index)
{
    const zunParameterManager table;
    // An index outside the table gives an empty string.
    if (index < 0 || index >= table.getParameterCount()) return {};
    if (index == kParamMode) return "Multi or Series" + std::string(kNormalisedForms);
    if (index == kParamHiType || index == kParamMidType || index == kParamLoType)
    {
        std::string names;
        // The separator precedes each name but the first, with " or " before the last: three names
        // read "A, B or C".
        for (int type = 0; type < kNumEngineTypes; ++type)
            names += std::string(type == 0 ? "" : (type + 1 == kNumEngineTypes ? " or " : ", ")) +
                     zunEngineType(type).name;
        return "an engine name (" + names + ")" + kNormalisedForms;
    }
    if (table.getCurveType(index) == curveSwitch) return "On or Off" + std::string(kNormalisedForms);
    char unit[kTextLength] = {};
    table.getLabel(index, unit, kTextLength - 1);
    const std::string range =
        " from " + number(table.getMinimum(index)) + " to " + number(table.getMaximum(index));
    if (unit[0] == '\0') return "a number" + range + " such as 0.5, or 50%";
    // The unit follows the example directly, as in "-7dB".
    return "a number of " + std::string(unit) + range + " such as " + example(table, index) + unit +
           kNormalisedForms;
}
