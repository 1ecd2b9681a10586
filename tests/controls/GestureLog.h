#pragma once
// Applies gesture steps to a value as a control would and records the notifications in order, as
// "begin", "value 0.5" and "end", so tests compare whole sequences.

#include "controls/zunGestureStep.h"

#include <cstdio>
#include <string>
#include <vector>

struct GestureLog
{
    float value = 0.0f;
    std::vector<std::string> events;

    void apply(const zunGestureStep& step)
    {
        if (step.beginEdit) events.push_back("begin");
        if (step.valueChanged)
        {
            value = step.value;
            events.push_back(valueText(step.value));
        }
        if (step.endEdit) events.push_back("end");
    }

    static std::string valueText(float v)
    {
        char text[32];
        std::snprintf(text, sizeof text, "value %.4f", static_cast<double>(v));
        return text;
    }
};
