/*
 * Turns the host's opcodes into calls of virtual methods, checking text pointers and parameter
 * indexes on the way, and leaves opcodes it does not handle to AudioEffect::dispatcher. In the
 * other direction, small wrappers pack the effect's requests into the index and value of callHost
 * and read its numeric answer.
 */
#include "shell/AudioEffectX.h"

namespace
{
constexpr int32_t kPinQueryInput = 0;
constexpr int32_t kPinQueryOutput = 1;
} // namespace

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) noexcept
{
    char* text = static_cast<char*>(ptr);
    switch (opcode)
    {
    case effProcessEvents:
        return ptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effString2Parameter:
        // A null text is passed on, because string2parameter takes it as the question whether
        // texts are read at all.
        return isParameterInRange(index) && string2parameter(index, text) ? 1 : 0;
    case effGetProgramNameIndexed:
        // The category travels in value and the program number in index, which is not
        // range-checked here: the override has to do that.
        return text && getProgramNameIndexed(static_cast<int32_t>(value), index, text) ? 1 : 0;
    case effGetEffectName:
        return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
        return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
        return text && getProductString(text) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return text ? canDo(text) : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();
    case effCanBeAutomated:
        // Every parameter can be automated; hosts offer no automation for one answered 0.
        return isParameterInRange(index) ? 1 : 0;
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

void AudioEffectX::resume() noexcept
{
    // canDo is virtual, so the derived effect's answer decides; 0 and -1 both leave the host
    // unasked.
    if (canDo("receiveVstMidiEvent") == 1) wantEvents();
}

bool AudioEffectX::isInputConnected(int32_t input) noexcept
{
    // An answer of 0 means connected, so a missing host callback, for which callHost gives 0,
    // counts as connected too.
    return callHost(audioMasterPinConnected, input, kPinQueryInput) == 0;
}

bool AudioEffectX::isOutputConnected(int32_t output) noexcept
{
    return callHost(audioMasterPinConnected, output, kPinQueryOutput) == 0;
}

void AudioEffectX::wantEvents(int32_t filter) noexcept
{
    callHost(audioMasterWantMidi, 0, filter);
}

bool AudioEffectX::beginEdit(int32_t index) noexcept
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int32_t index) noexcept
{
    return callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) noexcept
{
    return callHost(audioMasterSizeWindow, width, height) != 0;
}
