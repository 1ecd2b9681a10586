#pragma once
// A general-purpose parameter store. Per parameter index it keeps the normalised value the host sees
// (nominally 0..1), the real value in the parameter's own units, range, default, names, unit and a curve
// type that decides the conversions, the processing value a signal block receives, the display text and
// the label. Parameters are defined once, at construction of the owner; afterwards only values change.
// Values are relaxed atomics: a set on the GUI thread may race with reads on the audio thread.

#include "params/kqsp_curve.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/// How a parameter converts, prints and labels its value. Types outside 0..11 behave like curveLinear.
enum kq_curveType : int
{
    curveLinear = 0,        ///< min + (max - min) * x
    curveSwitch = 1,        ///< 1 above 0.5, else 0; shows "On" / "Off"
    curvePercent = 2,       ///< linear; processing value is the real value * 0.01
    curveLinearFine = 3,    ///< linear; adaptive number of decimals
    curveExponential = 4,   ///< exponential value curve; adaptive decimals
    curveDecibel = 5,       ///< decibel value curve; processing value is a linear amplitude factor
    curveInteger = 6,       ///< rounded to the nearest integer
    curveNoteValue = 7,     ///< note index 0..14; processing value is the note length in quarter notes
    curveSyncTime = 8,      ///< note index when synced, else a linear time in ms
    curveSyncRate = 9,      ///< note index when synced, else an exponential rate in Hz
    curveSyncTimeUnit = 10, ///< real value stays normalised; synced: note length, else linear time
    curveSyncRateUnit = 11  ///< real value stays normalised; synced: 1 / note length, else exponential rate
};

class kq_paramManager
{
public:
    kq_paramManager() = default;
    kq_paramManager(const kq_paramManager&) = delete;
    kq_paramManager& operator=(const kq_paramManager&) = delete;
    virtual ~kq_paramManager();

    /// Defines (or redefines) the parameter at index >= 0 and sets it to its default real value.
    /// Construction time only: it changes the structure of the store.
    virtual void defineParameter(int index, const char* longName, const char* shortName, const char* unit,
                                 float minimum, float maximum, float defaultValue, int curveType);

    /// The stored normalised value. Any thread.
    virtual float getNormalised(int index) const noexcept;
    /// Stores x as given (not clamped) and the real value converted from it. Any thread.
    virtual void setNormalised(int index, float x) noexcept;
    /// The stored real value, in the parameter's units. Any thread.
    virtual float getReal(int index) const noexcept;
    /// Stores v as given (not clamped) and the normalised value converted from it (clamped to 0..1).
    virtual void setReal(int index, float v) noexcept;

    /// One step up: switches toggle, integers and note values wrap to the minimum, others clamp.
    virtual void stepUp(int index) noexcept;
    /// One step down: switches toggle, integers and note values wrap to the maximum, others clamp.
    virtual void stepDown(int index) noexcept;
    /// Stores the tempo-sync flag as given; nothing is recomputed.
    virtual void storeSyncFlag(int index, int flag) noexcept;
    /// Curve types 8..11: sets the tempo-sync flag and re-converts the normalised value in the new mode.
    virtual void setTempoSync(int index, bool synced) noexcept;
    virtual void setRandomisable(int index, bool randomisable) noexcept;
    virtual bool isRandomisable(int index) const noexcept;
    /// A random normalised value from rand() (0 or 1 on switches); nothing when not randomisable.
    virtual void randomise(int index) noexcept;

    /// The number a signal block receives, from the stored real value. Audio thread.
    virtual float getProcessingValue(int index) const noexcept;
    virtual float getDefault(int index) const noexcept;
    virtual float getMinimum(int index) const noexcept;
    virtual float getMaximum(int index) const noexcept;
    virtual int getSyncFlag(int index) const noexcept;
    /// True only for curve types 8..11 with a non-zero tempo-sync flag.
    virtual bool isTempoSynced(int index) const noexcept;
    virtual int getCurveType(int index) const noexcept;
    /// A copy of the long name (allocates; not for the audio thread).
    virtual std::string getLongName(int index) const;

    /// Length <= 8: the short name, else the long name; at most length characters plus the terminator.
    virtual void getName(int index, char* buffer, int length) const noexcept;
    /// The unit (or the tempo-synced label); at most length characters plus the terminator.
    virtual void getLabel(int index, char* buffer, int length) const noexcept;
    /// The display text of the stored real value; at most length - 1 characters plus the terminator.
    virtual void getDisplay(int index, char* buffer, int length) const noexcept;
    /// The display text of real value v; at most length - 1 characters plus the terminator.
    virtual void formatValue(int index, char* buffer, float value, int length) const noexcept;
    /// The text normalised value x would show, without changing the parameter (buffer of 8 characters).
    virtual void formatNormalised(int index, char* buffer, float x) const noexcept;
    /// The stored normalised value with "%f", cut to 8 characters (buffer of 9 characters).
    virtual void getNormalisedText(int index, char* buffer) const noexcept;
    /// The display text without its spaces; at most length characters plus the terminator.
    virtual void getDisplayCompact(int index, char* buffer, int length) const noexcept;

    /// Real value v to normalised, clamped to 0..1.
    virtual float realToNormalised(int index, float v) const noexcept;
    /// Normalised x to real value. Audio thread when called from setNormalised.
    virtual float normalisedToReal(int index, float x) const noexcept;
    /// Real value v to processing value.
    virtual float realToProcessing(int index, float v) const noexcept;
    /// Reads a number (or a note name, for note-value and synced types) from text into value; the value
    /// is then clamped to the range whatever the outcome. False when nothing was recognised.
    virtual bool textToValue(int index, const char* text, float& value) const noexcept;
    /// The number of defined parameters.
    virtual int getParameterCount() const noexcept;
    /// Above 1000: value * 0.001 with "%4.3f" (1500 -> "1.500"), else "%3.0f"; at most length
    /// characters plus the terminator.
    virtual void formatScaledValue(char* buffer, float value, int length) const noexcept;
    /// The note index 0..14 of a note name ("1/8T", "1/4."), spaces ignored, from the first six
    /// characters of text. False, and noteIndex untouched, when no name matches.
    virtual bool parseNoteValue(const char* text, int& noteIndex) const noexcept;

protected:
    /// value truncated toward zero and limited to lowest..highest; not-a-number gives the value in
    /// that range nearest to 0.
    static int truncateToRange(float value, int lowest, int highest) noexcept;

private:
    /// stepUp (+1) and stepDown (-1): one step of the real value, wrapped, clamped or toggled by type.
    void step(int index, float direction) noexcept;

    struct Entry
    {
        std::atomic<float> normalisedValue{0.0f};
        std::atomic<float> realValue{0.0f};
        float minimum = 0.0f;
        float maximum = 1.0f;
        float defaultValue = 0.0f;
        std::string longName;
        std::string shortName;
        std::string unit;
        int curveType = curveLinear;
        std::unique_ptr<kqsp_curve> valueCurve; ///< curve types 4, 5, 9 and 11 only
        std::atomic<int> syncFlag{0};
        std::atomic<bool> randomisable{true};
    };

    /// The entry of a defined index, else null.
    Entry* find(int index) const noexcept;
    bool isSynced(const Entry& entry) const noexcept;
    /// Clamps v to [minimum, maximum]: above the maximum gives it, else below the minimum gives it.
    static float clampToRange(const Entry& entry, float v) noexcept;
    static float lookupCurve(const Entry& entry, float x) noexcept;

    std::vector<std::unique_ptr<Entry>> entries; ///< indexed by parameter index; null where undefined
    int definedCount = 0;
};
