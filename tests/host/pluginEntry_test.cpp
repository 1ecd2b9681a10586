// The built plug-in library seen from outside: its dynamic symbols, and every host-observable answer of
// the effect, driven only through the AEffect record and its dispatcher.

#include "host/HostedPlugin.h"
#include "params/zunParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Buffers are filled with this byte before a dispatcher call, so a byte that still holds it counts
// as unwritten. It differs from the zero terminator, so the end of a text stands out.
constexpr char kSentinel = 0x5a;

// Records a failed load with EXPECT, which does not stop the test, and still returns the object. A
// caller that cannot go on without the effect has to check isLoaded itself.
std::unique_ptr<HostedPlugin> loadPlugin()
{
    auto plugin = std::make_unique<HostedPlugin>(FERROVOX_PLUGIN_PATH);
    EXPECT_TRUE(plugin->isLoaded()) << plugin->loadError();
    return plugin;
}

// Gives each test its own instance, loaded and opened but not resumed, so parameter edits and
// program names from one test cannot reach the next.
class FerrovoxBinary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests
        // below use the plugin without asking again whether it loaded.
        ASSERT_TRUE(plugin->isLoaded());
        plugin->open();
    }

    /// Asks for a text with a buffer of sentinels and returns how many bytes were written, counting
    /// every byte up to the last one changed (the terminator included).
    size_t bytesWritten(int32_t opcode, int32_t index, intptr_t value = 0)
    {
        // Much larger than the text limits the tests compare with, so an overlong answer lands
        // inside the buffer and is measured instead of damaging the stack.
        std::array<char, 512> buffer;
        buffer.fill(kSentinel);
        plugin->dispatch(opcode, index, value, buffer.data());
        size_t last = buffer.size();
        // Scans back from the end, so sentinel-valued characters inside the text do no harm. "On"
        // with its terminator leaves buffer[2] as the last changed byte and gives 3; an untouched
        // buffer gives 0.
        while (last > 0 && buffer[last - 1] == kSentinel)
            --last;
        return last;
    }

    std::unique_ptr<HostedPlugin> plugin;
};
} // namespace

TEST(FerrovoxLibrary, ExportsExactlyTheTwoEntryNamesAndNoCppSymbols)
{
    // nm -D lists the dynamic symbol table and --defined-only drops the imports. The single quotes
    // keep the shell from splitting a path that contains spaces.
    const std::string command = std::string("nm -D --defined-only '") + FERROVOX_PLUGIN_PATH + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> functions;
    std::vector<std::string> all;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe))
    {
        char type = 0;
        char name[900] = {};
        // Skips the address, then takes the type letter and the name; the width 899 leaves room
        // for the terminator in name[900]. A line that does not yield both fields is passed over.
        if (std::sscanf(line, "%*s %c %899s", &type, name) == 2)
        {
            all.push_back(name);
            // T and t are code, W is a weak symbol and i an indirect function. Other kinds, such
            // as data, go into the full list alone, where they still face the C++ name check.
            if (type == 'T' || type == 't' || type == 'W' || type == 'i') functions.insert(name);
        }
    }
    // popen succeeds once the shell has started, so a missing nm or an unreadable library shows up
    // here, in the exit status.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(functions, (std::set<std::string>{"VSTPluginMain", "main"}));
    // With a start position of 0, rfind can match nowhere but at the front, which makes this a
    // prefix test. Mangled C++ names begin with _Z on this platform.
    for (const std::string& name : all)
        EXPECT_NE(name.rfind("_Z", 0), 0u) << "C++ symbol exported: " << name;
}

TEST(FerrovoxLibrary, HostAnsweringVersionZeroGetsNoEffect)
{
    // Constructed directly, because loadPlugin would record the refused load as a test failure.
    HostedPlugin plugin(FERROVOX_PLUGIN_PATH, 0);
    EXPECT_FALSE(plugin.isLoaded());
}

TEST(FerrovoxLibrary, AsksTheHostForItsVersionBeforeCreatingTheEffect)
{
    auto plugin = loadPlugin();
    // The request log is read without clearing it first, since the request in question is made
    // during loading.
    const std::vector<HostRequest> requests = plugin->requests();
    // Must be fatal: front() on an empty vector is undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().opcode, audioMasterVersion);
}

TEST(FerrovoxLibrary, TwoInstancesKeepTheirOwnParameters)
{
    auto first = loadPlugin();
    auto second = loadPlugin();
    // Both instances are written before either is read, so storage shared between them would make
    // the first read back 0.75. Both values are exact in binary, which allows the comparison with
    // EXPECT_EQ.
    first->setParameter(kParamInput, 0.25f);
    second->setParameter(kParamInput, 0.75f);
    EXPECT_EQ(first->getParameter(kParamInput), 0.25f);
    EXPECT_EQ(second->getParameter(kParamInput), 0.75f);
}

TEST_F(FerrovoxBinary, ReportsItsIdentity)
{
    const AEffect* effect = plugin->aeffect();
    EXPECT_EQ(effect->magic, fourCharCode('V', 's', 't', 'P'));
    EXPECT_EQ(plugin->numPrograms(), 64);
    // Written as a number rather than kNumParameters, so that changing the size of the parameter
    // table fails here. Hosts address parameters by index, so the count is part of what they rely
    // on.
    EXPECT_EQ(plugin->numParams(), 26);
    EXPECT_EQ(plugin->numInputs(), 2);
    EXPECT_EQ(plugin->numOutputs(), 2);
    // Four characters packed with the first in the highest byte, giving 0x4B516676. Hosts use this
    // number to match saved projects to the plug-in, so it has to stay constant.
    EXPECT_EQ(plugin->uniqueID(), ('K' << 24) | ('Q' << 16) | ('f' << 8) | 'v');
    EXPECT_EQ(plugin->version(), 1);
    EXPECT_EQ(plugin->initialDelay(), 0);
    EXPECT_EQ(plugin->getEffectName(), "Ferrovox");
    EXPECT_EQ(plugin->getVendorString(), "Velkaro, Inc.");
    EXPECT_EQ(plugin->getProductString(), "Ferrovox");
    EXPECT_EQ(plugin->getVendorVersion(), 1000);
    EXPECT_EQ(plugin->getPlugCategory(), 0);
    // VST 2 writes its version as a decimal number, so 2400 stands for 2.4.
    EXPECT_EQ(plugin->getVstVersion(), 2400);
    EXPECT_EQ(plugin->getTailSize(), 0);
    EXPECT_NE(effect->processReplacing, nullptr);
}

TEST_F(FerrovoxBinary, FlagsOfferReplacingAndEditorWithoutChunksOrDoubles)
{
    // Compares the whole flag word instead of testing single bits, so an additional flag, such as
    // one for program chunks or double precision, fails the test too.
    EXPECT_EQ(plugin->flags(), effFlagsCanReplacing | effFlagsHasEditor);
    const std::optional<ERect> rect = plugin->getEditorRect();
    ASSERT_TRUE(rect.has_value());
    EXPECT_EQ(rect->right - rect->left, 610);
    EXPECT_EQ(rect->bottom - rect->top, 335);
    // Without a parent window there is nothing to open; the other editor requests stay harmless.
    EXPECT_FALSE(plugin->openEditor(nullptr));
    // Both calls arrive although no editor was opened, so idle and close have to cope with that
    // state.
    plugin->editorIdle();
    plugin->closeEditor();
}

TEST_F(FerrovoxBinary, IdentityTextsAnswerTrue)
{
    char buffer[128];
    // The wrappers return the text, so the opcodes are dispatched directly here to see the return
    // value.
    EXPECT_EQ(plugin->dispatch(effGetEffectName, 0, 0, buffer), 1);
    EXPECT_EQ(plugin->dispatch(effGetVendorString, 0, 0, buffer), 1);
    EXPECT_EQ(plugin->dispatch(effGetProductString, 0, 0, buffer), 1);
}

TEST_F(FerrovoxBinary, CanDoAnswersOneForExactlyItsSixCapabilities)
{
    // The near misses show that the match is on the whole string: a different case, a shortened
    // text, a trailing space and the empty string each answer 0.
    const std::vector<std::pair<std::string, int>> cases = {{"plugAsChannelInsert", 1},
                                                            {"receiveVstMidiEvent", 1},
                                                            {"plugAsSend", 1},
                                                            {"1in1out", 1},
                                                            {"1in2out", 1},
                                                            {"2in2out", 1},
                                                            {"receiveVstEvents", 0},
                                                            {"2In2Out", 0},
                                                            {"2in2", 0},
                                                            {"2in2out ", 0},
                                                            {"", 0},
                                                            {"sendVstMidiEvent", 0},
                                                            {"bypass", 0}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(plugin->canDo(text), expected) << text;
    // Dispatched directly, because the case of no text at all cannot be expressed as a
    // std::string.
    EXPECT_EQ(plugin->dispatch(effCanDo, 0, 0, nullptr), 0);
}

TEST_F(FerrovoxBinary, ParameterNamesAreTheShortNames)
{
    // Listed in parameter index order, each at most eight characters, which is why some words are
    // cut short, as in "MidActiv".
    const char* names[kNumParameters] = {
        "Hi XOver", "Lo XOver", "Hi Gain",  "Mid Gain", "Lo Gain",  "HiActive", "MidActiv",
        "LoActive", "Mode",     "HiKnob 1", "HiKnob 2", "HiKnob 3", "Hi Type",  "MidKnob1",
        "MidKnob2", "MidKnob3", "Mid Type", "LoKnob 1", "LoKnob 2", "LoKnob 3", "Lo Type",
        "FiltFreq", "FiltResn", "Input",    "Output",   "Compress"};
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(plugin->getParameterName(i), names[i]) << i;
}

TEST_F(FerrovoxBinary, LabelsAreHertzDecibelsOrEmpty)
{
    // Indices into the name table above: the two crossovers and the filter frequency are in hertz,
    // the three band gains and the input and output levels in decibels.
    const std::set<int> hertz = {0, 1, 21};
    const std::set<int> decibels = {2, 3, 4, 23, 24};
    for (int i = 0; i < kNumParameters; ++i)
    {
        const char* expected = hertz.count(i) ? "Hz" : decibels.count(i) ? "dB" : "";
        EXPECT_EQ(plugin->getParameterLabel(i), expected) << i;
    }
}

// One row of the table below: a parameter index, the normalised value to set and the exact text
// expected back, padding included.
struct DisplayCase
{
    int index;
    float normalised;
    const char* display;
};

TEST_F(FerrovoxBinary, DisplaysTheWorkedValues)
{
    // The type rows pin the rounding to eight engine types, 0 to 7: 0.0714 x 7 = 0.4998 goes to 0,
    // "Thru", while 0.0715 x 7 = 0.5005 goes to 1, "Fuzz". An active switch at exactly 0.5 still
    // reads "Off". The crossover scale is logarithmic: half way up, 3162 is 10000 divided by the
    // square root of 10. Short whole numbers are padded on the left to four characters.
    const DisplayCase cases[] = {{kParamHiXOver, 0.5f, "3162"},
                                 {kParamLoXOver, 0.5f, " 316"},
                                 {kParamHiXOver, 1.0f, "10000"},
                                 {kParamHiGain, 0.715f, "   6"},
                                 {kParamHiActive, 1.0f, "On"},
                                 {kParamHiActive, 0.5f, "Off"},
                                 {kParamMode, 1.0f, "Series"},
                                 {kParamMode, 0.49f, "Multi"},
                                 {kParamHiType, 2.0f / 7.0f, "Saturate"},
                                 {kParamHiType, 0.0714f, "Thru"},
                                 {kParamHiType, 0.0715f, "Fuzz"},
                                 {kParamLoType, 1.0f, "RingMod"},
                                 {kParamHiKnob1, 0.5f, "0.50"},
                                 {kParamLoKnob3, 1.0f, "1.00"},
                                 {kParamCompress, 0.0f, "0.00"},
                                 {kParamFiltFreq, 0.0f, "40.0"},
                                 {kParamInput, 0.5f, "  -7"},
                                 {kParamOutput, 0.5f, "  -7"}};
    for (const DisplayCase& c : cases)
    {
        plugin->setParameter(c.index, c.normalised);
        // The stored value must come back bit for bit. Rounding belongs to the display: 0.0714
        // stays 0.0714 although it reads as "Thru".
        EXPECT_EQ(plugin->getParameter(c.index), c.normalised) << c.index;
        EXPECT_EQ(plugin->getParameterDisplay(c.index), c.display) << c.index << " at " << c.normalised;
    }
}

TEST_F(FerrovoxBinary, ParameterTextsNeverExceedNineBytes)
{
    const float values[] = {0.0f, 0.001f, 0.3f, 0.5f, 0.999f, 1.0f};
    for (float x : values)
        for (int i = 0; i < kNumParameters; ++i)
        {
            plugin->setParameter(i, x);
            // The limit is eight characters plus the terminator. The text is measured in an
            // oversized buffer, so one byte too many is seen.
            for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
                EXPECT_LE(bytesWritten(opcode, i), size_t(kVstMaxParamStrLen + 1)) << opcode << " " << i;
        }
}

TEST_F(FerrovoxBinary, IdentityTextsStayWithinTheirLengths)
{
    // These length constants do not count the terminator, hence the + 1 in each comparison.
    EXPECT_LE(bytesWritten(effGetEffectName, 0), size_t(kVstMaxEffectNameLen + 1));
    EXPECT_LE(bytesWritten(effGetVendorString, 0), size_t(kVstMaxVendorStrLen + 1));
    EXPECT_LE(bytesWritten(effGetProductString, 0), size_t(kVstMaxProductStrLen + 1));
}

TEST_F(FerrovoxBinary, ParameterIndexOutsideTheTableGetsZeroOrEmptyText)
{
    // 26 is the first index past the table, so it catches an off-by-one bound. The two extremes
    // catch a check that ignores the sign or overflows when computing with the index.
    for (int32_t index : {26, 30, -1, INT_MIN, INT_MAX})
    {
        EXPECT_EQ(plugin->getParameter(index), 0.0f) << index;
        for (int32_t opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay})
        {
            std::array<char, 16> buffer;
            buffer.fill(kSentinel);
            plugin->dispatch(opcode, index, 0, buffer.data());
            // Exactly one byte may change: the terminator that makes the text empty. The next one
            // must still hold the sentinel.
            EXPECT_EQ(buffer[0], 0) << opcode << " " << index;
            EXPECT_EQ(buffer[1], kSentinel) << opcode << " " << index;
        }
    }
}

TEST_F(FerrovoxBinary, SettingAParameterOutsideTheTableChangesNothing)
{
    std::vector<float> before;
    for (int i = 0; i < kNumParameters; ++i)
        before.push_back(plugin->getParameter(i));
    for (int32_t index : {26, 30, -1, INT_MIN, INT_MAX})
        plugin->setParameter(index, 0.5f);
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(plugin->getParameter(i), before[i]) << i;
    // Going to another program and back reloads the values from the program's record, so a stray
    // write that reached the record but not the live values would show up now.
    plugin->setProgram(1);
    plugin->setProgram(0);
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(plugin->getParameter(i), before[i]) << i;
}

TEST_F(FerrovoxBinary, NullTextPointersAreHarmless)
{
    // The opcodes are dispatched directly so that the pointer really is null. The answer must be
    // 0, as for a request that was not carried out.
    for (int32_t opcode : std::initializer_list<int32_t>{
             effGetParamName, effGetParamLabel, effGetParamDisplay, effGetProgramName, effSetProgramName,
             effGetProgramNameIndexed, effGetEffectName, effGetVendorString, effGetProductString, effCanDo,
             effProcessEvents, effEditGetRect})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, nullptr), 0) << opcode;
}

TEST_F(FerrovoxBinary, OpcodesItDoesNotHandleAnswerZero)
{
    char buffer[256] = {};
    // The element type is spelled out so that plain numbers and named opcodes convert to one type.
    // The chunk opcodes belong here because the effect's flags do not offer chunks.
    for (int32_t opcode : std::initializer_list<int32_t>{9, effGetChunk, effSetChunk, 27, 33, 42, 50, 56, 71,
                                                         72, 77, 9999, -1, INT_MAX, INT_MIN})
        EXPECT_EQ(plugin->dispatch(opcode, 0, 0, buffer), 0) << opcode;
}

TEST_F(FerrovoxBinary, EveryParameterCanBeAutomatedAndNoOtherIndex)
{
    for (int32_t index = 0; index < kNumParameters; ++index)
        EXPECT_EQ(plugin->dispatch(effCanBeAutomated, index), 1) << index;
    // The same out-of-range indices as for the parameter texts; 26 is the first one after the
    // valid range of 0 to 25.
    for (int32_t index : {26, 30, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(plugin->dispatch(effCanBeAutomated, index), 0) << index;
}

TEST_F(FerrovoxBinary, ProvidesSixtyFourNamedProgramSlots)
{
    for (int p = 0; p < 64; ++p)
    {
        const std::optional<std::string> name = plugin->getProgramNameIndexed(p);
        ASSERT_TRUE(name.has_value()) << p;
        EXPECT_FALSE(name->empty()) << p;
    }
    // Asking for names by index must not select those programs, so the current one is still the
    // first.
    EXPECT_EQ(plugin->getProgram(), 0);
}

TEST_F(FerrovoxBinary, ProgramNamedInitReadsInitWithItsNumberFromOne)
{
    // Covers a program in the middle and both ends of the bank; 63 checks that the number can
    // reach 64.
    for (int32_t program : {4, 0, 63})
    {
        plugin->setProgram(program);
        plugin->setProgramName("init");
        EXPECT_EQ(plugin->getProgram(), program);
        // The name "init" is stored without a number, which is added when the current program's
        // name is read: program 4 reads "init 5". The indexed request returns the stored name as
        // it is.
        EXPECT_EQ(plugin->getProgramName(), "init " + std::to_string(program + 1));
        EXPECT_EQ(plugin->getProgramNameIndexed(program), std::optional<std::string>("init"));
    }
}

TEST_F(FerrovoxBinary, ProgramNumbersOutsideTheBankAreIgnored)
{
    // Starts from a program other than 0 or 63, so a number wrongly clamped to either end of the
    // bank would be noticed.
    plugin->setProgram(7);
    // The last two values catch a cast made before the range check: cut to 32 bits, 1 << 32
    // becomes 0 and (1 << 32) + 3 becomes 3, both valid programs.
    for (intptr_t program : {intptr_t(64), intptr_t(-1), intptr_t(1000), intptr_t(INT_MIN), intptr_t(1) << 32,
                             (intptr_t(1) << 32) + 3})
    {
        plugin->dispatch(effSetProgram, 0, program);
        EXPECT_EQ(plugin->getProgram(), 7) << program;
    }
}

TEST_F(FerrovoxBinary, IndexedNameOutsideTheBankIsFalseAndLeavesTheBufferAlone)
{
    for (int32_t index : {64, -1, INT_MAX, INT_MIN})
    {
        std::array<char, 32> buffer;
        buffer.fill(kSentinel);
        // Unlike the parameter texts, which become empty for a bad index, this request leaves the
        // buffer unwritten and reports the failure through its return value.
        EXPECT_EQ(plugin->dispatch(effGetProgramNameIndexed, index, 0, buffer.data()), 0) << index;
        for (char c : buffer)
            EXPECT_EQ(c, kSentinel) << index;
    }
}

TEST_F(FerrovoxBinary, ProgramNamesKeepTrailingSpacesAndNearMatchesOfInit)
{
    // Most of these differ from "init" by one space, letter case or digit. None may be trimmed or
    // given a program number; that is reserved for the exact name.
    const char* names[] = {"Knocker ", "init ", "Init", "init1", " init", "Series - Grit", "x"};
    for (const char* name : names)
    {
        plugin->setProgram(2);
        plugin->setProgramName(name);
        // Leaving the program and coming back shows that the name is kept in the program itself.
        plugin->setProgram(9);
        plugin->setProgram(2);
        EXPECT_EQ(plugin->getProgramName(), name);
        EXPECT_EQ(plugin->getProgramNameIndexed(2), std::optional<std::string>(name));
    }
}

TEST_F(FerrovoxBinary, ProgramNamesFitTheHostsTwentyFourByteBuffers)
{
    const std::string longName = "Twenty-five characters!!__and more after that";
    plugin->setProgram(3);
    plugin->setProgramName(longName);
    // At most 24 characters are taken; a host buffer of 24 bytes gets 23 of them and the terminator.
    EXPECT_EQ(plugin->getProgramName(), longName.substr(0, 23));
    EXPECT_EQ(plugin->getProgramNameIndexed(3), longName.substr(0, 23));
    // 23 characters and the terminator make 24, so this limit already includes the terminator,
    // unlike the parameter and identity limits, which need + 1.
    EXPECT_EQ(bytesWritten(effGetProgramName, 0), size_t(kVstMaxProgNameLen));
    EXPECT_EQ(bytesWritten(effGetProgramNameIndexed, 3), size_t(kVstMaxProgNameLen));
}

TEST_F(FerrovoxBinary, SetProgramNameReadsNoMoreThanTwentyFourCharacters)
{
    // An unterminated name: exactly 24 readable characters, then a page the effect must not touch.
    char name[kVstMaxProgNameLen];
    // Fills the whole array and leaves no terminator, so the effect has to stop by count. The
    // array is dispatched directly, exactly as it stands.
    std::memset(name, 'A', sizeof name);
    plugin->dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(plugin->getProgramName(), std::string(23, 'A'));
}

TEST_F(FerrovoxBinary, EditsSurviveProgramSwitches)
{
    plugin->setProgram(3);
    plugin->setParameter(kParamInput, 0.3f);
    plugin->setProgram(5);
    // Read from the plug-in instead of written as a number, so the test does not depend on the
    // contents of the factory programs. The last check then shows that the edit in program 3 did
    // not leak into 5.
    const float inputOfProgram5 = plugin->getParameter(kParamInput);
    plugin->setProgram(3);
    EXPECT_EQ(plugin->getParameter(kParamInput), 0.3f);
    plugin->setProgram(5);
    EXPECT_EQ(plugin->getParameter(kParamInput), inputOfProgram5);
}

TEST_F(FerrovoxBinary, SetProgramAppliesAllTwentySixValuesWithoutTellingTheHost)
{
    plugin->setProgram(6);
    // Gives each parameter a different value from 0 to 1 in steps of 1/25, so a skipped or swapped
    // parameter cannot pass unnoticed.
    for (int i = 0; i < kNumParameters; ++i)
        plugin->setParameter(i, float(i) / 25.0f);
    plugin->setProgram(0);
    // Cleared after the edits and the first switch, so the count at the end covers nothing but the
    // return to program 6.
    plugin->clearRequests();
    plugin->setProgram(6);
    for (int i = 0; i < kNumParameters; ++i)
        EXPECT_EQ(plugin->getParameter(i), float(i) / 25.0f) << i;
    // An automate request would make the host treat the program change as knob movements by the
    // user, and possibly record them.
    EXPECT_EQ(plugin->countRequests(audioMasterAutomate), 0);
}

TEST_F(FerrovoxBinary, ResumeAsksForBothSecondPinsAndForMidi)
{
    plugin->clearRequests();
    plugin->resume();
    const std::vector<HostRequest> requests = plugin->requests();
    bool askedInput = false;
    bool askedOutput = false;
    // The index counts pins from 0, so 1 is the second. A value of 0 asks about an input pin and
    // any other value about an output pin.
    for (const HostRequest& r : requests)
        if (r.opcode == audioMasterPinConnected && r.index == 1)
            (r.value == 0 ? askedInput : askedOutput) = true;
    EXPECT_TRUE(askedInput);
    EXPECT_TRUE(askedOutput);
    // Once from resume itself and once from the base, because the effect receives MIDI events.
    EXPECT_EQ(plugin->countRequests(audioMasterWantMidi), 2);
    // Without clearing again, the two requests made by resume would still be counted after
    // suspend.
    plugin->clearRequests();
    plugin->suspend();
    EXPECT_EQ(plugin->countRequests(audioMasterWantMidi), 0);
}

// Adds a resumed effect and one stereo block: constant inputs of 0.5 and -0.5, and outputs preset
// to 7.0 to reveal writes.
class FerrovoxBinaryProcessing : public FerrovoxBinary
{
protected:
    void SetUp() override
    {
        FerrovoxBinary::SetUp();
        plugin->resume();
    }
    static constexpr int kFrames = 64;
    std::vector<float> inLeft = std::vector<float>(kFrames, 0.5f);
    std::vector<float> inRight = std::vector<float>(kFrames, -0.5f);
    std::vector<float> outLeft = std::vector<float>(kFrames, 7.0f);
    std::vector<float> outRight = std::vector<float>(kFrames, 7.0f);
    // These pointer arrays are initialised from the vectors, so they must be declared after them.
    // Resizing a vector in a test would leave its pointer dangling.
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};

    // Exact comparison is right here, since an unwritten sample still holds the very 7.0f it was
    // given.
    bool outputsUntouched() const
    {
        for (int i = 0; i < kFrames; ++i)
            if (outLeft[i] != 7.0f || outRight[i] != 7.0f) return false;
        return true;
    }
};

TEST_F(FerrovoxBinaryProcessing, EveryOutputSampleOfABlockIsWritten)
{
    plugin->setSampleRate(48000.0f);
    plugin->setBlockSize(kFrames);
    // The 7.0 preset would pass as a finite sample, so the outputs are refilled with NaN; a sample
    // the effect skips then fails the isfinite check.
    std::fill(outLeft.begin(), outLeft.end(), std::numeric_limits<float>::quiet_NaN());
    std::fill(outRight.begin(), outRight.end(), std::numeric_limits<float>::quiet_NaN());
    plugin->processReplacing(inputs, outputs, kFrames);
    for (int i = 0; i < kFrames; ++i)
    {
        EXPECT_TRUE(std::isfinite(outLeft[i])) << i;
        EXPECT_TRUE(std::isfinite(outRight[i])) << i;
    }
}

TEST_F(FerrovoxBinaryProcessing, BadBlocksLeaveTheOutputsAlone)
{
    // A block length of zero or less must be rejected before any loop or size calculation. INT_MIN
    // is included because it cannot be negated within an int.
    plugin->processReplacing(inputs, outputs, 0);
    plugin->processReplacing(inputs, outputs, -5);
    plugin->processReplacing(inputs, outputs, INT_MIN);
    plugin->processReplacing(nullptr, outputs, kFrames);
    plugin->processReplacing(inputs, nullptr, kFrames);
    // One missing channel drops the whole block: nothing may be written to the channels that are
    // present either.
    float* missingInput[2] = {inLeft.data(), nullptr};
    plugin->processReplacing(missingInput, outputs, kFrames);
    float* missingOutput[2] = {nullptr, outRight.data()};
    plugin->processReplacing(inputs, missingOutput, kFrames);
    // One check after all the calls is enough, because nothing in between puts the preset back, so
    // a changed sample from an earlier call would still be seen.
    EXPECT_TRUE(outputsUntouched());
}

TEST_F(FerrovoxBinaryProcessing, DeprecatedAccumulatingProcessAndDoublesAddNothing)
{
    AEffect* effect = plugin->aeffect();
    // Fatal, because the next line calls through this pointer. The entry has to exist even though
    // its call leaves the outputs as they were.
    ASSERT_NE(effect->process, nullptr);
    effect->process(effect, inputs, outputs, kFrames);
    ASSERT_NE(effect->processDoubleReplacing, nullptr);
    double doubles[kFrames] = {};
    double* channels[2] = {doubles, doubles};
    effect->processDoubleReplacing(effect, channels, channels, kFrames);
    EXPECT_TRUE(outputsUntouched());
}
