#pragma once
// The plug-in object: one effect instance as the host drives it. It owns the parameter manager and the
// 64 program records, answers the host's identity, parameter and program requests, and sends every
// parameter change through its one setParameter. Usable without the binary interface too: construct it
// with a host callback that answers the version request and call the members directly.
// Threads as in AudioEffect: processReplacing on the audio thread, setParameter on any thread.

#include "editor/zunEditorHost.h"
#include "params/zunMidiAssignments.h"
#include "params/zunParameterManager.h"
#include "shell/AudioEffectX.h"
#include "shell/zunProgramRecord.h"
#include "shell/zunSignalPath.h"

#include <array>

class Ferrovox final : public AudioEffectX, private zunEditorHost
{
public:
    static constexpr int kNumPrograms = 64;
    static constexpr int32_t kUniqueId = fourCharCode('K', 'Q', 'f', 'v');
    static constexpr int32_t kVendorVersion = 1000;
    static constexpr int32_t kNumChannels = 2;

    /// Builds the instance, installs the factory programs and applies program 0 through setParameter.
    /// Main thread (it allocates).
    explicit Ferrovox(audioMasterCallback audioMaster);
    ~Ferrovox() override;

    /// Clears the filter and compressor state and jumps the smoothed controls to the present settings.
    void suspend() noexcept override;
    /// Reads the channel counts from the host's pin state and asks for MIDI events.
    void resume() noexcept override;
    /// A finite, positive rate in Hz reaches every block and the process-wide rate record; others are
    /// ignored.
    void setSampleRate(float rateHz) noexcept override;
    /// The audio frame: stereo or mono by the channel counts of the last resume, with denormals flushed
    /// to zero for the call and the host's floating-point mode restored on return (a call under 32 frames
    /// reads denormal input as zero instead). The buffers of both declared channels must exist and
    /// sampleFrames may be anything (the host entry checks). Audio thread.
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) noexcept override;

    /// A value that is not finite is ignored; any other is limited to 0..1 first. Index 0..25: stores x
    /// in the current program, sets the manager and routes it to the signal path; any index also reaches
    /// the editor, once there is one. Any thread.
    void setParameter(int32_t index, float x) noexcept override;
    /// The manager's normalised value of index 0..25.
    float getParameter(int32_t index) noexcept override;

    /// Program 0..63 becomes current and its 26 values are applied in index order; others are ignored.
    void setProgram(int32_t program) noexcept override;
    /// The current program's name from at most kVstMaxProgNameLen characters of name.
    void setProgramName(const char* name) noexcept override;
    /// The current program's name, at most kVstMaxProgNameLen - 1 characters; a program named exactly
    /// "init" reads "init <number from 1>".
    void getProgramName(char* name) noexcept override;
    /// The stored name of program 0..63 (no number added); false and text untouched for other indices.
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) noexcept override;

    /// Texts of index 0..25 at the host's length of kVstMaxParamStrLen characters.
    void getParameterLabel(int32_t index, char* label) noexcept override;
    void getParameterDisplay(int32_t index, char* text) noexcept override;
    void getParameterName(int32_t index, char* text) noexcept override;

    /// Control changes of any channel drive their assigned parameters through setParameter (the host is
    /// not told); every other event is ignored. Answers 1. Audio thread.
    int32_t processEvents(VstEvents* events) noexcept override;
    /// MIDI learn for the control whose tag is index: the editor's Shift+Ctrl click. Editor thread.
    void learnToggle(int32_t index) { midi.learnToggle(index); }
    zunMidiAssignments& getMidiAssignments() noexcept { return midi; }

    /// Reads a typed value by the rules of zunParameterManager::textToNormalised and sets the parameter
    /// through setParameter; false, and the value unchanged, for a text it cannot read. Main thread.
    bool string2parameter(int32_t index, char* text) noexcept override;

    bool getEffectName(char* name) noexcept override;
    bool getVendorString(char* text) noexcept override;
    bool getProductString(char* text) noexcept override;
    int32_t getVendorVersion() noexcept override { return kVendorVersion; }
    /// 1 for the six capabilities of the effect, compared whole and case-sensitively; 0 for any other.
    int32_t canDo(const char* text) noexcept override;
    /// The host's scale factor for the editor (index 'PreS' or value 'AeCs', the factor in opt) sets the
    /// editor's zoom and answers 1; other requests answer 0. The host's GUI thread.
    intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) noexcept override;

    const zunParameterManager& getParameterManager() const noexcept { return parameters; }
    const zunSignalPath& getSignalPath() const noexcept { return signalPath; }
    /// The band levels for the editor's meters (linear, not yet limited to 1).
    zunMeterLevels getMeterLevels() const noexcept { return signalPath.getMeterLevels(parameters); }
    const zunProgramRecord& getProgramRecord(int program) const noexcept { return programs[program]; }
    /// 1 or 2, as the last resume found them (2 before the first).
    int32_t getInputChannels() const noexcept { return inputChannels; }
    int32_t getOutputChannels() const noexcept { return outputChannels; }

private:
    // zunEditorHost: what the editor asks of the instance on the GUI thread.
    void editorBeginEdit(int32_t index) noexcept override { beginEdit(index); }
    void editorEndEdit(int32_t index) noexcept override { endEdit(index); }
    void editorLearnToggle(int32_t index) noexcept override;
    zunBandLevels editorBandLevels() const noexcept override;
    int editorEngineType(int32_t typeIndex) const noexcept override;
    bool editorSizeWindow(int32_t widthPixels, int32_t heightPixels) noexcept override
    {
        return sizeWindow(widthPixels, heightPixels);
    }

    /// processReplacing's rarer forms, out of line so that the common short call needs no stack frame: a
    /// long call under the denormal scope, and a short call whose input holds a denormal.
    [[gnu::noinline]] void processFlushingDenormals(float** inputs, float** outputs,
                                                    int32_t sampleFrames) noexcept;
    [[gnu::noinline, gnu::cold]] void processFlushedInput(float** inputs, float** outputs,
                                                          int32_t sampleFrames) noexcept;
    /// Hands parameter index 0..25, already set in the manager as x, on to the signal path.
    void routeParameter(int index, float x) noexcept;
    static bool isProgramIndex(int32_t program) noexcept { return program >= 0 && program < kNumPrograms; }
    /// How a MIDI controller sets a parameter: like the host, through setParameter.
    static void setParameterFromController(void* self, int32_t index, float x) noexcept;

    zunParameterManager parameters;
    // Read at every block: beside the signal path's first line rather than past the 8 KB of programs.
    int32_t inputChannels = kNumChannels;
    int32_t outputChannels = kNumChannels;
    zunSignalPath signalPath;
    std::array<zunProgramRecord, kNumPrograms> programs;
    zunMidiAssignments midi{setParameterFromController, this};
};
