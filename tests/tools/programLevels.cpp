// ferrovox-program-levels [file]: measures every factory program on the reference input and writes the
// Markdown table of levels and idle levels (docs/programs.md when run from the repository root); prints it
// when no file is named.

#include "params/zunFactoryPrograms.h"
#include "tests/tools/zunProgramLevels.h"

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    std::vector<zunProgramLevel> levels;
    std::vector<double> demoMeans, idlePeaks;
    for (int program = 0; program < kNumFactoryPrograms; ++program)
    {
        levels.push_back(zunMeasureProgram(program));
        demoMeans.push_back(zunMeasureDemoMean(program));
        idlePeaks.push_back(std::max(zunMeasureIdle(program, zunOutputForm::stereo),
                                     zunMeasureIdle(program, zunOutputForm::mono)));
    }
    const std::string page = zunProgramsMarkdown(levels, demoMeans, idlePeaks);
    if (argc < 2)
    {
        std::fputs(page.c_str(), stdout);
        return 0;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (file == nullptr || std::fputs(page.c_str(), file) < 0 || std::fclose(file) != 0)
    {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
