// MIDI control of the plug-in object: control changes through processEvents, learning through the
// object, and learning on the editor's thread while the audio thread processes.

#include "shell/Ferrovox.h"

#include "tests/params/TemporaryDataHome.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// Atomic because the callback can be reached from the audio thread and from the test's own; a
// plain count needs no ordering, so relaxed adds do.
std::atomic<int> automationRequests{0};

intptr_t countingHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    if (opcode == audioMasterAutomate) automationRequests.fetch_add(1, std::memory_order_relaxed);
    return opcode == audioMasterVersion ? 2400 : 0;
}

VstMidiEvent midiEvent(uint8_t status, uint8_t data1, uint8_t data2, int32_t type = kVstMidiType)
{
    // Fields not set below stay zero. status carries the message kind in its high four bits and
    // the channel in its low four: 0xB5 is a control change on the sixth channel.
    VstMidiEvent event{};
    event.type = type;
    event.byteSize = sizeof(VstMidiEvent);
    event.midiData[0] = char(status);
    event.midiData[1] = char(data1);
    event.midiData[2] = char(data2);
    return event;
}

/// A host's event list of any length: the header followed by the pointers.
class EventList
{
public:
    explicit EventList(std::vector<VstMidiEvent> midi) : events(std::move(midi))
    {
        // sizeof(VstEvents) already counts the pointers declared in the struct, so there is room
        // to spare. The stored pointers lead into events, which must not be resized afterwards; a
        // copied EventList would still point at the source's events.
        storage.resize(sizeof(VstEvents) + events.size() * sizeof(VstEvent*));
        list()->numEvents = int32_t(events.size());
        for (size_t i = 0; i < events.size(); ++i)
            list()->events[i] = reinterpret_cast<VstEvent*>(&events[i]);
    }
    VstEvents* list() { return reinterpret_cast<VstEvents*>(storage.data()); }

private:
    std::vector<VstMidiEvent> events;
    std::vector<unsigned char> storage;
};

/// Every parameter's value, then every value of the current program's record.
std::vector<float> allValues(Ferrovox& effect)
{
    std::vector<float> values;
    for (int i = 0; i < kNumParameters; ++i)
        values.push_back(effect.getParameter(i));
    for (int i = 0; i < kNumParameters; ++i)
        values.push_back(effect.getProgramRecord(effect.getProgram()).value(i));
    return values;
}
} // namespace

class FerrovoxMidi : public testing::Test
{
protected:
    void SetUp() override { automationRequests = 0; }
    /// An instance that reads the assignments file holding text.
    std::unique_ptr<Ferrovox> withFile(const std::string& text)
    {
        // The file has to be there before the object is made, as the tests make no later call to
        // load it.
        data.writeFile(text);
        return std::make_unique<Ferrovox>(countingHost);
    }
    TemporaryDataHome data;
};

TEST_F(FerrovoxMidi, ControlChangesOnAnyChannelSetTheirParameterWithoutTellingTheHost)
{
    // A line holds a parameter index and a controller number: 21 is kParamFiltFreq, 74 the
    // controller. Data 127 gives 1.0 and 0 gives 0.0.
    auto effect = withFile("21 74\n");
    EventList full({midiEvent(0xB5, 74, 127)});
    EXPECT_EQ(effect->processEvents(full.list()), 1);
    EXPECT_EQ(effect->getParameter(kParamFiltFreq), 1.0f);
    EXPECT_EQ(effect->getProgramRecord(0).value(kParamFiltFreq), 1.0f);
    EventList zero({midiEvent(0xBF, 74, 0)});
    effect->processEvents(zero.list());
    EXPECT_EQ(effect->getParameter(kParamFiltFreq), 0.0f);
    EXPECT_EQ(automationRequests.load(), 0);
}

TEST_F(FerrovoxMidi, EveryOtherEventIsIgnored)
{
    auto effect = withFile("21 74\n");
    const float before = effect->getParameter(kParamFiltFreq);
    // Notes, pitch bend, pressure and program change carry 74 and 127 here too, so matching on the
    // data bytes alone would set the parameter. The last event has a control change's status but
    // not the MIDI event type.
    EventList others({midiEvent(0x90, 74, 127), midiEvent(0x80, 74, 127), midiEvent(0xE3, 74, 127),
                      midiEvent(0xA0, 74, 127), midiEvent(0xD0, 74, 127), midiEvent(0xC0, 74, 127),
                      midiEvent(0xB0, 74, 127, /* a SysEx event */ 6)});
    EXPECT_EQ(effect->processEvents(others.list()), 1);
    EXPECT_EQ(effect->getParameter(kParamFiltFreq), before);
    EXPECT_EQ(effect->processEvents(nullptr), 1);
}

TEST_F(FerrovoxMidi, AnAssignmentToAnIndexOutsideTheTableChangesNothing)
{
    // Controller 7 is assigned to index 30, so the events below do find an assignment but no
    // parameter. The -1 on the first line can match no data byte, as these run from 0 to 127.
    auto effect = withFile("5 -1\n30 7\n");
    const std::vector<float> before = allValues(*effect);
    EventList controller({midiEvent(0xB0, 7, 127), midiEvent(0xB0, 7, 0)});
    effect->processEvents(controller.list());
    EXPECT_EQ(allValues(*effect), before);
}

TEST_F(FerrovoxMidi, LearningThroughThePlugInAssignsAndWritesTheFile)
{
    auto effect = withFile("");
    effect->learnToggle(kParamFiltFreq);
    // Learning completes on the second event from the same controller; commitLearned must then run
    // before the file is read.
    EventList twice({midiEvent(0xB0, 74, 3), midiEvent(0xB0, 74, 4)});
    effect->processEvents(twice.list());
    effect->getMidiAssignments().commitLearned();
    EXPECT_EQ(data.fileText(), "21 74\n");
    EventList full({midiEvent(0xB0, 74, 127)});
    effect->processEvents(full.list());
    EXPECT_EQ(effect->getParameter(kParamFiltFreq), 1.0f);
}

// Also run under ThreadSanitizer (scripts/test-stages/30-tsan.sh selects "*Threads.*").
class FerrovoxMidiThreads : public FerrovoxMidi
{
};

TEST_F(FerrovoxMidiThreads, LearnToggleOnTheEditorThreadWhileTheAudioThreadProcesses)
{
    auto effect = withFile("9 1\n21 74\n");
    effect->resume();
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            constexpr int kBlock = 64;
            std::vector<float> left(kBlock), right(kBlock);
            float* inputs[] = {left.data(), right.data()};
            float* outputs[] = {left.data(), right.data()};
            for (int i = 0; !done.load(std::memory_order_relaxed); ++i)
            {
                // The same controller twice completes a learn whenever one is waiting.
                const uint8_t controller = uint8_t(74 + i % 3);
                // For i = 20 the controller is 76, the status 0xB4 and the value 20, so channel,
                // controller and value keep changing.
                EventList events({midiEvent(uint8_t(0xB0 | (i & 15)), controller, uint8_t(i & 127)),
                                  midiEvent(0x90, 60, 100), midiEvent(0xB3, controller, 1)});
                effect->processEvents(events.list());
                effect->processReplacing(inputs, outputs, kBlock);
            }
        });
    for (int i = 0; i < 150; ++i)
    {
        // i = 0, 1, 2 gives kParamHiKnob1, then kParamFiltFreq twice, so the toggle meets both a
        // change of parameter and a repeat.
        effect->learnToggle(i % 3 ? kParamFiltFreq : kParamHiKnob1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // The flag must be set before join, or the audio loop never ends. Committing after join means
    // no event can alter the assignments between writing the file and comparing it.
    done = true;
    audio.join();
    effect->getMidiAssignments().commitLearned();
    EXPECT_EQ(data.fileText(), effect->getMidiAssignments().assignments().toText());
}
