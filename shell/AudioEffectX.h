#pragma once
// The VST 2.x part of the effect base: MIDI events, indexed program names, identity texts, canDo and
// the pin, MIDI and edit-gesture requests to the host. Same thread rules as AudioEffect; processEvents
// normally comes on the audio thread.

#include "shell/AudioEffect.h"

class AudioEffectX : public AudioEffect
{
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams) noexcept
        : AudioEffect(audioMaster, numPrograms, numParams)
    {
    }

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                        float opt) noexcept override;

    /// Asks the host for MIDI again when the effect receives MIDI events (canDo "receiveVstMidiEvent").
    void resume() noexcept override;

    /// The host's events of the current block; the answer is 1 when they were taken. Audio thread.
    virtual int32_t processEvents(VstEvents* events) noexcept
    {
        (void)events;
        return 0;
    }
    /// Sets parameter index from a text the user typed; false leaves the value unchanged. A null text
    /// asks whether the effect reads texts at all. Main thread.
    virtual bool string2parameter(int32_t index, char* text) noexcept
    {
        (void)index;
        (void)text;
        return false;
    }
    /// Name of program index into a host buffer of kVstMaxProgNameLen bytes; false leaves it untouched.
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) noexcept
    {
        (void)category;
        (void)index;
        (void)text;
        return false;
    }
    /// Identity texts: at most kVstMaxEffectNameLen, kVstMaxVendorStrLen and kVstMaxProductStrLen
    /// characters plus the terminator.
    virtual bool getEffectName(char* name) noexcept
    {
        (void)name;
        return false;
    }
    virtual bool getVendorString(char* text) noexcept
    {
        (void)text;
        return false;
    }
    virtual bool getProductString(char* text) noexcept
    {
        (void)text;
        return false;
    }
    virtual int32_t getVendorVersion() noexcept { return 0; }
    /// 1 for a capability the effect has, 0 when it does not know, -1 when it cannot.
    virtual int32_t canDo(const char* text) noexcept
    {
        (void)text;
        return 0;
    }
    /// 0: category unknown.
    virtual int32_t getPlugCategory() noexcept { return 0; }
    virtual int32_t getVstVersion() noexcept { return kVstVersion; }
    /// Samples of output after the input stops; 0: the default tail.
    virtual int32_t getGetTailSize() noexcept { return 0; }

    /// A request of the host's own (effVendorSpecific); 0 when the effect does not know it.
    virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) noexcept
    {
        (void)index;
        (void)value;
        (void)ptr;
        (void)opt;
        return 0;
    }

    /// True unless the host answers that input or output pin index is not connected.
    bool isInputConnected(int32_t input) noexcept;
    bool isOutputConnected(int32_t output) noexcept;
    /// Tells the host that the effect wants MIDI events.
    void wantEvents(int32_t filter = 1) noexcept;
    /// The user starts / ends dragging parameter index; true when the host took note.
    bool beginEdit(int32_t index) noexcept;
    bool endEdit(int32_t index) noexcept;
    /// Asks the host to make the editor's window width x height pixels; true when it did.
    bool sizeWindow(int32_t width, int32_t height) noexcept;
};
