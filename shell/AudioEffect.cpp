/*
 * Joins the C record a host holds to the C++ effect object behind it. The constructor fills the
 * record with free functions; these find the object again through the record's object field, drop
 * calls they cannot use and forward the rest to virtual methods. Numbered requests go through
 * dispatcher, which checks programs, text pointers and parameter indices before it calls the
 * matching method. The record is shared state: the setters change its flags and channel counts,
 * and the general audio entry reads those counts again at every block.
 */
#include "shell/AudioEffect.h"

namespace
{
// The field holds an AudioEffect pointer stored as void*, so it must be cast back to exactly that
// type; a derived type is reached only from there.
AudioEffect* effectOf(AEffect* e) noexcept
{
    return e ? static_cast<AudioEffect*>(e->object) : nullptr;
}

intptr_t dispatchEntry(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    AudioEffect* effect = effectOf(e);
    return effect ? effect->dispatcher(opcode, index, value, ptr, opt) : 0;
}

// A null array fails even when count is 0, while a present array with count 0 passes.
bool channelsPresent(float** channels, int32_t count) noexcept
{
    if (!channels) return false;
    for (int32_t c = 0; c < count; ++c)
        if (!channels[c]) return false;
    return true;
}

// A block with missing channel pointers or no frames is skipped: the host gets its buffers back as
// they were rather than a crash.
void processReplacingEntry(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(e);
    // The effect test comes first because the channel counts are read through e, which may be
    // null.
    if (!effect || sampleFrames <= 0 || !channelsPresent(inputs, e->numInputs) ||
        !channelsPresent(outputs, e->numOutputs))
        return;
    effect->processReplacing(inputs, outputs, sampleFrames);
}

void processDoubleReplacingEntry(AEffect* e, double** inputs, double** outputs, int32_t sampleFrames)
{
    AudioEffect* effect = effectOf(e);
    if (effect && inputs && outputs && sampleFrames > 0)
        effect->processDoubleReplacing(inputs, outputs, sampleFrames);
}

// The deprecated accumulating process of VST 1: not offered, so it adds nothing.
void processEntry(AEffect*, float**, float**, int32_t) {}

void setParameterEntry(AEffect* e, int32_t index, float value)
{
    // The index is passed on unchecked, unlike in getParameterEntry, so an override has to test it
    // before using it to address anything.
    if (AudioEffect* effect = effectOf(e)) effect->setParameter(index, value);
}

float getParameterEntry(AEffect* e, int32_t index)
{
    AudioEffect* effect = effectOf(e);
    // Valid indices end one below numParams: with 26 parameters, 25 is forwarded and 26 answers 0.
    if (!effect || index < 0 || index >= e->numParams) return 0.0f;
    return effect->getParameter(index);
}

bool fitsProgramRange(intptr_t value, int32_t numPrograms) noexcept
{
    // Compared at full pointer width, before the caller narrows to 32 bits. With a 64-bit
    // intptr_t, 4294967296 is refused here, where narrowing first would turn it into program 0.
    return value >= 0 && value < numPrograms;
}
} // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams) noexcept
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 1;
    cEffect.ioRatio = 1.0f;
    // Inside this constructor, this is an AudioEffect pointer, the type effectOf casts back to.
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
    cEffect.processDoubleReplacing = processDoubleReplacingEntry;
}

AudioEffect::~AudioEffect() = default;

void AudioEffect::setNumInputs(int32_t inputs) noexcept
{
    cEffect.numInputs = inputs;
    // An entry made for fixed counts would go on checking the old number of pointers.
    // fixChannelCounts therefore calls both setters first and installs its own entry last.
    cEffect.processReplacing = processReplacingEntry;
}

void AudioEffect::setNumOutputs(int32_t outputs) noexcept
{
    cEffect.numOutputs = outputs;
    cEffect.processReplacing = processReplacingEntry;
}

void AudioEffect::processDoubleReplacing(double**, double**, int32_t) noexcept {}

void AudioEffect::setParameterAutomated(int32_t index, float value) noexcept
{
    // The value is set before the host is told, so a host that reads the parameter back during the
    // callback gets the new one.
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setEditor(std::unique_ptr<AEffEditor> newEditor) noexcept
{
    // The previous editor is destroyed by this assignment, and passing null only removes it. The
    // flag is then set from what is now held.
    editor = std::move(newEditor);
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

void AudioEffect::canProcessReplacing(bool state) noexcept
{
    if (state)
        cEffect.flags |= effFlagsCanReplacing;
    else
        cEffect.flags &= ~effFlagsCanReplacing;
}

intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept
{
    // The record's address goes along so that the host can tell which instance is asking.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept
{
    char* text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effOpen:
        open();
        return 0;
    case effClose:
        // close() runs while the derived object is still whole. After the delete no member may be
        // touched, so the answer is a constant; the record is part of the object and dies with it.
        close();
        delete this;
        return 1;
    case effSetProgram:
        if (fitsProgramRange(value, numPrograms)) setProgram(static_cast<int32_t>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text) setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text) getProgramName(text);
        return 0;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        if (!text) return 0;
        // An index out of range gives an empty text, so the host does not read whatever its buffer
        // held before.
        if (!isParameterInRange(index))
            text[0] = 0;
        else if (opcode == effGetParamLabel)
            getParameterLabel(index, text);
        else if (opcode == effGetParamDisplay)
            getParameterDisplay(index, text);
        else
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        // The rate travels in opt, whereas the block size below travels in value.
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case effMainsChanged:
        if (value == 0)
            suspend();
        else
            resume();
        return 0;
    case effEditGetRect:
        // The bool result becomes 1 or 0 for the host; without an editor or a place for the
        // rectangle the answer is 0.
        return editor && ptr ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
        return editor ? editor->open(ptr) : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
        return 0;
    default:
        return 0;
    }
}
