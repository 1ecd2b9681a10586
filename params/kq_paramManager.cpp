/*
 * Keeps a table of parameters and converts between three forms of a value: normalised (0..1), real
 * (what is displayed) and processing. An entry stores the first two; setting one derives the other
 * through the curve type, so a change to a curve has to be made in both directions, in the display
 * and in the processing conversion. Values and flags are relaxed atomics, readable one by one but
 * not as a matching pair. defineParameter has to run before an index is used; undefined indices
 * read as neutral values and ignore writes.
 */
#include "params/kq_paramManager.h"

#include "params/kq_copyText.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Room for any number printed by the display formats ("%4.0f" of the largest float is 39 characters).
constexpr int kScratchLength = 64;

// Decibel curve inverse: the same 44 dB per decade, 0.25 dB headroom and 0.0131 offset as the curve.
constexpr double kDecibelSlope = 44.0;
constexpr double kDecibelOffset = 0.0131;
constexpr double kDecibelHeadroom = 0.25;
// Processing value of a decibel parameter: 10^(dB / 20).
constexpr double kDecibelToExponent = 0.05;
constexpr float kPercentToFraction = 0.01f;

// Note values: 15 steps over the normalised range; type 7 keeps the last step (14) just below x = 1.
constexpr float kNoteSteps = 15.0f;
constexpr float kNoteValueSpan = 0.99f;
constexpr int kNumNoteValues = 16;
constexpr int kNumNoteNames = 15;
// Lengths count quarter notes. A dotted note is 1.5 times and a triplet two thirds of the plain
// one: 1/16 is 0.25, dotted 0.375, triplet 1/6.
struct NoteValue
{
    const char* displayName; ///< always five characters
    float lengthQuarters;
};
// Entry 15 repeats 14: synced times at normalised 1 and synced rates at 0 reach it.
constexpr NoteValue kNoteValues[kNumNoteValues] = {
    {"1/32 ", 0.125f},      {"1/16T", 1.0f / 6.0f}, {"1/16 ", 0.25f},       {"1/8 T", 1.0f / 3.0f},
    {"1/16.", 0.375f},      {"1/8  ", 0.5f},        {"1/4 T", 2.0f / 3.0f}, {"1/8. ", 0.75f},
    {"1/4  ", 1.0f},        {"1/2 T", 4.0f / 3.0f}, {"1/4. ", 1.5f},        {"1/2  ", 2.0f},
    {"1/1 T", 8.0f / 3.0f}, {"1/2. ", 3.0f},        {"1/1  ", 4.0f},        {"1/1  ", 4.0f},
};
// The names text entry accepts, in note-index order (display names without their spaces).
constexpr const char* kNoteNames[kNumNoteNames] = {"1/32", "1/16T", "1/16", "1/8T", "1/16.",
                                                   "1/8",  "1/4T",  "1/8.", "1/4",  "1/2T",
                                                   "1/4.", "1/2",   "1/1T", "1/2.", "1/1"};
// Only the first six characters of a text are read as a note name.
constexpr int kNoteTextLength = 6;

// Scaled values: above a thousand units they print in thousands ("1.500" for 1500).
constexpr float kScaledThreshold = 1000.0f;
constexpr float kScaledFactor = 0.001f;

// The C generator's range as the randomising rule expects it (0..32767), whatever RAND_MAX is here.
constexpr int kRandomMaximum = 32767;

// Unsynced time labels: "msec" when the caller has room for five characters, else "ms".
constexpr int kLongTimeLabelLength = 5;

// A normalised value printed for text: "%f", cut to the host's length.
constexpr int kNormalisedTextLength = kHostTextLength;

// Gives an entry for any float: 7.9 gives entry 7, 15 and above entry 15, negative values and
// not-a-number entry 0. The range tests come before the cast because converting an out-of-range
// float to int is undefined.
const NoteValue& noteValue(float index) noexcept
{
    if (!(index >= 0.0f)) return kNoteValues[0];
    if (index >= kNumNoteValues - 1) return kNoteValues[kNumNoteValues - 1];
    return kNoteValues[static_cast<int>(index)];
}

// A range test on the type numbers: a curve type numbered between these two counts as one that can
// follow the tempo.
bool isSyncType(int curveType) noexcept
{
    return curveType >= curveSyncTime && curveType <= curveSyncRateUnit;
}

float clampToUnit(float x) noexcept
{
    if (x > 1.0f) return 1.0f;
    // Also catches not-a-number, which a host must never receive.
    if (!(x >= 0.0f)) return 0.0f;
    return x;
}

// Drops decimals as the value grows: 0.5 prints as "0.500", 2.5 as "2.50", 25 as "25.0" and 250 as
// " 250". The limits apply before rounding, so 9.999 prints as "10.00". Negative values take the
// first format.
void printAdaptive(char* text, float v) noexcept
{
    if (v < 1.0f)
        std::snprintf(text, kScratchLength, "%3.3f", v);
    else if (v < 10.0f)
        std::snprintf(text, kScratchLength, "%4.2f", v);
    else if (v < 100.0f)
        std::snprintf(text, kScratchLength, "%4.1f", v);
    else
        std::snprintf(text, kScratchLength, "%4.0f", v);
}

// Rounds to a whole number and pads it on the left to four characters.
void printWhole(char* text, float v) noexcept
{
    std::snprintf(text, kScratchLength, "%4.0f", v);
}
} // namespace

kq_paramManager::~kq_paramManager() = default;

// Cuts towards zero, so 2.9 gives 2 and -2.9 gives -2, and limits the result to the range.
int kq_paramManager::truncateToRange(float value, int lowest, int highest) noexcept
{
    // Not-a-number becomes 0, or the bound nearest to 0 when the range leaves 0 out: 3..9 gives 3,
    // -9..-3 gives -3.
    if (std::isnan(value)) return lowest > 0 ? lowest : (highest < 0 ? highest : 0);
    // Compared as double, which holds any 32-bit int exactly; a float would round INT_MAX up, and
    // the cast below could then overflow.
    const double whole = std::trunc(double(value));
    if (whole < lowest) return lowest;
    if (whole > highest) return highest;
    return static_cast<int>(whole);
}

// Null stands for a negative index, one past the end, and a gap between defined indices. The
// pointer is good until that index is defined again.
kq_paramManager::Entry* kq_paramManager::find(int index) const noexcept
{
    if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
    return entries[index].get();
}

// The flag alone does not decide, since storeSyncFlag sets it for any curve type.
bool kq_paramManager::isSynced(const Entry& entry) const noexcept
{
    return isSyncType(entry.curveType) && entry.syncFlag.load(std::memory_order_relaxed) != 0;
}

// Not-a-number fails both comparisons and comes back unchanged.
float kq_paramManager::clampToRange(const Entry& entry, float v) noexcept
{
    if (entry.maximum < v) return entry.maximum;
    if (entry.minimum > v) return entry.minimum;
    return v;
}

// Exponential, decibel and the two sync rate types own a curve table; an entry without one answers
// with its minimum.
float kq_paramManager::lookupCurve(const Entry& entry, float x) noexcept
{
    return entry.valueCurve ? entry.valueCurve->lookup(x) : entry.minimum;
}

// Creates the entry at `index` or replaces an existing one, which loses its old value and flags.
// Indices may come in any order; skipped ones stay undefined until they get their own call. Null
// texts are stored as empty.
void kq_paramManager::defineParameter(int index, const char* longName, const char* shortName,
                                      const char* unit, float minimum, float maximum, float defaultValue,
                                      int curveType)
{
    if (index < 0) return;
    // Growing the table and replacing an entry free memory without a lock, so no other thread may
    // be using the parameters meanwhile.
    if (index >= static_cast<int>(entries.size())) entries.resize(index + 1);
    // Asked before the slot is filled, so defining an index twice counts once.
    if (!entries[index]) ++definedCount;
    entries[index] = std::make_unique<Entry>();
    Entry& entry = *entries[index];
    entry.longName = longName ? longName : "";
    entry.shortName = shortName ? shortName : "";
    entry.unit = unit ? unit : "";
    entry.minimum = minimum;
    entry.maximum = maximum;
    entry.defaultValue = defaultValue;
    entry.curveType = curveType;
    entry.randomisable.store(true, std::memory_order_relaxed);

    switch (curveType)
    {
    // The rate types get their table even though synced values do not use it, because sync can be
    // switched off at any time and the noexcept setters do not build one.
    case curveExponential:
    case curveSyncRate:
    case curveSyncRateUnit:
        entry.valueCurve = std::make_unique<kqsp_curve>();
        entry.valueCurve->build(kqsp_curve::kTypeExponential, minimum, maximum);
        break;
    case curveDecibel:
        entry.valueCurve = std::make_unique<kqsp_curve>();
        entry.valueCurve->build(kqsp_curve::kTypeDecibel, minimum, maximum);
        break;
    default:
        break;
    }
    // Has to precede setReal, whose conversion depends on the sync state. The value this call
    // derives is replaced by the default right after.
    if (isSyncType(curveType)) setTempoSync(index, false);
    setReal(index, defaultValue);
}

float kq_paramManager::getNormalised(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->normalisedValue.load(std::memory_order_relaxed) : 0.0f;
}

// Stores x without clamping it. The two stores are separate, so another thread can briefly read
// the new x with the old real value.
void kq_paramManager::setNormalised(int index, float x) noexcept
{
    Entry* entry = find(index);
    if (!entry) return;
    entry->normalisedValue.store(x, std::memory_order_relaxed);
    entry->realValue.store(normalisedToReal(index, x), std::memory_order_relaxed);
}

float kq_paramManager::getReal(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->realValue.load(std::memory_order_relaxed) : 0.0f;
}

// Keeps v as given while the normalised side is clamped: 120 in a linear 0..100 parameter stays
// 120 as real value and gives 1 as normalised value.
void kq_paramManager::setReal(int index, float v) noexcept
{
    Entry* entry = find(index);
    if (!entry) return;
    entry->realValue.store(v, std::memory_order_relaxed);
    entry->normalisedValue.store(realToNormalised(index, v), std::memory_order_relaxed);
}

void kq_paramManager::stepUp(int index) noexcept
{
    step(index, +1.0f);
}

void kq_paramManager::stepDown(int index) noexcept
{
    step(index, -1.0f);
}

// Moves by one whole unit of the real value: one note for a note value, 1 dB for a decibel
// parameter.
void kq_paramManager::step(int index, float direction) noexcept
{
    const Entry* entry = find(index);
    if (!entry) return;
    const float v = getReal(index);
    float stepped = v + direction;
    switch (entry->curveType)
    {
    case curveSwitch:
        stepped = v == 0.0f ? 1.0f : 0.0f; // either direction toggles
        break;
    case curveInteger:
    case curveNoteValue:
        // Choices wrap around: stepping past one end comes back at the other.
        if (direction > 0.0f && stepped > entry->maximum) stepped = entry->minimum;
        if (direction < 0.0f && stepped < entry->minimum) stepped = entry->maximum;
        break;
    default:
        // Other types stop at their ends: 99.5 stepped up in 0..100 gives 100, not 100.5.
        if (direction > 0.0f && stepped > entry->maximum) stepped = entry->maximum;
        if (direction < 0.0f && stepped < entry->minimum) stepped = entry->minimum;
        break;
    }
    setReal(index, stepped);
}

// Stores any flag number for any curve type and leaves the real value as it is; setTempoSync is
// the call that recomputes it.
void kq_paramManager::storeSyncFlag(int index, int flag) noexcept
{
    if (Entry* entry = find(index)) entry->syncFlag.store(flag, std::memory_order_relaxed);
}

void kq_paramManager::setTempoSync(int index, bool synced) noexcept
{
    Entry* entry = find(index);
    if (!entry || !isSyncType(entry->curveType)) return;
    entry->syncFlag.store(synced ? 1 : 0, std::memory_order_relaxed);
    // Keeps the normalised position and derives the real value anew under the changed state. A
    // curveSyncTime parameter of 0..1000 at 0.5 holds 500 unsynced and the note index floor(7.5) =
    // 7 synced.
    setNormalised(index, getNormalised(index));
}

void kq_paramManager::setRandomisable(int index, bool randomisable) noexcept
{
    if (Entry* entry = find(index)) entry->randomisable.store(randomisable, std::memory_order_relaxed);
}

bool kq_paramManager::isRandomisable(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry && entry->randomisable.load(std::memory_order_relaxed);
}

void kq_paramManager::randomise(int index) noexcept
{
    const Entry* entry = find(index);
    if (!entry || !entry->randomisable.load(std::memory_order_relaxed)) return;
    // The C standard guarantees a RAND_MAX of at least 32767, so the remainder can reach the whole
    // range 0..32767. The sequence comes from the generator shared by the whole program.
    const int r = std::rand() % (kRandomMaximum + 1);
    // An integer parameter of 0..1 is treated like a switch: the lowest random bit picks one of
    // the two ends.
    const bool isOnOff =
        entry->curveType == curveSwitch ||
        (entry->curveType == curveInteger && entry->minimum == 0.0f && entry->maximum == 1.0f);
    if (isOnOff)
        setNormalised(index, (r & 1) ? 1.0f : 0.0f);
    else
        setNormalised(index, static_cast<float>(std::fabs(double(r) / kRandomMaximum)));
}

// Computed anew from the stored real value at each call, so a decibel parameter costs a pow()
// every time.
float kq_paramManager::getProcessingValue(int index) const noexcept
{
    return realToProcessing(index, getReal(index));
}

float kq_paramManager::getDefault(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->defaultValue : 0.0f;
}

float kq_paramManager::getMinimum(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->minimum : 0.0f;
}

float kq_paramManager::getMaximum(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->maximum : 0.0f;
}

int kq_paramManager::getSyncFlag(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->syncFlag.load(std::memory_order_relaxed) : 0;
}

bool kq_paramManager::isTempoSynced(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry && isSynced(*entry);
}

int kq_paramManager::getCurveType(int index) const noexcept
{
    const Entry* entry = find(index);
    return entry ? entry->curveType : curveLinear;
}

std::string kq_paramManager::getLongName(int index) const
{
    const Entry* entry = find(index);
    return entry ? entry->longName : std::string();
}

void kq_paramManager::getName(int index, char* buffer, int length) const noexcept
{
    // An undefined index still gets a terminated empty text, so the caller does not print what was
    // in the buffer before.
    const Entry* entry = find(index);
    if (!entry)
    {
        kq_copyText(buffer, "", length);
        return;
    }
    // A length up to 8 selects the short name; longer buffers get the long name, cut to `length`
    // characters.
    const std::string& name = length <= kHostTextLength ? entry->shortName : entry->longName;
    kq_copyText(buffer, name.c_str(), length);
}

void kq_paramManager::getLabel(int index, char* buffer, int length) const noexcept
{
    const Entry* entry = find(index);
    if (!entry)
    {
        kq_copyText(buffer, "", length);
        return;
    }
    const char* label = entry->unit.c_str();
    // The sync types ignore the stored unit: their label depends on the sync state, and a note
    // name is shown without any.
    switch (entry->curveType)
    {
    case curveSyncTime:
    case curveSyncTimeUnit:
        label = isSynced(*entry) ? "" : (length >= kLongTimeLabelLength ? "msec" : "ms");
        break;
    case curveSyncRate:
    case curveSyncRateUnit:
        label = isSynced(*entry) ? "" : "Hz";
        break;
    default:
        break;
    }
    kq_copyText(buffer, label, length);
}

void kq_paramManager::getDisplay(int index, char* buffer, int length) const noexcept
{
    formatValue(index, buffer, getReal(index), length);
}

// Formats any real value, not just the stored one, but under the entry's present sync state. The
// text is built in a roomy scratch buffer and cut at the end. An undefined index gives an empty
// text, and a length of 0 writes nothing, as the final limit is then -1.
void kq_paramManager::formatValue(int index, char* buffer, float value, int length) const noexcept
{
    const Entry* entry = find(index);
    char text[kScratchLength] = "";
    if (entry)
    {
        const float v = value;
        switch (entry->curveType)
        {
        case curveSwitch:
            kq_copyText(text, v > 0.5f ? "On" : "Off", kScratchLength - 1);
            break;
        case curveLinearFine:
        case curveExponential:
            printAdaptive(text, v);
            break;
        case curveInteger:
            // The bounded conversion keeps huge values and not-a-number from reaching an undefined
            // cast. Fractions are cut, so 3.9 shows as 3.
            std::snprintf(text, kScratchLength, "%4d", truncateToRange(v, INT_MIN, INT_MAX));
            break;
        case curveNoteValue:
            kq_copyText(text, noteValue(kNoteSteps * realToNormalised(index, v)).displayName,
                        kScratchLength - 1);
            break;
        case curveSyncTime:
            if (isSynced(*entry))
                kq_copyText(text, noteValue(v).displayName, kScratchLength - 1);
            else
                printWhole(text, v);
            break;
        case curveSyncRate:
            // The note the processing value uses. Going through the normalised value and back,
            // 15 * (1 - (1 - v / 15)) in floats, lands just below several indices and would show the
            // note before (index 1 as "1/32 ").
            if (isSynced(*entry))
                kq_copyText(text, noteValue(v).displayName, kScratchLength - 1);
            else
                printAdaptive(text, v);
            break;
        // The real value of this type is the position 0..1 itself, and notes run backwards: 0
        // reaches entry 15, the longest note, and 1 entry 0, the shortest.
        case curveSyncRateUnit:
            if (isSynced(*entry))
                kq_copyText(text, noteValue(kNoteSteps * (1.0f - realToNormalised(index, v))).displayName,
                            kScratchLength - 1);
            else
                printAdaptive(text, v);
            break;
        // Here too the real value is a position, so the range is applied while printing: 0.5 in
        // 10..510 shows as 260.
        case curveSyncTimeUnit:
            if (isSynced(*entry))
                kq_copyText(text, noteValue(kNoteSteps * realToNormalised(index, v)).displayName,
                            kScratchLength - 1);
            else
                printWhole(text, entry->minimum + (entry->maximum - entry->minimum) * v);
            break;
        default:
            printWhole(text, v);
            break;
        }
    }
    // The caller receives at most length - 1 characters: the terminator goes at position length - 1.
    kq_copyText(buffer, text, length - 1);
}

// Shows how x would read without storing it. The host length counts the terminator here, so at
// most seven characters arrive.
void kq_paramManager::formatNormalised(int index, char* buffer, float x) const noexcept
{
    formatValue(index, buffer, normalisedToReal(index, x), kHostTextLength);
}

// 0.5 gives "0.500000", eight characters, so the buffer needs room for nine.
void kq_paramManager::getNormalisedText(int index, char* buffer) const noexcept
{
    char text[kScratchLength];
    std::snprintf(text, kScratchLength, "%f", getNormalised(index));
    kq_copyText(buffer, text, kNormalisedTextLength);
}

void kq_paramManager::getDisplayCompact(int index, char* buffer, int length) const noexcept
{
    // Handled apart because getDisplay would leave the scratch buffer unwritten for such a length,
    // and the loop below would read it.
    if (length <= 0)
    {
        kq_copyText(buffer, "", length);
        return;
    }
    char text[kScratchLength];
    // getDisplay cuts before the spaces are removed: at length 8 it delivers seven characters,
    // padding included. The text with its terminator thus fits in `length` characters.
    getDisplay(index, text, length < kScratchLength ? length : kScratchLength - 1);
    int kept = 0;
    // Squeezes the text in place; the write position never passes the read position, so no unread
    // character is lost. " 250" becomes "250".
    for (int i = 0; text[i] != '\0'; ++i)
        if (text[i] != ' ') text[kept++] = text[i];
    text[kept] = '\0';
    kq_copyText(buffer, text, length);
}

// The counterpart of normalisedToReal, with the result held to 0..1. The sync types convert by the
// present sync state, so a real value has to be converted under the state it was made in.
float kq_paramManager::realToNormalised(int index, float v) const noexcept
{
    const Entry* entry = find(index);
    if (!entry) return 0.0f;
    const float minimum = entry->minimum;
    const float maximum = entry->maximum;
    float x;
    switch (entry->curveType)
    {
    case curveSwitch:
    case curveSyncTimeUnit:
    case curveSyncRateUnit:
        x = v;
        break;
    // The position is the share of the range's logarithm: 200 in 20..20000 gives log 10 / log 1000
    // = 1/3. Minimum and maximum have to be positive and different.
    case curveExponential:
        x = static_cast<float>(std::log(double(v) / minimum) / std::log(double(maximum) / minimum));
        break;
    case curveDecibel:
        // At the maximum this is 10^(0.25 / 44) - 0.0131, just above 1, which the clamp brings to
        // 1. A value 44 dB below maximum - 0.25 gives 0.1 - 0.0131 = 0.0869.
        x = static_cast<float>(std::pow(10.0, (v - (maximum - kDecibelHeadroom)) / kDecibelSlope) -
                               kDecibelOffset);
        break;
    case curveNoteValue:
        x = v / kNoteSteps;
        break;
    case curveSyncTime:
        x = isSynced(*entry) ? v / kNoteSteps : (v - minimum) / (maximum - minimum);
        break;
    // Synced rates run backwards: index 0, the shortest note, lies at 1 and index 15 at 0.
    case curveSyncRate:
        x = isSynced(*entry)
                ? 1.0f - v / kNoteSteps
                : static_cast<float>(std::log(double(v) / minimum) / std::log(double(maximum) / minimum));
        break;
    default:
        x = (v - minimum) / (maximum - minimum);
        break;
    }
    // Also settles a range of zero width: with v at the minimum the linear types compute 0 / 0,
    // and the clamp turns not-a-number into 0.
    return clampToUnit(x);
}

float kq_paramManager::normalisedToReal(int index, float x) const noexcept
{
    const Entry* entry = find(index);
    if (!entry) return 0.0f;
    const float minimum = entry->minimum;
    const float maximum = entry->maximum;
    switch (entry->curveType)
    {
    case curveSwitch:
        // Exactly 0.5 counts as off, as it does in the display.
        return x > 0.5f ? 1.0f : 0.0f;
    case curveExponential:
    case curveDecibel:
        return lookupCurve(*entry, x);
    case curveInteger:
        // Adding a half before the floor rounds to the nearest step: 0.5 in 0..3 gives floor(1.5 +
        // 0.5) = 2.
        return std::floor(minimum + (maximum - minimum) * x + 0.5f);
    case curveNoteValue:
    {
        // At x = 1 this is 15 * 0.99 = 14.85, so the floor gives 14, the last distinct note.
        const float step = x * kNoteValueSpan * kNoteSteps;
        return std::floor(step);
    }
    case curveSyncTime:
        if (isSynced(*entry))
        {
            // Without the 0.99 factor x = 1 reaches index 15, which is why the note table repeats
            // its last entry.
            const float step = kNoteSteps * x;
            return std::floor(step);
        }
        return minimum + (maximum - minimum) * x;
    case curveSyncRate:
        if (isSynced(*entry))
        {
            // Reversed, so that a larger x means a shorter note and a faster rate: 0 gives index
            // 15, 1 gives index 0.
            const float step = kNoteSteps * (1.0f - x);
            return std::floor(step);
        }
        return lookupCurve(*entry, x);
    // These types keep the position itself as real value; realToProcessing turns it into a note or
    // into a value of the range.
    case curveSyncTimeUnit:
    case curveSyncRateUnit:
        return x;
    default:
        return minimum + (maximum - minimum) * x;
    }
}

float kq_paramManager::realToProcessing(int index, float v) const noexcept
{
    const Entry* entry = find(index);
    if (!entry) return 0.0f;
    switch (entry->curveType)
    {
    case curvePercent:
        // Limited to the range first, since setReal stores values unclamped; 50 percent becomes
        // 0.5.
        return clampToRange(*entry, v) * kPercentToFraction;
    case curveDecibel:
        // Amplitude gain from decibels: 0 dB gives 1, -6 dB about 0.501.
        return static_cast<float>(std::pow(10.0, kDecibelToExponent * clampToRange(*entry, v)));
    case curveNoteValue:
        return noteValue(v).lengthQuarters;
    case curveSyncTime:
        // The result changes its unit with the sync state, quarter notes or the time itself, so
        // the caller has to ask isTempoSynced to read it correctly.
        return isSynced(*entry) ? noteValue(v).lengthQuarters : v;
    case curveSyncRate:
        // The reciprocal counts cycles per quarter note: a 1/8 note of 0.5 quarters gives 2. The
        // shortest length in the table is 0.125, so the divisor is not zero.
        return isSynced(*entry) ? 1.0f / noteValue(v).lengthQuarters : v;
    case curveSyncTimeUnit:
        return isSynced(*entry) ? noteValue(kNoteSteps * v).lengthQuarters
                                : entry->minimum + (entry->maximum - entry->minimum) * v;
    case curveSyncRateUnit:
        // At v = 1 the index is 0, a 1/32 note, which gives 1 / 0.125 = 8 cycles per quarter note.
        return isSynced(*entry) ? 1.0f / noteValue(kNoteSteps * (1.0f - v)).lengthQuarters
                                : lookupCurve(*entry, v);
    default:
        return clampToRange(*entry, v);
    }
}

// `value` goes in as well as out: text that is not recognised leaves the caller's number in place,
// limited to the range, so it has to be initialised. An undefined index leaves it untouched.
bool kq_paramManager::textToValue(int index, const char* text, float& value) const noexcept
{
    const Entry* entry = find(index);
    if (!entry) return false;
    bool recognised = false;
    const bool readsNoteName =
        entry->curveType == curveNoteValue ||
        ((entry->curveType == curveSyncTime || entry->curveType == curveSyncRate) && isSynced(*entry));
    // Switches take no typed text, and a null text counts as not recognised.
    if (entry->curveType == curveSwitch || text == nullptr)
    {
        recognised = false;
    }
    else if (readsNoteName)
    {
        // A synced rate also takes the index itself: the display shows the note at the stored index.
        int noteIndex = 0;
        recognised = parseNoteValue(text, noteIndex);
        if (recognised) value = static_cast<float>(noteIndex);
    }
    else
    {
        float scanned = 0.0f;
        // Reads a leading number and ignores what follows, so "250 ms" gives 250.
        recognised = std::sscanf(text, "%10f", &scanned) == 1;
        if (recognised) value = scanned;
    }
    value = clampToRange(*entry, value);
    return recognised;
}

// Counts defined entries, not the highest index: with 0 and 5 defined it is 2.
int kq_paramManager::getParameterCount() const noexcept
{
    return definedCount;
}

void kq_paramManager::formatScaledValue(char* buffer, float value, int length) const noexcept
{
    char text[kScratchLength];
    // Exactly 1000 still prints as "1000"; 1500 prints as "1.500".
    if (value > kScaledThreshold)
        std::snprintf(text, kScratchLength, "%4.3f", value * kScaledFactor);
    else
        std::snprintf(text, kScratchLength, "%3.0f", value);
    kq_copyText(buffer, text, length);
}

// Gives an index of 0..14 and leaves `noteIndex` alone when no name matches. Entry 15 of the note
// table has no name of its own here.
bool kq_paramManager::parseNoteValue(const char* text, int& noteIndex) const noexcept
{
    if (text == nullptr) return false;
    char name[kNoteTextLength + 1];
    int kept = 0;
    // Spaces are dropped but count towards the six characters read, so "1/8 T" is found as "1/8T",
    // while leading spaces can push the end of a name out of reach.
    for (int i = 0; i < kNoteTextLength && text[i] != '\0'; ++i)
        if (text[i] != ' ') name[kept++] = text[i];
    name[kept] = '\0';
    for (int i = 0; i < kNumNoteNames; ++i)
    {
        // The whole remaining name has to match, including upper case: "1/8t" is refused, and
        // "1/8" does not pass for "1/8T".
        if (std::strcmp(name, kNoteNames[i]) == 0)
        {
            noteIndex = i;
            return true;
        }
    }
    return false;
}
