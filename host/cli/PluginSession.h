#pragma once
// One loaded Ferrovox instance as the tool sees it: the plug-in opened through our host library and
// driven only through the VST 2.4 binary interface, with the few calls the commands need, each named
// as the host request it makes. Main thread; the tool processes on the same thread.

#include "host/fxFiles.h"

#include <memory>
#include <string>

class PluginSession final
{
public:
    PluginSession();
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    /// Loads the library at `path` and opens one instance; refuses a library that is not Ferrovox
    /// (wrong magic or ID, other counts). On failure returns false and sets `error`.
    bool open(const std::string& path, std::string& error);

    /// ID, version and counts, as program and bank files must match them.
    FxPluginIdentity identity() const;
    std::string effectName();
    std::string vendorString();
    std::string productString();
    int vendorVersion();
    int vstVersion();
    bool canReplace() const;
    bool hasProgramChunks() const;
    int numInputs() const;
    int numOutputs() const;

    /// Parameter texts and values, index 0..numParams-1.
    std::string parameterName(int index);
    std::string parameterLabel(int index);
    std::string parameterDisplay(int index);
    float getParameter(int index);
    void setParameter(int index, float normalisedValue);
    /// Sets the parameter from a text as the display shows it (effString2Parameter); false when the
    /// plug-in cannot read the text, and the value stays.
    bool setParameterText(int index, const std::string& text);

    /// Programs, index 0..numPrograms-1.
    int getProgram();
    void setProgram(int program);
    std::string programName();
    void setProgramName(const std::string& name);
    std::string programNameIndexed(int program);

    /// Tells the plug-in the rate and block size and switches it on, with input and output pin 1
    /// reported as connected or not (a mono file leaves input 1 unconnected).
    void start(float sampleRateHz, int maxBlockFrames, bool stereoIn, bool stereoOut);
    /// Switches the plug-in off.
    void stop();
    /// processReplacing with two input and two output channel pointers of `frames` samples each.
    void process(float* const inputs[2], float* const outputs[2], int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
