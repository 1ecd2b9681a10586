/*
 * Draws two signals as a PNG: both waveforms one above the other on a shared time axis, and their
 * spectra in one panel below. The helpers take a Panel in pixels and map amplitude, time, level or
 * frequency into it. They share the cairo context, so colour, line width and font carry over from
 * one call to the next. `write` gathers the summaries and owns the output file; `draw` only
 * renders into its temporary path.
 */
#include "host/cli/WaveformPlot.h"

#include "host/cli/FontCaches.h"

#include "host/cli/OutputFile.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int kWidthPx = 1400;
constexpr int kHeightPx = 960;
constexpr double kMarginLeftPx = 70.0;
constexpr double kPanelWidthPx = WaveformPlot::kColumns;
constexpr double kTitleHeightPx = 46.0;
constexpr double kPanelGapPx = 44.0;
constexpr double kWaveHeightPx = 230.0;
// The curve's bin width is computed from this, so it has to match the frame size the summaries
// were gathered with.
constexpr std::size_t kSpectrumFrameSize = SignalSummary::kSpectrumFrameSize;
constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 20000.0;
constexpr double kSpectrumTopDb = 6.0;
constexpr double kSpectrumBottomDb = -108.0;

struct Rgb
{
    double r, g, b;
};
constexpr Rgb kInputColour = {0.16, 0.38, 0.72};
constexpr Rgb kOutputColour = {0.86, 0.36, 0.08};
constexpr Rgb kGridColour = {0.86, 0.86, 0.86};
constexpr Rgb kTextColour = {0.15, 0.15, 0.15};

// A plotting area in pixels; y grows downwards, so larger values are drawn at smaller y.
struct Panel
{
    double x, y, width, height;
};

void setColour(cairo_t* cr, Rgb colour, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

// `y` is the baseline of the text. `x` is its left edge, its right edge or its middle;
// `alignRight` wins if both flags are set. Colour and font face are the caller's.
void drawText(cairo_t* cr, double x, double y, const char* text, double sizePx, bool alignRight = false,
              bool centre = false)
{
    cairo_set_font_size(cr, sizePx);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    if (alignRight)
        x -= extents.x_advance;
    else if (centre)
        x -= extents.x_advance / 2.0;
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

// Fills the panel white and puts the heading above it. It leaves the normal font weight selected,
// which the axis labels drawn later depend on.
void drawFrame(cairo_t* cr, const Panel& panel, const char* heading)
{
    setColour(cr, {1.0, 1.0, 1.0});
    cairo_rectangle(cr, panel.x, panel.y, panel.width, panel.height);
    cairo_fill(cr);
    setColour(cr, kTextColour);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    drawText(cr, panel.x, panel.y - 8.0, heading, 15.0);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

void drawBorder(cairo_t* cr, const Panel& panel)
{
    setColour(cr, {0.55, 0.55, 0.55});
    cairo_set_line_width(cr, 1.0);
    // Half a pixel inwards puts the one-pixel line on pixel centres; on whole coordinates it would
    // blur over two pixels.
    cairo_rectangle(cr, panel.x + 0.5, panel.y + 0.5, panel.width - 1.0, panel.height - 1.0);
    cairo_stroke(cr);
}

void drawWaveform(cairo_t* cr, const Panel& panel, const SignalSummary& audio, Rgb colour,
                  const char* heading)
{
    drawFrame(cr, panel, heading);
    // Maps +1 to the top edge, 0 to the middle and -1 to the bottom. In a panel at y 70 with
    // height 230, amplitude 0.5 lands at 70 + 230 * 0.25 = 127.5.
    const auto yOf = [&panel](double amplitude) { return panel.y + panel.height * (0.5 - 0.5 * amplitude); };

    cairo_set_line_width(cr, 1.0);
    for (double amplitude : {-1.0, -0.5, 0.0, 0.5, 1.0})
    {
        setColour(cr, amplitude == 0.0 ? Rgb{0.7, 0.7, 0.7} : kGridColour);
        cairo_move_to(cr, panel.x, std::round(yOf(amplitude)) + 0.5);
        cairo_line_to(cr, panel.x + panel.width, std::round(yOf(amplitude)) + 0.5);
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%+.1f", amplitude);
        setColour(cr, kTextColour);
        drawText(cr, panel.x - 8.0, yOf(amplitude) + 4.0, amplitude == 0.0 ? "0" : label, 11.0, true);
    }

    // Each pixel column shows the range the samples under it span; channels overlap translucently.
    const auto& ranges = audio.columnRanges();
    for (std::size_t c = 0; c < ranges.size(); ++c)
    {
        setColour(cr, colour, ranges.size() > 1 ? (c == 0 ? 0.75 : 0.45) : 0.85);
        for (std::size_t x = 0; x < ranges[c].size(); ++x)
        {
            const SignalSummary::Range range = ranges[c][x];
            // A column no sample reached stays blank.
            if (range.low > range.high) continue;
            // Samples beyond full scale are cut at the panel's edge. The high end of the range
            // gives the smaller y, hence the top.
            const double top = yOf(std::clamp<double>(range.high, -1.0, 1.0));
            const double bottom = yOf(std::clamp<double>(range.low, -1.0, 1.0));
            // At least one pixel high, so silence still shows as a line.
            cairo_rectangle(cr, panel.x + static_cast<double>(x), top, 1.0, std::max(1.0, bottom - top));
        }
        // One fill for all columns of a channel, so the translucency applies per channel.
        cairo_fill(cr);
    }
    drawBorder(cr, panel);
}

void drawTimeAxis(cairo_t* cr, const Panel& panel, double seconds)
{
    const double steps[] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0};
    double step = steps[0];
    // Takes the first step that gives no more than 12 intervals: for 7 s, 0.5 would give 14, so
    // 1.0 is chosen.
    for (double candidate : steps)
        if (seconds / candidate <= 12.0)
        {
            step = candidate;
            break;
        }
    setColour(cr, kTextColour);
    // The small margin keeps the last label when repeated addition overshoots: three times 0.1
    // comes out just above 0.3.
    for (double t = 0.0; t <= seconds + 1e-9; t += step)
    {
        char label[16];
        std::snprintf(label, sizeof label, step < 1.0 ? "%.1f s" : "%.0f s", t);
        drawText(cr, panel.x + panel.width * t / seconds, panel.y + panel.height + 16.0, label, 11.0, false,
                 true);
    }
}

// Draws one signal's levels over a logarithmic frequency axis. `levelsDb` must hold at least two
// levels, as the bin limits below subtract 1 and 2 from its size. The bin width follows the
// signal's own rate, so signals of different rates still line up in Hz.
void drawSpectrumCurve(cairo_t* cr, const Panel& panel, const std::vector<double>& levelsDb,
                       double sampleRateHz, double highestHz, Rgb colour)
{
    const double binHz = sampleRateHz / static_cast<double>(kSpectrumFrameSize);
    const auto yOf = [&panel](double db)
    {
        // Levels outside the scale run along the panel's edge instead of leaving it.
        const double clamped = std::clamp(db, kSpectrumBottomDb, kSpectrumTopDb);
        return panel.y + panel.height * (kSpectrumTopDb - clamped) / (kSpectrumTopDb - kSpectrumBottomDb);
    };
    const double octaves = std::log2(highestHz / kLowestHz);
    // Per column the loudest bin under it; where bins are wider than a column, interpolate between them.
    setColour(cr, colour, 0.9);
    cairo_set_line_width(cr, 1.4);
    for (int x = 0; x < static_cast<int>(panel.width); ++x)
    {
        // Equal steps in x are equal frequency ratios, so the low columns cover far less than one
        // bin and the high ones several.
        const double lowHz = kLowestHz * std::exp2(octaves * x / panel.width);
        const double highHz = kLowestHz * std::exp2(octaves * (x + 1) / panel.width);
        const double lowBin = lowHz / binHz;
        const auto firstBin = static_cast<std::size_t>(std::ceil(lowBin));
        const auto lastBin =
            std::min(levelsDb.size() - 1, static_cast<std::size_t>(std::floor(highHz / binHz)));
        double db;
        // At 48000 Hz a bin is about 5.86 Hz wide, so 20 Hz lies at bin 3.41. The first whole bin
        // is then 4, and a column ending below 23.4 Hz contains none: its level is taken 0.41 of
        // the way from bin 3 to bin 4.
        if (firstBin <= lastBin)
            db = *std::max_element(levelsDb.begin() + static_cast<std::ptrdiff_t>(firstBin),
                                   levelsDb.begin() + static_cast<std::ptrdiff_t>(lastBin) + 1);
        else
        {
            // Capped at the last level but one, so that `below + 1` exists.
            const auto below = std::min(levelsDb.size() - 2, static_cast<std::size_t>(lowBin));
            const double fraction = lowBin - static_cast<double>(below);
            db = levelsDb[below] + (levelsDb[below + 1] - levelsDb[below]) * fraction;
        }
        if (x == 0)
            cairo_move_to(cr, panel.x + x, yOf(db));
        else
            cairo_line_to(cr, panel.x + x, yOf(db));
    }
    cairo_stroke(cr);
}

void drawSpectra(cairo_t* cr, const Panel& panel, const SignalSummary& input, const SignalSummary& output)
{
    drawFrame(cr, panel, "Magnitude spectrum (dB re full-scale sine)");
    // The axis ends at the lower of the two Nyquist frequencies, at most 20 kHz: rates of 44100
    // and 48000 give 20000, while a 16000 Hz signal would limit both to 8000.
    const double highestHz =
        std::min(kHighestHz, std::min(input.sampleRateHz(), output.sampleRateHz()) / 2.0);
    const double octaves = std::log2(highestHz / kLowestHz);
    const auto xOf = [&](double hz) { return panel.x + panel.width * std::log2(hz / kLowestHz) / octaves; };
    const auto yOf = [&panel](double db)
    { return panel.y + panel.height * (kSpectrumTopDb - db) / (kSpectrumTopDb - kSpectrumBottomDb); };

    cairo_set_line_width(cr, 1.0);
    // Grid lines stand at 1 to 9 times each power of ten. The decade starts at 10 because the
    // first line wanted, 20 Hz, is 2 * 10; 10 Hz itself is skipped.
    for (double decade = 10.0; decade <= highestHz; decade *= 10.0)
        for (int multiple = 1; multiple <= 9; ++multiple)
        {
            const double hz = decade * multiple;
            if (hz < kLowestHz || hz > highestHz) continue;
            setColour(cr, multiple == 1 ? Rgb{0.75, 0.75, 0.75} : kGridColour);
            cairo_move_to(cr, std::round(xOf(hz)) + 0.5, panel.y);
            cairo_line_to(cr, std::round(xOf(hz)) + 0.5, panel.y + panel.height);
            cairo_stroke(cr);
            // Only 1, 2 and 5 are labelled; the lines crowd together towards the end of a decade.
            if (multiple == 1 || multiple == 2 || multiple == 5)
            {
                char label[16];
                std::snprintf(label, sizeof label, hz >= 1000.0 ? "%.0fk" : "%.0f",
                              hz >= 1000.0 ? hz / 1000.0 : hz);
                setColour(cr, kTextColour);
                drawText(cr, xOf(hz), panel.y + panel.height + 16.0, label, 11.0, false, true);
            }
        }
    // Ten lines from 0 to -108 dB; the 6 dB above 0 leave room for levels over a full-scale sine.
    for (double db = 0.0; db >= kSpectrumBottomDb; db -= 12.0)
    {
        setColour(cr, kGridColour);
        cairo_move_to(cr, panel.x, std::round(yOf(db)) + 0.5);
        cairo_line_to(cr, panel.x + panel.width, std::round(yOf(db)) + 0.5);
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        setColour(cr, kTextColour);
        drawText(cr, panel.x - 8.0, yOf(db) + 4.0, label, 11.0, true);
    }
    drawText(cr, panel.x + panel.width, panel.y + panel.height + 32.0, "Hz", 11.0, true);

    // The output is drawn second and so lies over the input where they meet.
    drawSpectrumCurve(cr, panel, input.spectrumDb(), input.sampleRateHz(), highestHz, kInputColour);
    drawSpectrumCurve(cr, panel, output.spectrumDb(), output.sampleRateHz(), highestHz, kOutputColour);

    // Legend in the top-right corner.
    const double legendX = panel.x + panel.width - 150.0;
    const double legendY = panel.y + 22.0;
    const struct
    {
        const char* name;
        Rgb colour;
    } entries[] = {{"input", kInputColour}, {"output", kOutputColour}};
    for (int i = 0; i < 2; ++i)
    {
        setColour(cr, entries[i].colour);
        cairo_rectangle(cr, legendX, legendY + 20.0 * i - 9.0, 26.0, 4.0);
        cairo_fill(cr);
        setColour(cr, kTextColour);
        drawText(cr, legendX + 34.0, legendY + 20.0 * i - 3.0, entries[i].name, 13.0);
    }
    // Drawn last, so that the grid and curves do not cover the border.
    drawBorder(cr, panel);
}
} // namespace

// Needs `file` already created, as the picture goes to its temporary path, and both summaries
// gathered with columns. Committing is left to the caller.
bool WaveformPlot::draw(OutputFile& file, const SignalSummary& input, const SignalSummary& output,
                        const std::string& title, std::string& error)
{
    FontCaches::releaseAtExit();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidthPx, kHeightPx);
    cairo_t* cr = cairo_create(surface);
    setColour(cr, {0.96, 0.96, 0.95});
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    setColour(cr, kTextColour);
    drawText(cr, kMarginLeftPx, 30.0, title.c_str(), 19.0);

    // The axis length is counted at the input's rate: 96000 frames at 48000 Hz are 2 s. The lower
    // limit keeps the time axis from dividing by zero for empty signals.
    const double seconds = std::max(static_cast<double>(input.axisFrames()) / input.sampleRateHz(), 1e-3);
    // With these sizes the input panel spans y 70 to 300, the output 344 to 574 and the spectrum
    // 626 to 916, leaving 44 pixels below for the frequency labels and "Hz".
    const Panel inputPanel = {kMarginLeftPx, kTitleHeightPx + 24.0, kPanelWidthPx, kWaveHeightPx};
    const Panel outputPanel = {kMarginLeftPx, inputPanel.y + kWaveHeightPx + kPanelGapPx, kPanelWidthPx,
                               kWaveHeightPx};
    const double spectrumTop = outputPanel.y + kWaveHeightPx + kPanelGapPx + 8.0;
    const Panel spectrumPanel = {kMarginLeftPx, spectrumTop, kPanelWidthPx, kHeightPx - spectrumTop - 44.0};

    drawWaveform(cr, inputPanel, input, kInputColour, "Input");
    drawWaveform(cr, outputPanel, output, kOutputColour, "Output");
    // Only the lower waveform is labelled; the times hold for the input panel above as well.
    drawTimeAxis(cr, outputPanel, seconds);
    drawSpectra(cr, spectrumPanel, input, output);
    cairo_destroy(cr);

    bool written = true;
    // Cairo objects keep their first error and ignore later drawing, so a surface that could not
    // be made is also reported here.
    if (cairo_surface_write_to_png(surface, file.temporaryPath().c_str()) != CAIRO_STATUS_SUCCESS)
    {
        error = "cannot write '" + file.targetPath() + "'";
        written = false;
    }
    cairo_surface_destroy(surface);
    return written;
}

bool WaveformPlot::write(const std::string& pngPath, const AudioBuffer& input, const AudioBuffer& output,
                         const std::string& title, std::string& error)
{
    // Both summaries get the longer length, so their columns cover the same frames. With 48000 and
    // 72000 frames the shorter waveform ends two thirds across.
    const std::size_t axis = std::max(input.numFrames(), output.numFrames());
    const SignalSummary inputSummary = SignalSummary::of(input, axis, kColumns);
    const SignalSummary outputSummary = SignalSummary::of(output, axis, kColumns);
    OutputFile file(pngPath);
    // The order matters: drawing needs the temporary file, and the target is only touched once the
    // picture is complete.
    return file.create(error) && draw(file, inputSummary, outputSummary, title, error) && file.commit(error);
}
