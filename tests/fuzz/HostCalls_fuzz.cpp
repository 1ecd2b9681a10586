// Fuzz target: sequences of host calls into a fresh instance, made only through the AEffect record as
// a host makes them: Ferrovox.so is loaded with dlopen and every instance comes from its VSTPluginMain.
// The input is read as commands: dispatcher opcodes with any index, value, buffer and option,
// setParameter/getParameter with any index and any float (not-a-number and infinities included),
// processReplacing with up to kMostFrames frames of any sample values, MIDI event lists, program
// changes and renames, suspend/resume, sample-rate and block-size changes, raw opcodes, and a second
// instance beside the first. Buffers are exactly as long as the interface promises, so
// AddressSanitizer sees any overrun. Properties: every output sample is finite and within -1..1, every
// text answer is terminated inside its buffer, out-of-range requests answer 0, and a parameter always
// reads back within 0..1 (a value that is not finite is ignored, any other limited to 0..1). The editor
// window is never opened (no display).

#include "shell/vstInterface.h"
#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzDataHome.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using PluginEntry = AEffect* (*)(audioMasterCallback);
// Loaded once and never unloaded, so leak reports can still name the library's code.
PluginEntry pluginEntry = nullptr;

constexpr int32_t kMostFrames = 4096;
constexpr int32_t kFrameBudget = 32768;
constexpr int kChannels = 2;
constexpr int kMostEvents = 64;
constexpr std::size_t kScratchBytes = 1024;
constexpr std::size_t kMostTextBytes = 80;
constexpr int32_t kParameterCount = 26;
constexpr int32_t kProgramCount = 64;
// Assignments the instances read at construction: controllers 0..31 drive parameters 0..31 (26..31
// lie outside the table and must do nothing), and controller 64 drives several at once.
constexpr int kAssignedControllers = 32;
constexpr int kSharedController = 64;

// Answers of the host: the version, and whether pins count as connected (0) or not.
intptr_t pinAnswer = 0;

intptr_t hostCallback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    switch (opcode)
    {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterPinConnected:
        return pinAnswer;
    default:
        return 0;
    }
}

const float kSpecialFloats[] = {0.0f,
                                -0.0f,
                                1.0f,
                                -1.0f,
                                0.5f,
                                0.25f,
                                0.75f,
                                0.999999f,
                                1.0000001f,
                                -1e-7f,
                                2.0f,
                                100.0f,
                                1e10f,
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::lowest(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN(),
                                -std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::signaling_NaN()};

const float kSampleRates[] = {44100.0f,  48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f,
                              384000.0f, 32000.0f, 22050.0f, 11025.0f, 8000.0f};

/// Any float: a value from the table of awkward ones, a plain 0..1 value, or raw bits.
float takeFloat(FuzzBytes& in)
{
    switch (in.choose(3))
    {
    case 0:
        return kSpecialFloats[in.choose(std::size(kSpecialFloats))];
    case 1:
        return static_cast<float>(in.take<uint16_t>()) / 65535.0f;
    default:
        return in.take<float>();
    }
}

/// Any index: mostly near the parameter or program range, sometimes any 32-bit value.
int32_t takeIndex(FuzzBytes& in, int32_t count)
{
    switch (in.choose(4))
    {
    case 0:
        return in.take<int32_t>();
    case 1:
        return count + static_cast<int32_t>(in.choose(8)) - 4;
    default:
        return static_cast<int32_t>(in.choose(static_cast<uint32_t>(count + 2))) - 1;
    }
}

void expectTerminated(const std::vector<char>& text)
{
    FUZZ_CHECK(std::memchr(text.data(), 0, text.size()) != nullptr);
}

/// A heap text of exactly `bytes` bytes, pre-filled with a mark, so a missing terminator or an
/// overrun is seen.
std::vector<char> answerBuffer(std::size_t bytes)
{
    return std::vector<char>(bytes, 'x');
}

class Session final
{
public:
    explicit Session(AEffect* created) : effect(created) {}
    ~Session()
    {
        if (effect) dispatch(effClose);
        if (other) other->dispatcher(other, effClose, 0, 0, nullptr, 0.0f);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool isOpen() const noexcept { return effect != nullptr; }

    /// What a host does before the first block: open, sample rate, block size, resume.
    void start(FuzzBytes& in)
    {
        dispatch(effOpen);
        dispatch(effSetSampleRate, 0, 0, nullptr, kSampleRates[in.choose(std::size(kSampleRates))]);
        dispatch(effSetBlockSize, 0, kMostFrames);
        dispatch(effMainsChanged, 0, 1);
    }

    void run(FuzzBytes& in)
    {
        switch (in.choose(22))
        {
        case 0:
            setParameter(takeIndex(in, kParameterCount), takeFloat(in));
            break;
        case 1:
            getParameter(takeIndex(in, kParameterCount));
            break;
        case 2:
        case 3:
            process(in);
            break;
        case 4:
            processEvents(in);
            break;
        case 5:
            dispatch(effSetProgram, 0, takeIndex(in, kProgramCount));
            FUZZ_CHECK(dispatch(effGetProgram) >= 0 && dispatch(effGetProgram) < kProgramCount);
            break;
        case 6:
            setProgramName(in);
            break;
        case 7:
            getText(effGetProgramName, 0, kVstMaxProgNameLen);
            break;
        case 8:
        {
            const int32_t category = in.take<int8_t>();
            const int32_t index = takeIndex(in, kProgramCount);
            const intptr_t answer = getText(effGetProgramNameIndexed, index, kVstMaxProgNameLen, category);
            if (index < 0 || index >= kProgramCount) FUZZ_CHECK(answer == 0);
            break;
        }
        case 9:
        {
            const int32_t opcodes[] = {effGetParamLabel, effGetParamDisplay, effGetParamName};
            getText(opcodes[in.choose(3)], takeIndex(in, kParameterCount), kVstMaxParamStrLen + 1);
            break;
        }
        case 10:
            setSampleRate(in);
            break;
        case 11:
            dispatch(effSetBlockSize, 0, in.choose(2) ? intptr_t{in.take<uint16_t>()} : in.take<intptr_t>());
            break;
        case 12:
            dispatch(effMainsChanged, 0, in.choose(3) ? intptr_t{in.choose(2)} : in.take<intptr_t>());
            break;
        case 13:
            editorRequest(in);
            break;
        case 14:
            getText(effGetEffectName, 0, kVstMaxEffectNameLen + 1);
            getText(effGetVendorString, 0, kVstMaxVendorStrLen + 1);
            getText(effGetProductString, 0, kVstMaxProductStrLen + 1);
            dispatch(effGetVendorVersion);
            break;
        case 15:
            canDo(in);
            break;
        case 16:
            otherRequests(in);
            break;
        case 17:
            rawRequest(in);
            break;
        case 18:
            pinAnswer = in.choose(2);
            break;
        case 19:
            automateAll(in);
            break;
        case 20:
            otherInstance(in);
            break;
        default:
            dispatch(effClose);
            effect = nullptr;
            break;
        }
    }

private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f)
    {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    /// The boundary takes any float: one that is not finite leaves the parameter as it was, any other is
    /// kept limited to 0..1.
    void setParameter(int32_t index, float value)
    {
        const bool inRange = index >= 0 && index < kParameterCount;
        const float before = inRange ? effect->getParameter(effect, index) : 0.0f;
        effect->setParameter(effect, index, value);
        if (!inRange) return;
        const float after = effect->getParameter(effect, index);
        if (std::isfinite(value))
            FUZZ_CHECK(after == std::clamp(value, 0.0f, 1.0f));
        else
            FUZZ_CHECK(after == before || (std::isnan(after) && std::isnan(before)));
    }

    void getParameter(int32_t index)
    {
        const float value = effect->getParameter(effect, index);
        if (index < 0 || index >= kParameterCount)
            FUZZ_CHECK(value == 0.0f);
        else
            FUZZ_CHECK(value >= 0.0f && value <= 1.0f);
    }

    intptr_t getText(int32_t opcode, int32_t index, std::size_t bytes, intptr_t value = 0)
    {
        std::vector<char> text = answerBuffer(bytes);
        const intptr_t answer = dispatch(opcode, index, value, text.data());
        // A request that answers nothing may leave the buffer as it was.
        if (answer != 0 || opcode == effGetProgramName || opcode == effGetParamLabel ||
            opcode == effGetParamDisplay || opcode == effGetParamName)
            expectTerminated(text);
        return answer;
    }

    void setProgramName(FuzzBytes& in)
    {
        // A terminated text of any length, or a full program-name buffer without a terminator.
        const auto chars = in.takeBytes(in.choose(kMostTextBytes));
        if (in.choose(4) == 0)
        {
            std::vector<char> name(kVstMaxProgNameLen, 'n');
            std::memcpy(name.data(), chars.data(), std::min(chars.size(), name.size()));
            dispatch(effSetProgramName, 0, 0, name.data());
        }
        else
        {
            std::vector<char> name(chars.begin(), chars.end());
            name.push_back(0);
            dispatch(effSetProgramName, 0, 0, name.data());
        }
        getText(effGetProgramName, 0, kVstMaxProgNameLen);
    }

    void setSampleRate(FuzzBytes& in)
    {
        const float rate = in.choose(4) ? kSampleRates[in.choose(std::size(kSampleRates))] : takeFloat(in);
        dispatch(effSetSampleRate, 0, 0, nullptr, rate);
    }

    void editorRequest(FuzzBytes& in)
    {
        switch (in.choose(3))
        {
        case 0:
        {
            ERect* rect = nullptr;
            if (dispatch(effEditGetRect, 0, 0, &rect) != 0)
                FUZZ_CHECK(rect != nullptr && rect->bottom > rect->top && rect->right > rect->left);
            break;
        }
        case 1:
            dispatch(effEditIdle);
            break;
        default:
            dispatch(effEditClose);
            break;
        }
    }

    void canDo(FuzzBytes& in)
    {
        const char* known[] = {"plugAsChannelInsert",
                               "receiveVstMidiEvent",
                               "plugAsSend",
                               "1in1out",
                               "1in2out",
                               "2in2out",
                               "receiveVstEvents",
                               "sendVstMidiEvent",
                               ""};
        std::vector<char> text;
        if (in.choose(2))
        {
            const char* k = known[in.choose(std::size(known))];
            text.assign(k, k + std::strlen(k));
        }
        else
        {
            const auto chars = in.takeBytes(in.choose(kMostTextBytes));
            text.assign(chars.begin(), chars.end());
        }
        text.push_back(0);
        const intptr_t answer = dispatch(effCanDo, 0, 0, text.data());
        FUZZ_CHECK(answer == 0 || answer == 1);
    }

    void otherRequests(FuzzBytes& in)
    {
        switch (in.choose(6))
        {
        case 0:
        {
            void* chunk = nullptr;
            dispatch(effGetChunk, in.choose(2), 0, &chunk);
            break;
        }
        case 1:
        {
            std::vector<uint8_t> chunk(in.choose(255) + 1, 0);
            dispatch(effSetChunk, in.choose(2), static_cast<intptr_t>(chunk.size()), chunk.data());
            break;
        }
        case 2:
            dispatch(effCanBeAutomated, takeIndex(in, kParameterCount));
            break;
        case 3:
            dispatch(effGetPlugCategory);
            dispatch(effGetTailSize);
            dispatch(effGetVstVersion);
            break;
        case 4:
            dispatch(effOpen);
            break;
        default:
            // Every pointer-taking request with a null pointer.
            for (int32_t opcode :
                 {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay, effGetParamName,
                  effEditGetRect, effProcessEvents, effGetProgramNameIndexed, effGetEffectName,
                  effGetVendorString, effGetProductString, effCanDo, effGetChunk, effSetChunk})
                dispatch(opcode, 0, 0, nullptr);
            break;
        }
    }

    /// Any opcode with any arguments and a scratch buffer or no pointer; but not effClose, effEditOpen
    /// (which needs a window of the host) and effProcessEvents (whose pointer must be an event list,
    /// made by processEvents), for which a scratch buffer breaks the interface rather than tests it.
    void rawRequest(FuzzBytes& in)
    {
        int32_t opcode = in.take<int32_t>();
        if (in.choose(2)) opcode = static_cast<int32_t>(in.choose(80));
        if (opcode == effClose || opcode == effEditOpen || opcode == effProcessEvents) return;
        const auto index = in.take<int32_t>();
        const auto value = in.take<intptr_t>();
        const float opt = takeFloat(in);
        std::vector<uint8_t> scratch(kScratchBytes, 0);
        const auto fill = in.takeBytes(kScratchBytes / 8);
        std::memcpy(scratch.data(), fill.data(), fill.size());
        // A pointer-sized slot at the start holds a pointer into the scratch itself, never a wild one.
        void* self = scratch.data() + sizeof(void*);
        std::memcpy(scratch.data(), &self, sizeof self);
        dispatch(opcode, index, value, in.choose(4) ? scratch.data() : nullptr, opt);
    }

    /// A second instance of the process comes or goes. It shares the process-wide values (the system
    /// sample-rate record, the ladders' anti-denormal value, the last learn controller): it starts at
    /// a rate of its own and plays a block, while the first instance keeps its state.
    void otherInstance(FuzzBytes& in)
    {
        if (other)
        {
            other->dispatcher(other, effClose, 0, 0, nullptr, 0.0f);
            other = nullptr;
            return;
        }
        other = pluginEntry(hostCallback);
        FUZZ_CHECK(other != nullptr);
        const float rate = in.choose(2) ? kSampleRates[in.choose(std::size(kSampleRates))] : takeFloat(in);
        other->dispatcher(other, effSetSampleRate, 0, 0, nullptr, rate);
        other->dispatcher(other, effMainsChanged, 0, 1, nullptr, 0.0f);
        other->setParameter(other, takeIndex(in, kParameterCount), takeFloat(in));
        constexpr int32_t kFrames = 64;
        std::vector<float> left(kFrames, 0.25f), right(kFrames, -0.25f), outLeft(kFrames), outRight(kFrames);
        float* inputs[] = {left.data(), right.data()};
        float* outputs[] = {outLeft.data(), outRight.data()};
        other->processReplacing(other, inputs, outputs, kFrames);
        for (const std::vector<float>* channel : {&outLeft, &outRight})
            for (float y : *channel)
                FUZZ_CHECK(std::isfinite(y) && y >= -1.0f && y <= 1.0f);
    }

    void automateAll(FuzzBytes& in)
    {
        const float value = takeFloat(in);
        const float step = takeFloat(in);
        for (int32_t index = 0; index < kParameterCount; ++index)
            setParameter(index, value + step * static_cast<float>(index));
    }

    void processEvents(FuzzBytes& in)
    {
        const int count = static_cast<int>(in.choose(kMostEvents + 1));
        std::vector<VstMidiEvent> midi(static_cast<std::size_t>(count));
        for (VstMidiEvent& event : midi)
        {
            event = {};
            const bool unusual = in.choose(8) == 0;
            event.type = unusual ? in.take<int32_t>() : kVstMidiType;
            event.byteSize = unusual ? in.take<int32_t>() : static_cast<int32_t>(sizeof(VstMidiEvent));
            event.deltaFrames = unusual ? in.take<int32_t>() : static_cast<int32_t>(in.choose(128));
            const uint8_t kinds[] = {0xB0, 0x90, 0x80, 0xE0, 0xC0, 0xF0};
            const uint8_t status = in.choose(2) ? uint8_t(kinds[in.choose(std::size(kinds))] | in.choose(16))
                                                : in.take<uint8_t>();
            event.midiData[0] = static_cast<char>(status);
            uint32_t controller = in.choose(2) ? in.choose(kAssignedControllers + 1) : in.take<uint8_t>();
            if (controller == kAssignedControllers) controller = kSharedController;
            event.midiData[1] = static_cast<char>(controller);
            event.midiData[2] = static_cast<char>(in.take<uint8_t>());
        }
        // The list header is followed by exactly `count` event pointers.
        const std::size_t pointers = count > 2 ? static_cast<std::size_t>(count) : 2;
        std::vector<uint8_t> storage(offsetof(VstEvents, events) + pointers * sizeof(VstEvent*), 0);
        auto* list = reinterpret_cast<VstEvents*>(storage.data());
        list->numEvents = in.choose(16) == 0 ? -static_cast<int32_t>(in.choose(4)) : count;
        // The pointer array runs past its declared two entries, so it is written through a pointer.
        auto** slots = reinterpret_cast<VstEvent**>(storage.data() + offsetof(VstEvents, events));
        for (int i = 0; i < count; ++i)
            slots[i] = reinterpret_cast<VstEvent*>(&midi[static_cast<std::size_t>(i)]);
        dispatch(effProcessEvents, 0, 0, list);
    }

    static void fill(FuzzBytes& in, float* samples, int32_t frames)
    {
        switch (in.choose(6))
        {
        case 0:
            std::fill(samples, samples + frames, 0.0f);
            break;
        case 1:
        {
            std::fill(samples, samples + frames, takeFloat(in));
            break;
        }
        case 2:
        {
            // Raw floats from the input, repeated.
            const auto raw = in.takeBytes(4 * static_cast<std::size_t>(in.choose(32) + 1));
            const std::size_t values = raw.size() / 4;
            for (int32_t i = 0; i < frames; ++i)
            {
                float value = 0.0f;
                if (values) std::memcpy(&value, raw.data() + 4 * (static_cast<std::size_t>(i) % values), 4);
                samples[i] = value;
            }
            break;
        }
        case 3:
        {
            const float amplitude = takeFloat(in);
            const double step = 0.001 + in.choose(200) * 0.01;
            for (int32_t i = 0; i < frames; ++i)
                samples[i] = amplitude * static_cast<float>(std::sin(step * i));
            break;
        }
        case 4:
        {
            const float amplitude = takeFloat(in);
            uint32_t state = in.take<uint32_t>() | 1u;
            for (int32_t i = 0; i < frames; ++i)
            {
                state = state * 1664525u + 1013904223u;
                samples[i] = amplitude * (static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f);
            }
            break;
        }
        default:
        {
            std::fill(samples, samples + frames, 0.0f);
            if (frames > 0) samples[in.choose(255) % frames] = takeFloat(in);
            break;
        }
        }
    }

    void process(FuzzBytes& in)
    {
        // Mostly short blocks, a quarter of them up to kMostFrames long, and no more than kFrameBudget
        // frames per input, so that an input runs in milliseconds.
        int32_t frames = in.choose(4) == 0 ? static_cast<int32_t>(in.take<uint16_t>() % (kMostFrames + 1))
                                           : static_cast<int32_t>(in.take<uint8_t>());
        framesLeft -= frames;
        if (framesLeft < 0) frames = 0;
        const uint32_t shape = in.choose(16);
        if (shape == 0) frames = -frames;
        const bool inPlace = shape == 1;
        const bool missingChannel = shape == 2;
        const int32_t allocated = frames > 0 ? frames : 1;
        std::array<std::vector<float>, kChannels> input;
        std::array<std::vector<float>, kChannels> output;
        std::array<float*, kChannels> inputs{};
        std::array<float*, kChannels> outputs{};
        for (int c = 0; c < kChannels; ++c)
        {
            input[c].assign(static_cast<std::size_t>(allocated), 0.0f);
            output[c].assign(static_cast<std::size_t>(allocated), 0.0f);
            if (frames > 0) fill(in, input[c].data(), frames);
            inputs[c] = input[c].data();
            outputs[c] = inPlace ? input[c].data() : output[c].data();
        }
        if (missingChannel) outputs[1] = nullptr;
        effect->processReplacing(effect, inputs.data(), outputs.data(), frames);
        if (frames <= 0 || missingChannel) return;
        // In place, a mono effect leaves the second channel's input where it was.
        const int checkedChannels = inPlace ? 1 : kChannels;
        for (int c = 0; c < checkedChannels; ++c)
            for (int32_t i = 0; i < frames; ++i)
            {
                const float y = outputs[c][i];
                FUZZ_CHECK(std::isfinite(y) && y >= -1.0f && y <= 1.0f);
            }
    }

    AEffect* effect;
    AEffect* other = nullptr;
    int32_t framesLeft = kFrameBudget;
};

void writeAssignments()
{
    const std::filesystem::path folder = std::filesystem::path(fuzzDataHome::enter()) / "Velkaro";
    std::filesystem::create_directories(folder);
    std::FILE* file = std::fopen((folder / "Ferrovox MIDI Assignments.txt").c_str(), "w");
    FUZZ_CHECK(file != nullptr);
    for (int controller = 0; controller < kAssignedControllers; ++controller)
        std::fprintf(file, "%d %d\n", controller, controller);
    for (int parameter : {21, 9, 13, 23, 1000, -5})
        std::fprintf(file, "%d %d\n", parameter, kSharedController);
    std::fclose(file);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    writeAssignments();
    // FERROVOX_FUZZ_PLUGIN names another copy of the library, e.g. for a long run beside a rebuild.
    const char* path = std::getenv("FERROVOX_FUZZ_PLUGIN");
    if (!path || !*path) path = FERROVOX_PLUGIN_PATH;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        std::abort();
    }
    pluginEntry = reinterpret_cast<PluginEntry>(dlsym(library, "VSTPluginMain"));
    FUZZ_CHECK(pluginEntry != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in({data, size});
    pinAnswer = 0;
    AEffect* effect = pluginEntry(hostCallback);
    FUZZ_CHECK(effect != nullptr && effect->magic == kEffectMagic);
    FUZZ_CHECK(effect->numParams == kParameterCount && effect->numPrograms == kProgramCount);
    Session session(effect);
    // Most sequences start as a host starts an effect; the others begin with any command at all.
    if (in.choose(8) != 0) session.start(in);
    while (session.isOpen() && !in.empty())
        session.run(in);
    return 0;
}
