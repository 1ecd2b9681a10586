/*
 * Loads a plug-in library, creates one effect and turns each wrapper into a call of the effect's
 * dispatcher; requests in the other direction arrive at hostCallback, which finds the HostedPlugin
 * and hands over to answer. The constructor either sets effect or leaves it null with a reason in
 * error; dispatch and the wrappers built on it do not check, so they need a loaded effect. Pin
 * states and the request record are shared with callbacks, so requestMutex guards them.
 */
#include "host/HostedPlugin.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace
{
using EntryProc = AEffect* (*)(audioMasterCallback);

// The effect asks for the host version before its record exists; this names the host being loaded.
thread_local HostedPlugin* loadingHost = nullptr;

constexpr int32_t kPinQueryOutput = 1;

// Keeps each pin in the list at most once, so a single erase reconnects it and repeating a state
// changes nothing. Both callers hold requestMutex.
void setPin(std::vector<int32_t>& disconnected, int32_t pin, bool connected)
{
    auto found = std::find(disconnected.begin(), disconnected.end(), pin);
    if (connected && found != disconnected.end())
        disconnected.erase(found);
    else if (!connected && found == disconnected.end())
        disconnected.push_back(pin);
}
} // namespace

HostedPlugin::HostedPlugin(const std::string& libraryPath, intptr_t hostVersion) : versionAnswer(hostVersion)
{
    // RTLD_NOW makes a library with unresolved functions fail here rather than in the middle of a
    // later call; RTLD_LOCAL keeps its symbols from being picked up by libraries loaded
    // afterwards.
    library = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* reason = dlerror();
        error = reason ? reason : "cannot load " + libraryPath;
        return;
    }
    auto entry = reinterpret_cast<EntryProc>(dlsym(library, "VSTPluginMain"));
    if (!entry) entry = reinterpret_cast<EntryProc>(dlsym(library, "main"));
    if (!entry)
    {
        error = "no VSTPluginMain or main in " + libraryPath;
        unload();
        return;
    }
    // Requests made inside the entry call reach this host through loadingHost, which is per
    // thread: one from another thread at this stage finds no host.
    loadingHost = this;
    AEffect* created = entry(hostCallback);
    loadingHost = nullptr;
    if (!created)
    {
        error = "the plug-in's entry point returned no effect";
        unload();
        return;
    }
    if (created->magic != kEffectMagic)
    {
        error = "the effect record has no VST magic";
        unload();
        return;
    }
    // From now on hostCallback finds the host through the record, whichever thread asks.
    created->user = this;
    effect = created;
}

HostedPlugin::~HostedPlugin()
{
    // The dispatcher's code lives in the library, so effClose has to run before dlclose.
    if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    effect = nullptr;
    unload();
}

void HostedPlugin::unload() noexcept
{
    if (library) dlclose(library);
    library = nullptr;
}

intptr_t HostedPlugin::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) noexcept
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The zeroed buffer yields an empty string when the effect writes nothing, and the forced final
// zero ends the text at 255 characters at most.
std::string HostedPlugin::textRequest(int32_t opcode, int32_t index)
{
    char buffer[kTextBufferSize] = {};
    dispatch(opcode, index, 0, buffer);
    buffer[kTextBufferSize - 1] = 0;
    return buffer;
}

void HostedPlugin::setProgramName(const std::string& name)
{
    std::vector<char> text(name.begin(), name.end());
    text.push_back(0);
    dispatch(effSetProgramName, 0, 0, text.data());
}

std::string HostedPlugin::getProgramName()
{
    return textRequest(effGetProgramName, 0);
}

std::optional<std::string> HostedPlugin::getProgramNameIndexed(int32_t index, int32_t category)
{
    char buffer[kTextBufferSize] = {};
    // The category travels in the value argument. An answer of 0 discards the buffer, which keeps
    // a missing name apart from an empty one.
    if (dispatch(effGetProgramNameIndexed, index, category, buffer) == 0) return std::nullopt;
    buffer[kTextBufferSize - 1] = 0;
    return std::string(buffer);
}

std::string HostedPlugin::getParameterName(int32_t index)
{
    return textRequest(effGetParamName, index);
}

std::string HostedPlugin::getParameterLabel(int32_t index)
{
    return textRequest(effGetParamLabel, index);
}

std::string HostedPlugin::getParameterDisplay(int32_t index)
{
    return textRequest(effGetParamDisplay, index);
}

bool HostedPlugin::string2parameter(int32_t index, const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    return dispatch(effString2Parameter, index, 0, buffer.data()) != 0;
}

std::string HostedPlugin::getEffectName()
{
    return textRequest(effGetEffectName, 0);
}

std::string HostedPlugin::getVendorString()
{
    return textRequest(effGetVendorString, 0);
}

std::string HostedPlugin::getProductString()
{
    return textRequest(effGetProductString, 0);
}

int32_t HostedPlugin::canDo(const std::string& capability)
{
    std::vector<char> text(capability.begin(), capability.end());
    text.push_back(0);
    return static_cast<int32_t>(dispatch(effCanDo, 0, 0, text.data()));
}

std::optional<ERect> HostedPlugin::getEditorRect() noexcept
{
    ERect* rect = nullptr;
    if (dispatch(effEditGetRect, 0, 0, &rect) == 0 || !rect) return std::nullopt;
    // Copied out, so the result does not depend on how long the effect keeps its rectangle.
    return *rect;
}

intptr_t HostedPlugin::processEvents(const std::vector<MidiMessage>& messages)
{
    // Sized before any address is taken, since the list stores pointers into this vector. Both
    // buffers are members, so they outlive the call and stay unchanged until the next
    // processEvents.
    midiEvents.assign(messages.size(), VstMidiEvent{});
    for (size_t i = 0; i < messages.size(); ++i)
    {
        VstMidiEvent& event = midiEvents[i];
        event.type = kVstMidiType;
        event.byteSize = sizeof(VstMidiEvent);
        event.deltaFrames = messages[i].deltaFrames;
        event.midiData[0] = static_cast<char>(messages[i].status);
        event.midiData[1] = static_cast<char>(messages[i].data1);
        event.midiData[2] = static_cast<char>(messages[i].data2);
    }
    // The header, then one pointer per event (the record declares two; the list is as long as needed).
    const size_t pointerSlots = std::max<size_t>(messages.size(), 2);
    const size_t bytes = offsetof(VstEvents, events) + pointerSlots * sizeof(VstEvent*);
    // Rounded up to whole intptr_t elements, which also align the record: with 8-byte elements 33
    // bytes would take (33 + 7) / 8 = 5.
    eventListStorage.assign((bytes + sizeof(intptr_t) - 1) / sizeof(intptr_t), 0);
    auto* list = reinterpret_cast<VstEvents*>(eventListStorage.data());
    list->numEvents = static_cast<int32_t>(messages.size());
    // Through a pointer into the storage: the declared two-entry array is only the start of the list.
    VstEvent** slots = list->events;
    for (size_t i = 0; i < messages.size(); ++i)
        slots[i] = reinterpret_cast<VstEvent*>(&midiEvents[i]);
    return dispatch(effProcessEvents, 0, 0, list);
}

void HostedPlugin::setInputConnected(int32_t pin, bool connected)
{
    std::lock_guard<std::mutex> lock(requestMutex);
    setPin(disconnectedInputs, pin, connected);
}

void HostedPlugin::setOutputConnected(int32_t pin, bool connected)
{
    std::lock_guard<std::mutex> lock(requestMutex);
    setPin(disconnectedOutputs, pin, connected);
}

std::vector<HostRequest> HostedPlugin::requests() const
{
    std::lock_guard<std::mutex> lock(requestMutex);
    return recorded;
}

int HostedPlugin::countRequests(int32_t opcode) const
{
    std::lock_guard<std::mutex> lock(requestMutex);
    return static_cast<int>(std::count_if(recorded.begin(), recorded.end(),
                                          [opcode](const HostRequest& r) { return r.opcode == opcode; }));
}

void HostedPlugin::clearRequests()
{
    std::lock_guard<std::mutex> lock(requestMutex);
    recorded.clear();
}

intptr_t HostedPlugin::hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void*,
                                    float opt)
{
    HostedPlugin* host = effect && effect->user ? static_cast<HostedPlugin*>(effect->user) : loadingHost;
    // Without a host only the version question gets an answer, and it is the constant rather than
    // an instance's versionAnswer.
    if (!host) return opcode == audioMasterVersion ? kHostVstVersion : 0;
    return host->answer(opcode, index, value, opt);
}

intptr_t HostedPlugin::answer(int32_t opcode, int32_t index, intptr_t value, float opt)
{
    std::lock_guard<std::mutex> lock(requestMutex);
    // Recorded before the answer is chosen, so version and pin queries are in the record too.
    if (recording.load(std::memory_order_relaxed)) recorded.push_back({opcode, index, value, opt});
    if (opcode == audioMasterVersion) return versionAnswer;
    if (opcode == audioMasterPinConnected)
    {
        const auto& disconnected = value == kPinQueryOutput ? disconnectedOutputs : disconnectedInputs;
        const bool connected =
            std::find(disconnected.begin(), disconnected.end(), index) == disconnected.end();
        // A pin counts as connected until listed, and 0 means connected: after
        // setOutputConnected(1, false), index 1 with value 1 gives 1 and index 0 gives 0.
        return connected ? 0 : 1;
    }
    return 0;
}
