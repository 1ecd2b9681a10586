#include "shell/Ferrovox.h"

#include "dsp/kqsp_denormal_scope.h"
#include "editor/zunEditor.h"
#include "editor/zunZoom.h"
#include "params/kq_copyText.h"
#include "params/zunFactoryPrograms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kEffectName = "Ferrovox";
constexpr const char* kVendorName = "Velkaro, Inc.";
constexpr const char* kProductName = "Ferrovox";

/// The name a record carries until someone names it; getProgramName adds the program number to it.
constexpr const char* kUnnamedProgram = "init";

/// What the effect can do, answered 1 by canDo; everything else is 0 (never -1).
constexpr const char* kCapabilities[] = {
    "plugAsChannelInsert", "receiveVstMidiEvent", "plugAsSend", "1in1out", "1in2out", "2in2out"};

/// The second pin of each side decides stereo; a host that does not answer counts it as connected.
constexpr int32_t kSecondPin = 1;

/// Calls of this many frames or more run with the processor's mode flushing denormals; to shorter calls
/// its two changes would add a noticeable share of their cost.
constexpr int32_t kModeFlushFrames = zunSignalPath::kControlInterval;

constexpr uint32_t kExponentBits = 0x7f800000u;
constexpr uint32_t kSignBit = 0x80000000u;

/// Whether a sample of either input channel, frames long, is a denormal (exponent bits 0, fraction not).
bool holdsDenormal(const float* const* inputs, int32_t frames) noexcept
{
    bool found = false;
    for (int channel = 0; channel < Ferrovox::kNumChannels; ++channel)
        for (int32_t i = 0; i < frames; ++i)
        {
            const uint32_t bits = std::bit_cast<uint32_t>(inputs[channel][i]);
            found |= (bits & kExponentBits) == 0 && (bits & ~kSignBit) != 0;
        }
    return found;
}

/// A short call's input channels, frames < kModeFlushFrames long, with every denormal sample read as a
/// zero of its sign, as denormals-are-zero reads it.
struct FlushedInput
{
    float samples[Ferrovox::kNumChannels][kModeFlushFrames];
    const float* channels[Ferrovox::kNumChannels] = {samples[0], samples[1]};

    FlushedInput(const float* const* inputs, int32_t frames) noexcept
    {
        for (int channel = 0; channel < Ferrovox::kNumChannels; ++channel)
            for (int32_t i = 0; i < frames; ++i)
            {
                const uint32_t bits = std::bit_cast<uint32_t>(inputs[channel][i]);
                const uint32_t keep = (bits & kExponentBits) != 0 ? ~0u : kSignBit;
                samples[channel][i] = std::bit_cast<float>(bits & keep);
            }
    }
};
} // namespace

Ferrovox::Ferrovox(audioMasterCallback audioMaster) : AudioEffectX(audioMaster, kNumPrograms, kNumParameters)
{
    canProcessReplacing();
    fixChannelCounts<Ferrovox, kNumChannels, kNumChannels>();
    setUniqueID(kUniqueId);
    midi.readAssignments();

    static_assert(kNumFactoryPrograms == kNumPrograms);
    for (int p = 0; p < kNumPrograms; ++p)
    {
        kq_copyText(programs[p].name, zunFactoryPrograms[p].name, zunProgramRecord::kNameCapacity - 1);
        for (int i = 0; i < kNumParameters; ++i)
            programs[p].storeValue(i, zunFactoryPrograms[p].values[i]);
    }
    setProgram(0);
    zunEditorHost& editorHost = *this;
    auto ownEditor = std::make_unique<zunEditor>(this, editorHost);
    midi.setHighlight(ownEditor.get());
    setEditor(std::move(ownEditor));
}

Ferrovox::~Ferrovox()
{
    // The editor reaches into the instance while it closes: it goes before the members it uses.
    midi.setHighlight(nullptr);
    setEditor(nullptr);
}

void Ferrovox::editorLearnToggle(int32_t index) noexcept
{
    // The learn toggle may allocate the map's first entry; an editor click has no way to report failure.
    try
    {
        learnToggle(index);
    }
    catch (...)
    {
    }
}

zunBandLevels Ferrovox::editorBandLevels() const noexcept
{
    const zunMeterLevels levels = getMeterLevels();
    return {levels.low, levels.mid, levels.high};
}

int Ferrovox::editorEngineType(int32_t typeIndex) const noexcept
{
    return static_cast<int>(parameters.getReal(typeIndex));
}

intptr_t Ferrovox::vendorSpecific(int32_t index, intptr_t value, void*, float opt) noexcept
{
    if (!zunZoom::isScaleMessage(index, value) || !editor) return 0;
    return static_cast<zunEditor&>(*editor).setHostScaleFactor(opt) ? 1 : 0;
}

void Ferrovox::suspend() noexcept
{
    signalPath.suspend(parameters);
}

void Ferrovox::resume() noexcept
{
    inputChannels = isInputConnected(kSecondPin) ? 2 : 1;
    outputChannels = isOutputConnected(kSecondPin) ? 2 : 1;
    wantEvents();
    AudioEffectX::resume();
}

void Ferrovox::setSampleRate(float rateHz) noexcept
{
    if (!(rateHz > 0.0f) || !std::isfinite(rateHz)) return;
    AudioEffectX::setSampleRate(rateHz);
    signalPath.setSampleRate(rateHz);
}

void Ferrovox::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    // The host entry has already checked both channel pointers of each side and the frame count, once
    // per call; checking again here would only add to the cost of small blocks.
    // Denormals cost many times what normal numbers do. A long call runs with the processor flushing them
    // to zero and gives the host its floating-point mode back on return; a short call reads denormal
    // input as zero instead, the blocks keeping their own states clear of denormals.
    if (sampleFrames >= kModeFlushFrames)
        processFlushingDenormals(inputs, outputs, sampleFrames);
    else if (holdsDenormal(inputs, sampleFrames)) [[unlikely]]
        processFlushedInput(inputs, outputs, sampleFrames);
    else
        signalPath.process(inputs, outputs, sampleFrames, inputChannels, outputChannels);
}

void Ferrovox::processFlushingDenormals(float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    const kqsp_denormal_scope flushDenormals;
    signalPath.process(inputs, outputs, sampleFrames, inputChannels, outputChannels);
}

void Ferrovox::processFlushedInput(float** inputs, float** outputs, int32_t sampleFrames) noexcept
{
    const FlushedInput flushed(inputs, sampleFrames);
    signalPath.process(flushed.channels, outputs, sampleFrames, inputChannels, outputChannels);
}

void Ferrovox::setParameter(int32_t index, float x) noexcept
{
    // Every change passes here, so this is where any float a host, a file or a controller may send is
    // made a normalised value: one that is not finite is ignored, others are limited to 0..1. Everything
    // stored, converted and routed from here on stays within the parameters' ranges.
    if (!std::isfinite(x)) return;
    x = std::clamp(x, 0.0f, 1.0f);
    if (isParameterIndex(index))
    {
        programs[getProgram()].storeValue(index, x);
        parameters.setNormalised(index, x);
        routeParameter(index, x);
    }
    if (editor) editor->setParameter(index, x);
}

void Ferrovox::routeParameter(int index, float x) noexcept
{
    signalPath.applyParameter(index, x, parameters);
}

float Ferrovox::getParameter(int32_t index) noexcept
{
    // No range test here: the host entry has already refused indices outside the declared
    // parameters, and direct callers must keep to 0..25.
    return parameters.getNormalised(index);
}

void Ferrovox::setProgram(int32_t program) noexcept
{
    if (!isProgramIndex(program)) return;
    // The switch has to come before the loop. setParameter stores into whichever program is
    // current, so in the other order the new values would overwrite the program being left.
    AudioEffectX::setProgram(program);
    for (int i = 0; i < kNumParameters; ++i)
        setParameter(i, programs[program].value(i));
}

void Ferrovox::setProgramName(const char* name) noexcept
{
    kq_copyText(programs[getProgram()].name, name, kVstMaxProgNameLen);
}

void Ferrovox::getProgramName(char* name) noexcept
{
    const int32_t program = getProgram();
    const char* stored = programs[program].name;
    if (std::strcmp(stored, kUnnamedProgram) == 0)
        std::snprintf(name, kVstMaxProgNameLen, "%s %d", kUnnamedProgram, program + 1);
    else
        kq_copyText(name, stored, kVstMaxProgNameLen - 1);
}

bool Ferrovox::getProgramNameIndexed(int32_t /*category*/, int32_t index, char* text) noexcept
{
    if (!isProgramIndex(index)) return false;
    kq_copyText(text, programs[index].name, kVstMaxProgNameLen - 1);
    return true;
}

void Ferrovox::getParameterLabel(int32_t index, char* label) noexcept
{
    parameters.getLabel(index, label, kVstMaxParamStrLen);
}

void Ferrovox::getParameterDisplay(int32_t index, char* text) noexcept
{
    parameters.getDisplay(index, text, kVstMaxParamStrLen);
}

void Ferrovox::getParameterName(int32_t index, char* text) noexcept
{
    parameters.getName(index, text, kVstMaxParamStrLen);
}

int32_t Ferrovox::processEvents(VstEvents* events) noexcept
{
    // A missing list still answers 1, as if its events had been taken.
    if (!events) return 1;
    // The host's list runs past the two entries the record declares, so it is read through a pointer.
    VstEvent* const* list = events->events;
    for (int32_t i = 0; i < events->numEvents; ++i)
    {
        const VstEvent* event = list[i];
        // The type is tested before the cast below, because only a MIDI event has the layout that
        // reads midiData.
        if (!event || event->type != kVstMidiType) continue;
        const auto* midiEvent = reinterpret_cast<const VstMidiEvent*>(event);
        // The conversion keeps status bytes positive where char is signed: 0xB0 arrives as 176,
        // not -80.
        midi.handleMidiMessage(uint8_t(midiEvent->midiData[0]), uint8_t(midiEvent->midiData[1]),
                               uint8_t(midiEvent->midiData[2]));
    }
    return 1;
}

// A plain function cannot carry an object, so the assignments keep this instance's pointer beside
// it and pass it back as self.
void Ferrovox::setParameterFromController(void* self, int32_t index, float x) noexcept
{
    static_cast<Ferrovox*>(self)->setParameter(index, x);
}

bool Ferrovox::getEffectName(char* name) noexcept
{
    kq_copyText(name, kEffectName, kVstMaxEffectNameLen);
    return true;
}

bool Ferrovox::getVendorString(char* text) noexcept
{
    kq_copyText(text, kVendorName, kVstMaxVendorStrLen);
    return true;
}

bool Ferrovox::getProductString(char* text) noexcept
{
    kq_copyText(text, kProductName, kVstMaxProductStrLen);
    return true;
}

bool Ferrovox::string2parameter(int32_t index, char* text) noexcept
{
    if (text == nullptr) return true;
    float x = 0.0f;
    if (!parameters.textToNormalised(index, text, x)) return false;
    setParameter(index, x);
    return true;
}

int32_t Ferrovox::canDo(const char* text) noexcept
{
    // Only a whole match counts: "2in2out" answers 1, "2in2" answers 0. text must not be null; the
    // dispatcher checks that for host requests.
    for (const char* capability : kCapabilities)
        if (std::strcmp(text, capability) == 0) return 1;
    return 0;
}
