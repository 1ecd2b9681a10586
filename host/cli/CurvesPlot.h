#pragma once
// The picture of engine measurements: per engine a row with the static transfer curves (output range
// over input -1..1) and the spectra of the sine through it, one colour per knob setting, drawn with
// Cairo into a PNG. Main thread.

#include "host/cli/EngineCurves.h"
#include "host/cli/OutputFile.h"

#include <string>
#include <vector>

class CurvesPlot final
{
public:
    /// Draws one row per set into the temporary file of the created `file`; the caller commits it.
    static bool draw(OutputFile& file, const std::vector<EngineCurveSet>& sets, std::string& error);
};
