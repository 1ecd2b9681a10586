/*
 * Draws one picture with a row for each engine: a transfer plot on the left, a spectrum on the
 * right, and a heading above with a colour legend when several knob settings are shown. Each plot
 * maps values to pixels with its own px and py, and the helpers share colour, line width and path
 * through the cairo context, so the order of calls matters. CurvesPlot::draw writes the result to
 * the file's temporary path and leaves committing to the caller.
 */
#include "host/cli/CurvesPlot.h"

#include "engines/zunEngineTable.h"
#include "host/cli/FontCaches.h"
#include "host/cli/SignalSummary.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int kWidthPx = 1100;
// A row holds 50 px of heading, the 280 px plot and 30 px for the axis labels below it.
constexpr int kRowHeightPx = 360;
constexpr double kMarginPx = 60.0;
constexpr double kCurveSizePx = 280.0;
constexpr double kSpectrumLeftPx = 440.0;
constexpr double kSpectrumWidthPx = 620.0;
constexpr double kTopPx = 50.0;
constexpr double kLowestHz = 20.0;
constexpr double kHighestHz = 20000.0;
constexpr double kTopDb = 0.0;
constexpr double kBottomDb = -120.0;

struct Rgb
{
    double r, g, b;
};
// Indexed with k % 3, which must follow the number of entries; a fourth setting would reuse the
// first colour.
constexpr Rgb kSettingColours[] = {{0.16, 0.38, 0.72}, {0.86, 0.36, 0.08}, {0.2, 0.6, 0.25}};

void colour(cairo_t* cr, Rgb c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// x and y give the left end of the baseline, not the top corner; the colour comes from the
// context.
void text(cairo_t* cr, double x, double y, const std::string& words, double size, bool bold = false)
{
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, words.c_str());
}

void frame(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.55);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel inset centres the 1 px stroke on whole pixels, so the border is sharp and
    // stays inside the area.
    cairo_rectangle(cr, x + 0.5, y + 0.5, w - 1, h - 1);
    cairo_stroke(cr);
}

// Uses the line width the caller has set.
void line(cairo_t* cr, double x0, double y0, double x1, double y1, double grey)
{
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}

void drawTransfer(cairo_t* cr, double top, const EngineCurveSet& set)
{
    const double x0 = kMarginPx, y0 = top;
    frame(cr, x0, y0, kCurveSizePx, kCurveSizePx);
    // −1 falls on the left edge, 0 at 140 px and +1 at 280 px.
    const auto px = [&](double v) { return x0 + kCurveSizePx * (v + 1.0) / 2.0; };
    // y grows downwards, hence the subtraction from 1.0: an output of 0.5 lands 280 × (1 − 0.75) =
    // 70 px below the top. Clamping keeps larger outputs on the edge.
    const auto py = [&](double v)
    { return y0 + kCurveSizePx * (1.0 - (std::clamp(v, -1.0, 1.0) + 1.0) / 2.0); };
    cairo_set_line_width(cr, 1.0);
    line(cr, px(0), y0, px(0), y0 + kCurveSizePx, 0.8);
    line(cr, x0, py(0), x0 + kCurveSizePx, py(0), 0.8);
    // The diagonal marks output equal to input.
    line(cr, px(-1), py(-1), px(1), py(1), 0.9);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    text(cr, x0, y0 + kCurveSizePx + 16, "-1", 11);
    text(cr, x0 + kCurveSizePx - 10, y0 + kCurveSizePx + 16, "+1", 11);
    text(cr, x0 + kCurveSizePx / 2 - 40, y0 + kCurveSizePx + 16, "input (static)", 11);
    text(cr, x0, y0 - 6, "output", 11);
    text(cr, x0 - 28, y0 + 10, "+1", 11);
    text(cr, x0 - 28, y0 + kCurveSizePx, "-1", 11);
    for (std::size_t k = 0; k < set.curves.size(); ++k)
    {
        const EngineCurve& curve = set.curves[k];
        colour(cr, kSettingColours[k % 3], 0.35);
        for (std::size_t i = 0; i < curve.input.size(); ++i)
        {
            const double top = py(curve.high[i]), bottom = py(curve.low[i]);
            // Shows the spread between lowest and highest output where it exceeds 1.5 px, about
            // 0.011 of output. The bars form one path with one fill, so overlaps do not darken.
            if (bottom - top > 1.5) cairo_rectangle(cr, px(curve.input[i]) - 0.7, top, 1.4, bottom - top);
        }
        cairo_fill(cr);
        colour(cr, kSettingColours[k % 3]);
        cairo_set_line_width(cr, 1.6);
        for (std::size_t i = 0; i < curve.input.size(); ++i)
        {
            const double y = py((curve.low[i] + curve.high[i]) / 2.0);
            if (i == 0)
                cairo_move_to(cr, px(curve.input[i]), y);
            else
                cairo_line_to(cr, px(curve.input[i]), y);
        }
        cairo_stroke(cr);
    }
}

void drawSpectra(cairo_t* cr, double top, const EngineCurveSet& set)
{
    const double x0 = kSpectrumLeftPx, y0 = top, h = kCurveSizePx;
    frame(cr, x0, y0, kSpectrumWidthPx, h);
    const double octaves = std::log2(kHighestHz / kLowestHz);
    // Equal distances are equal octaves: 1000 Hz is 5.64 of 9.97 octaves above 20 Hz, so about 351
    // px from the left.
    const auto px = [&](double hz) { return x0 + kSpectrumWidthPx * std::log2(hz / kLowestHz) / octaves; };
    // 0 dB is the top edge and −60 dB lies 280 × 60 / 120 = 140 px below; anything quieter than
    // −120 dB runs along the bottom.
    const auto py = [&](double db)
    { return y0 + h * (kTopDb - std::clamp(db, kBottomDb, kTopDb)) / (kTopDb - kBottomDb); };
    cairo_set_line_width(cr, 1.0);
    for (double hz : {100.0, 1000.0, 10000.0})
    {
        line(cr, px(hz), y0, px(hz), y0 + h, 0.85);
        char label[16];
        std::snprintf(label, sizeof label, hz >= 1000.0 ? "%.0fk" : "%.0f", hz >= 1000.0 ? hz / 1000.0 : hz);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        text(cr, px(hz) - 10, y0 + h + 16, label, 11);
    }
    for (double db = kTopDb; db >= kBottomDb; db -= 20.0)
    {
        line(cr, x0, py(db), x0 + kSpectrumWidthPx, py(db), 0.9);
        char label[16];
        std::snprintf(label, sizeof label, "%.0f", db);
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        text(cr, x0 - 34, py(db) + 4, label, 11);
    }
    char heading[96];
    std::snprintf(heading, sizeof heading, "spectrum of a %.0f Hz sine at %.0f dBFS, dB",
                  EngineCurves::kSineHz, 20.0 * std::log10(EngineCurves::kSineAmplitude));
    text(cr, x0, y0 - 6, heading, 11);
    const double binHz = EngineCurves::kSampleRateHz / static_cast<double>(SignalSummary::kSpectrumFrameSize);
    for (std::size_t k = 0; k < set.curves.size(); ++k)
    {
        const std::vector<double>& levels = set.curves[k].spectrumDb;
        colour(cr, kSettingColours[k % 3], 0.9);
        cairo_set_line_width(cr, 1.2);
        bool started = false;
        // Bin 0 is 0 Hz, which has no place on a logarithmic axis.
        for (std::size_t bin = 1; bin < levels.size(); ++bin)
        {
            const double hz = binHz * static_cast<double>(bin);
            // Bins outside the axis would land beside the frame. As the first one kept need not be
            // bin 1, started decides where the path begins.
            if (hz < kLowestHz || hz > kHighestHz) continue;
            if (!started)
                cairo_move_to(cr, px(hz), py(levels[bin]));
            else
                cairo_line_to(cr, px(hz), py(levels[bin]));
            started = true;
        }
        cairo_stroke(cr);
    }
}

void drawRow(cairo_t* cr, double top, const EngineCurveSet& set)
{
    const zunEngineTypeInfo& engine = zunEngineType(set.engineType);
    std::string heading = engine.name;
    // With one curve there are no settings to tell apart, so the heading stays the bare engine
    // name and the legend below is left out.
    if (set.curves.size() > 1)
    {
        heading += std::string(": knob ") + std::to_string(set.variedKnob + 1) + " (" +
                   engine.knobLabel[set.variedKnob] + ") at";
        for (std::size_t k = 0; k < set.curves.size(); ++k)
        {
            char value[16];
            std::snprintf(value, sizeof value, " %.1f", static_cast<double>(set.curves[k].knobValue));
            heading += value;
        }
    }
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    text(cr, kMarginPx, top + 24, heading, 16, true);
    for (std::size_t k = 0; k < set.curves.size() && set.curves.size() > 1; ++k)
    {
        colour(cr, kSettingColours[k % 3]);
        cairo_rectangle(cr, kWidthPx - 230 + 70.0 * k, top + 14, 20, 4);
        cairo_fill(cr);
        char value[16];
        std::snprintf(value, sizeof value, "%.1f", static_cast<double>(set.curves[k].knobValue));
        cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
        text(cr, kWidthPx - 205 + 70.0 * k, top + 20, value, 12);
    }
    drawTransfer(cr, top + kTopPx, set);
    drawSpectra(cr, top + kTopPx, set);
}
} // namespace

bool CurvesPlot::draw(OutputFile& file, const std::vector<EngineCurveSet>& sets, std::string& error)
{
    FontCaches::releaseAtExit();
    // An empty list still makes one blank row; eight sets make 2880 px.
    const int height = kRowHeightPx * static_cast<int>(std::max<std::size_t>(sets.size(), 1));
    // On failure cairo returns an object in an error state rather than null; drawing on it does
    // nothing and the PNG call reports the failure, so one check at the end is enough.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidthPx, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.96, 0.96, 0.95);
    cairo_paint(cr);
    for (std::size_t row = 0; row < sets.size(); ++row)
        drawRow(cr, static_cast<double>(row) * kRowHeightPx, sets[row]);
    cairo_destroy(cr);
    const bool written =
        cairo_surface_write_to_png(surface, file.temporaryPath().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) error = "cannot write '" + file.targetPath() + "'";
    return written;
}
