#pragma once
// A small VST 2.4 host: loads a plug-in library with dlopen, creates one effect through its entry point
// and drives it only through the AEffect record and its dispatcher, as a real host does. Its host
// callback answers audioMasterVersion with 2400 and audioMasterPinConnected from a configurable
// connection state, answers 0 to everything else, and records every request the effect makes.
// Used by the tests of the exported interface, the command-line tool and the benchmarks.
//
// Threads: the effect may call back from any thread; the request record is guarded. The wrappers follow
// VST's own rules (processReplacing on one thread, the rest not concurrently with it).

#include "shell/vstInterface.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// One request the effect made of the host, with its arguments (the pointer is not kept).
struct HostRequest
{
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

/// One short MIDI message for processEvents: status byte, two data bytes, sample offset in the block.
struct MidiMessage
{
    int32_t deltaFrames = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

class HostedPlugin final
{
public:
    /// The host's version answer to audioMasterVersion.
    static constexpr intptr_t kHostVstVersion = 2400;
    /// Size of the text buffers the wrappers pass; far above every VST text length, so an effect that
    /// writes too much shows up in tests of the raw dispatch rather than corrupting the host.
    static constexpr int kTextBufferSize = 256;

    /// Loads the library at libraryPath, calls its "VSTPluginMain" (else "main") and checks the magic.
    /// On failure isLoaded() is false and loadError() says why; the effect is not opened yet.
    /// hostVersion is the answer to audioMasterVersion (0 plays a host too old for the effect).
    explicit HostedPlugin(const std::string& libraryPath, intptr_t hostVersion = kHostVstVersion);
    /// Closes the effect (effClose, which deletes it) and unloads the library.
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    bool isLoaded() const noexcept { return effect != nullptr; }
    const std::string& loadError() const noexcept { return error; }
    /// The effect's record; null when loading failed.
    AEffect* aeffect() const noexcept { return effect; }

    // Identity from the record.
    int32_t numPrograms() const noexcept { return effect->numPrograms; }
    int32_t numParams() const noexcept { return effect->numParams; }
    int32_t numInputs() const noexcept { return effect->numInputs; }
    int32_t numOutputs() const noexcept { return effect->numOutputs; }
    int32_t flags() const noexcept { return effect->flags; }
    int32_t uniqueID() const noexcept { return effect->uniqueID; }
    int32_t version() const noexcept { return effect->version; }
    int32_t initialDelay() const noexcept { return effect->initialDelay; }

    /// Any request, unchecked: for fuzzing and for tests of bad input.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) noexcept;

    // Wrappers, one per opcode the effect answers.
    void open() noexcept { dispatch(effOpen); }
    void setSampleRate(float rateHz) noexcept { dispatch(effSetSampleRate, 0, 0, nullptr, rateHz); }
    void setBlockSize(int32_t frames) noexcept { dispatch(effSetBlockSize, 0, frames); }
    /// effMainsChanged 1 (the effect resumes) or 0 (it suspends).
    void resume() noexcept { dispatch(effMainsChanged, 0, 1); }
    void suspend() noexcept { dispatch(effMainsChanged, 0, 0); }
    void setProgram(int32_t program) noexcept { dispatch(effSetProgram, 0, program); }
    int32_t getProgram() noexcept { return static_cast<int32_t>(dispatch(effGetProgram)); }
    void setProgramName(const std::string& name);
    std::string getProgramName();
    /// The stored name of program index, or nothing when the effect answers false.
    std::optional<std::string> getProgramNameIndexed(int32_t index, int32_t category = 0);
    std::string getParameterName(int32_t index);
    std::string getParameterLabel(int32_t index);
    std::string getParameterDisplay(int32_t index);
    /// effString2Parameter: the effect reads the typed text and sets the parameter; true when it did.
    bool string2parameter(int32_t index, const std::string& text);
    std::string getEffectName();
    std::string getVendorString();
    std::string getProductString();
    int32_t getVendorVersion() noexcept { return static_cast<int32_t>(dispatch(effGetVendorVersion)); }
    int32_t getPlugCategory() noexcept { return static_cast<int32_t>(dispatch(effGetPlugCategory)); }
    int32_t getVstVersion() noexcept { return static_cast<int32_t>(dispatch(effGetVstVersion)); }
    int32_t getTailSize() noexcept { return static_cast<int32_t>(dispatch(effGetTailSize)); }
    int32_t canDo(const std::string& capability);
    /// The editor rectangle, or nothing when the effect has no editor.
    std::optional<ERect> getEditorRect() noexcept;
    bool openEditor(void* parentWindow) noexcept { return dispatch(effEditOpen, 0, 0, parentWindow) != 0; }
    void closeEditor() noexcept { dispatch(effEditClose); }
    void editorIdle() noexcept { dispatch(effEditIdle); }

    /// Direct entries of the record: normalised 0..1 values.
    void setParameter(int32_t index, float value) noexcept { effect->setParameter(effect, index, value); }
    float getParameter(int32_t index) noexcept { return effect->getParameter(effect, index); }
    /// One block: arrays of numInputs() and numOutputs() channel pointers, each sampleFrames long.
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) noexcept
    {
        effect->processReplacing(effect, inputs, outputs, sampleFrames);
    }
    /// The messages as a VstEvents list of VstMidiEvent (effProcessEvents); returns the effect's answer.
    intptr_t processEvents(const std::vector<MidiMessage>& messages);

    /// Connection state answered to audioMasterPinConnected (all pins connected at the start).
    void setInputConnected(int32_t pin, bool connected);
    void setOutputConnected(int32_t pin, bool connected);

    /// Every request the effect made since loading or the last clear, in order.
    std::vector<HostRequest> requests() const;
    /// How many requests with this opcode were recorded.
    int countRequests(int32_t opcode) const;
    void clearRequests();
    /// Off: requests are answered as before but not recorded, so an effect that asks for the time on
    /// every block (as many do) does not grow the record during a long run, e.g. a benchmark.
    void setRequestRecording(bool on) noexcept { recording.store(on, std::memory_order_relaxed); }

private:
    static intptr_t hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, float opt);
    std::string textRequest(int32_t opcode, int32_t index);
    void unload() noexcept;

    intptr_t versionAnswer;
    void* library = nullptr;
    AEffect* effect = nullptr;
    std::string error;

    mutable std::mutex requestMutex;
    std::atomic<bool> recording{true};
    std::vector<HostRequest> recorded;
    std::vector<int32_t> disconnectedInputs;
    std::vector<int32_t> disconnectedOutputs;

    std::vector<VstMidiEvent> midiEvents;
    std::vector<intptr_t> eventListStorage;
};
