#pragma once
// Base of a VST 2.4 effect: fills the AEffect record the host drives and turns the host's requests into
// virtual calls. This is the host boundary: opcodes are converted and pointers and ranges checked here,
// once, so the effect's own operations trust their arguments. Requests come on the host's main thread,
// except processReplacing (audio thread) and setParameter/getParameter (any thread).

#include "shell/AEffEditor.h"
#include "shell/vstInterface.h"

#include <atomic>
#include <cstdint>
#include <memory>

class AudioEffect
{
public:
    /// A record for numPrograms programs and numParams parameters, 1 input, 1 output, no flags yet;
    /// sample rate 44100 Hz, block size 1024, program 0.
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams) noexcept;
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;
    /// Deletes the editor, if there is one.
    virtual ~AudioEffect();

    /// One host request, converted and checked; every opcode not handled answers 0.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept;

    virtual void open() noexcept {}
    virtual void close() noexcept {}
    /// The host switches processing off.
    virtual void suspend() noexcept {}
    /// The host switches processing on.
    virtual void resume() noexcept {}
    virtual void setSampleRate(float rateHz) noexcept { sampleRate = rateHz; }
    /// Ignored: the effect processes blocks of any length.
    virtual void setBlockSize(int32_t frames) noexcept { (void)frames; }

    /// Audio thread: sampleFrames > 0 frames from the input to the output channel arrays.
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) noexcept = 0;
    /// Not offered (no effFlagsCanDoubleReplacing): does nothing.
    virtual void processDoubleReplacing(double** inputs, double** outputs, int32_t sampleFrames) noexcept;

    /// Normalised 0..1 value; the index may lie outside the parameter range. Any thread.
    virtual void setParameter(int32_t index, float value) noexcept
    {
        (void)index;
        (void)value;
    }
    /// Normalised 0..1 value of index 0..numParams-1. Any thread.
    virtual float getParameter(int32_t index) noexcept
    {
        (void)index;
        return 0.0f;
    }
    /// setParameter, then tells the host (audioMasterAutomate) that the user changed the value.
    virtual void setParameterAutomated(int32_t index, float value) noexcept;

    /// Program 0..numPrograms-1 becomes current.
    virtual void setProgram(int32_t program) noexcept
    {
        currentProgram.store(program, std::memory_order_relaxed);
    }
    virtual int32_t getProgram() noexcept { return currentProgram.load(std::memory_order_relaxed); }
    /// The current program's name from a host text of at most kVstMaxProgNameLen characters.
    virtual void setProgramName(const char* name) noexcept { (void)name; }
    /// The current program's name into a host buffer of kVstMaxProgNameLen bytes.
    virtual void getProgramName(char* name) noexcept { name[0] = 0; }

    /// Texts of index 0..numParams-1 into host buffers of kVstMaxParamStrLen + 1 bytes.
    virtual void getParameterLabel(int32_t index, char* label) noexcept
    {
        (void)index;
        label[0] = 0;
    }
    virtual void getParameterDisplay(int32_t index, char* text) noexcept
    {
        (void)index;
        text[0] = 0;
    }
    virtual void getParameterName(int32_t index, char* text) noexcept
    {
        (void)index;
        text[0] = 0;
    }

    AEffect* getAeffect() noexcept { return &cEffect; }
    AEffEditor* getEditor() const noexcept { return editor.get(); }
    /// Takes ownership of the editor; sets effFlagsHasEditor exactly when there is one.
    void setEditor(std::unique_ptr<AEffEditor> newEditor) noexcept;

    /// Also puts back the general host entry, which checks as many channel pointers as declared.
    void setNumInputs(int32_t inputs) noexcept;
    void setNumOutputs(int32_t outputs) noexcept;
    void setUniqueID(int32_t id) noexcept { cEffect.uniqueID = id; }
    void canProcessReplacing(bool state = true) noexcept;

    float getSampleRate() const noexcept { return sampleRate; }

protected:
    /// For an effect whose channel counts stay as constructed: declares them and installs a host entry
    /// made for them. It checks exactly that many pointers without a loop over the declared counts and
    /// calls Effect::processReplacing directly, not through the virtual table: at 1-frame blocks the
    /// general entry costs as much as a good part of the frame. Main thread, before the host processes.
    template <class Effect, int32_t inputs, int32_t outputs> void fixChannelCounts() noexcept
    {
        static_assert(inputs > 0 && outputs > 0);
        setNumInputs(inputs);
        setNumOutputs(outputs);
        cEffect.processReplacing = fixedCountsEntry<Effect, inputs, outputs>;
    }

    /// Asks the host; 0 when there is no host callback.
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) noexcept;
    bool isParameterInRange(int32_t index) const noexcept { return index >= 0 && index < cEffect.numParams; }

    /// The host entry of fixChannelCounts: a block with missing channel pointers or no frames is skipped,
    /// as in the general entry.
    template <class Effect, int32_t inputs, int32_t outputs>
    static void fixedCountsEntry(AEffect* e, float** in, float** out, int32_t sampleFrames)
    {
        if (!e || !e->object || sampleFrames <= 0 || !present<inputs>(in) || !present<outputs>(out)) return;
        auto* effect = static_cast<Effect*>(static_cast<AudioEffect*>(e->object));
        effect->Effect::processReplacing(in, out, sampleFrames);
    }

    template <int32_t count> static bool present(float* const* channels) noexcept
    {
        if (!channels) return false;
        for (int32_t c = 0; c < count; ++c) // count is a constant: no loop is left
            if (!channels[c]) return false;
        return true;
    }

    static constexpr float kDefaultSampleRateHz = 44100.0f;

    audioMasterCallback audioMaster;
    std::unique_ptr<AEffEditor> editor;
    float sampleRate = kDefaultSampleRateHz;
    int32_t numPrograms;
    int32_t numParams;
    /// Read by setParameter on any thread while the main thread may switch programs.
    std::atomic<int32_t> currentProgram{0};
    AEffect cEffect{};
};
