/*
 * Owns one hosted plug-in and passes the tool's requests on to it. open() must succeed before any
 * other method is called, because they all go through `impl`, which is null before that and after
 * a failed open. After opening, parameters and programs can be set, then start(), process() for
 * each block and stop() follow. HostedPlugin stays inside Impl, so users of the header do not
 * depend on it.
 */
#include "host/cli/PluginSession.h"

#include "host/HostedPlugin.h"

namespace
{
// The ID that open() demands. The refusal message spells it out again, so the two must change
// together.
constexpr int32_t kFerrovoxId = fxFourCharCode("KQfv");
constexpr int32_t kStereoPin = 1; // the second input and output; a mono host leaves it unconnected
} // namespace

struct PluginSession::Impl
{
    explicit Impl(const std::string& path) : host(path) {}
    HostedPlugin host;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Impl to delete
// it, and the header only declares that type.
PluginSession::PluginSession() = default;
PluginSession::~PluginSession() = default;

bool PluginSession::open(const std::string& path, std::string& error)
{
    // Opening again replaces an earlier instance, and a failure leaves the session without one.
    impl = std::make_unique<Impl>(path);
    HostedPlugin& host = impl->host;
    if (!host.isLoaded())
    {
        // The message is built before the reset, since `host` refers into `impl` and dangles
        // afterwards.
        error = "plug-in '" + path + "' refused: " + host.loadError();
        impl.reset();
        return false;
    }
    // The checks run from the most basic to the most specific and only the first mismatch is
    // reported. They come before host.open(), so a foreign library is loaded but its instance is
    // not opened.
    std::string problem;
    if (host.uniqueID() != kFerrovoxId)
        problem = "its unique ID is '" + fxCodeText(host.uniqueID()) + "', not 'KQfv'";
    else if (host.numParams() <= 0 || host.numPrograms() <= 0)
        problem = "it reports " + std::to_string(host.numParams()) + " parameters and " +
                  std::to_string(host.numPrograms()) + " programs";
    else if (host.numInputs() != 2 || host.numOutputs() != 2)
        problem = "it has " + std::to_string(host.numInputs()) + " inputs and " +
                  std::to_string(host.numOutputs()) + " outputs, not 2 and 2";
    else if ((host.flags() & effFlagsCanReplacing) == 0)
        problem = "it does not offer processReplacing";
    if (!problem.empty())
    {
        error = "plug-in '" + path + "' refused: " + problem;
        impl.reset();
        return false;
    }
    // Reached only with a matching ID, at least one parameter and program, two inputs, two outputs
    // and processReplacing, which the rest of the tool can then take for granted.
    host.open();
    return true;
}

FxPluginIdentity PluginSession::identity() const
{
    const HostedPlugin& host = impl->host;
    // The same values go to the bank and program readers, which take them as the identity a file
    // is read against.
    return {host.uniqueID(), host.version(), host.numParams(), host.numPrograms()};
}

std::string PluginSession::effectName()
{
    return impl->host.getEffectName();
}
std::string PluginSession::vendorString()
{
    return impl->host.getVendorString();
}
std::string PluginSession::productString()
{
    return impl->host.getProductString();
}
int PluginSession::vendorVersion()
{
    return impl->host.getVendorVersion();
}
int PluginSession::vstVersion()
{
    return impl->host.getVstVersion();
}
bool PluginSession::canReplace() const
{
    return (impl->host.flags() & effFlagsCanReplacing) != 0;
}
bool PluginSession::hasProgramChunks() const
{
    return (impl->host.flags() & effFlagsProgramChunks) != 0;
}
int PluginSession::numInputs() const
{
    return impl->host.numInputs();
}
int PluginSession::numOutputs() const
{
    return impl->host.numOutputs();
}

std::string PluginSession::parameterName(int index)
{
    return impl->host.getParameterName(index);
}
std::string PluginSession::parameterLabel(int index)
{
    return impl->host.getParameterLabel(index);
}
std::string PluginSession::parameterDisplay(int index)
{
    return impl->host.getParameterDisplay(index);
}
float PluginSession::getParameter(int index)
{
    return impl->host.getParameter(index);
}
void PluginSession::setParameter(int index, float normalisedValue)
{
    impl->host.setParameter(index, normalisedValue);
}
bool PluginSession::setParameterText(int index, const std::string& text)
{
    return impl->host.string2parameter(index, text);
}

int PluginSession::getProgram()
{
    return impl->host.getProgram();
}
void PluginSession::setProgram(int program)
{
    impl->host.setProgram(program);
}
std::string PluginSession::programName()
{
    return impl->host.getProgramName();
}
void PluginSession::setProgramName(const std::string& name)
{
    impl->host.setProgramName(name);
}

std::string PluginSession::programNameIndexed(int program)
{
    // A name the plug-in does not supply becomes an empty text, so the caller cannot tell it from
    // a program whose name is empty.
    return impl->host.getProgramNameIndexed(program).value_or(std::string());
}

void PluginSession::start(float sampleRateHz, int maxBlockFrames, bool stereoIn, bool stereoOut)
{
    HostedPlugin& host = impl->host;
    // Pins, rate and block size are set before resume(), because a VST 2.4 plug-in expects its
    // rate and block size while it is switched off and may size its buffers from them. To change
    // them later, call stop() first.
    host.setInputConnected(kStereoPin, stereoIn);
    host.setOutputConnected(kStereoPin, stereoOut);
    host.setSampleRate(sampleRateHz);
    host.setBlockSize(maxBlockFrames);
    host.resume();
}

void PluginSession::stop()
{
    impl->host.suspend();
}

void PluginSession::process(float* const inputs[2], float* const outputs[2], int frames)
{
    // Only the two channel pointers are copied, into arrays that are not const; the samples stay
    // in the caller's buffers. `frames` must not exceed the maxBlockFrames given to start().
    float* in[2] = {inputs[0], inputs[1]};
    float* out[2] = {outputs[0], outputs[1]};
    impl->host.processReplacing(in, out, frames);
}
