#pragma once
// The VST 2.4 binary interface as a host sees it on x86_64: the AEffect record the host drives, the
// opcode numbers of host requests to the effect and of effect requests to the host, the MIDI event list
// and the editor rectangle. Pointer-sized fields are intptr_t (never long, which is 32 bits on Win64).
// Layouts are fixed by the binary interface; the static_asserts below pin every offset a host reads.

#include <cstddef>
#include <cstdint>

struct AEffect;

/// The host's callback: (effect, request, index, value, pointer, float option) -> answer.
using audioMasterCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                         void* ptr, float opt);
using AEffectDispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                           void* ptr, float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs,
                                          int32_t sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using AEffectGetParameterProc = float (*)(AEffect* effect, int32_t index);

/// Four characters as one 32-bit code, the first in the most significant byte ('VstP', 'KQfv').
constexpr int32_t fourCharCode(char a, char b, char c, char d) noexcept
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

constexpr int32_t kEffectMagic = fourCharCode('V', 's', 't', 'P');
constexpr int32_t kVstVersion = 2400;

/// Buffer lengths of host texts, in characters without the terminator (program names: with it).
constexpr int kVstMaxProgNameLen = 24;
constexpr int kVstMaxParamStrLen = 8;
constexpr int kVstMaxEffectNameLen = 32;
constexpr int kVstMaxVendorStrLen = 64;
constexpr int kVstMaxProductStrLen = 64;

struct AEffect
{
    int32_t magic;                        ///< kEffectMagic
    AEffectDispatcherProc dispatcher;     ///< every opcode request of the host
    AEffectProcessProc process;           ///< deprecated accumulating process
    AEffectSetParameterProc setParameter; ///< normalised 0..1
    AEffectGetParameterProc getParameter; ///< normalised 0..1
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags; ///< VstAEffectFlags
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay; ///< samples
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object; ///< the effect object behind this record
    void* user;   ///< free for the host
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];
};

static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(sizeof(AEffect) == 192);

enum VstAEffectFlags : int32_t
{
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12
};

/// Host requests to the effect (the dispatcher's opcode).
enum AEffectOpcodes : int32_t
{
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetPlugCategory = 35,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetVstVersion = 58
};

/// Effect requests to the host (the callback's opcode).
enum AudioMasterOpcodes : int32_t
{
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterPinConnected = 4,
    audioMasterWantMidi = 6,
    audioMasterSizeWindow = 15,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44
};

enum VstEventTypes : int32_t
{
    kVstMidiType = 1
};

/// Header common to all events; byteSize counts the bytes after the first two fields.
struct VstEvent
{
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames; ///< samples from the start of the current block
    int32_t flags;
    char data[16];
};

struct VstMidiEvent
{
    int32_t type;     ///< kVstMidiType
    int32_t byteSize; ///< sizeof(VstMidiEvent)
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    char midiData[4]; ///< status, data 1, data 2, 0
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);

/// A list of numEvents event pointers; the host allocates the array as long as it needs.
struct VstEvents
{
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
};

static_assert(offsetof(VstEvents, events) == 16);

/// An editor rectangle in pixels.
struct ERect
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
