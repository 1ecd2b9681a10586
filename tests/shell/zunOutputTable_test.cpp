#include "params/zunFactoryPrograms.h"
#include "params/zunParameterIds.h"
#include "params/zunParameterManager.h"
#include "shell/zunSignalPath.h"
#include "tests/shell/zunTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

// The frame's output on every factory program, in both modes, stereo and mono, against a table made on
// x86-64 (zunOutputTable.inc): a build for another machine must give exactly the same samples. The frame
// does the same IEEE operations in the same order on every machine (nothing is contracted into fused
// multiply-adds), and the C library's functions it calls work in double and are rounded to float. The
// table's texts convert back to the very float and double values they were printed from (9 and 17
// significant digits).
// With FERROVOX_WRITE_OUTPUT_TABLE set to a file name the test writes the table there instead.

namespace
{
constexpr int kFrames = 2048;
constexpr int kBlockFrames = 512;
constexpr int kStride = 256; // every kStride-th sample of each channel is in the table
constexpr int kSamplesPerChannel = kFrames / kStride;

struct OutputRow
{
    int program;
    int series;
    int channels;
    double meanMagnitude;
    float samples[2][kSamplesPerChannel];
};

const OutputRow kTable[] = {
#include "tests/shell/zunOutputTable.inc"
};

OutputRow renderRow(int program, int series, int channels)
{
    std::array<float, kNumParameters> values = zunFactoryPrograms[program].values;
    values[kParamMode] = series ? 1.0f : 0.0f;
    zunParameterManager manager;
    zunSignalPath path;
    zunApplyProgram(path, manager, values);
    const zunStereoBuffer input = zunTestSignal(kFrames, 11);
    const zunStereoBuffer out = zunRender(path, manager, input, kBlockFrames, channels, channels);
    OutputRow row{program, series, channels, 0.0, {}};
    double sum = 0.0;
    for (int i = 0; i < kFrames; ++i)
        sum += std::fabs(out.left[i]) + (channels == 2 ? std::fabs(out.right[i]) : 0.0);
    row.meanMagnitude = sum / (kFrames * channels);
    for (int k = 0; k < kSamplesPerChannel; ++k)
    {
        row.samples[0][k] = out.left[k * kStride + kStride - 1];
        row.samples[1][k] = channels == 2 ? out.right[k * kStride + kStride - 1] : 0.0f;
    }
    return row;
}

TEST(ZunOutputTable, EveryProgramBothModesStereoAndMonoMatchTheTableMadeOnX8664)
{
    if (const char* path = std::getenv("FERROVOX_WRITE_OUTPUT_TABLE"))
    {
        std::FILE* file = std::fopen(path, "w");
        ASSERT_NE(file, nullptr);
        std::fprintf(file, "// Made by zunOutputTable_test with FERROVOX_WRITE_OUTPUT_TABLE on x86-64.\n");
        for (int program = 0; program < kNumFactoryPrograms; ++program)
            for (int series : {0, 1})
                for (int channels : {2, 1})
                {
                    const OutputRow r = renderRow(program, series, channels);
                    std::fprintf(file, "{%d, %d, %d, %.17g, {", program, series, channels, r.meanMagnitude);
                    for (int c = 0; c < 2; ++c)
                    {
                        std::fprintf(file, "{");
                        for (int k = 0; k < kSamplesPerChannel; ++k)
                            std::fprintf(file, "%.9g%s", r.samples[c][k],
                                         k + 1 < kSamplesPerChannel ? ", " : "");
                        std::fprintf(file, "}%s", c == 0 ? ", " : "");
                    }
                    std::fprintf(file, "}},\n");
                }
        std::fclose(file);
        GTEST_SKIP() << "table written to " << path;
    }
    ASSERT_EQ(std::size(kTable), static_cast<std::size_t>(kNumFactoryPrograms * 4));
    for (const OutputRow& expected : kTable)
    {
        const OutputRow got = renderRow(expected.program, expected.series, expected.channels);
        const std::string where = "program " + std::to_string(expected.program) + " series " +
                                  std::to_string(expected.series) + " channels " +
                                  std::to_string(expected.channels);
        EXPECT_EQ(got.meanMagnitude, expected.meanMagnitude) << where;
        for (int c = 0; c < expected.channels; ++c)
            for (int k = 0; k < kSamplesPerChannel; ++k)
                EXPECT_EQ(got.samples[c][k], expected.samples[c][k])
                    << where << " channel " << c << " sample " << k;
        // The table is not all silence.
        if (expected.program == 0)
        {
            EXPECT_GT(expected.meanMagnitude, 1e-3);
        }
    }
}
} // namespace
