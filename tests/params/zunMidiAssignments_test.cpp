#include "params/zunMidiAssignments.h"

#include "params/zunAssignmentsFile.h"
#include "tests/params/TemporaryDataHome.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace
{
constexpr float kScale = 0.007874016f; // 1/127 as a float, by definition of the controller conversion
constexpr uint8_t kControlChange = 0xB0;

using Call = std::pair<int32_t, float>;

/// The plug-in side: records every setParameter call.
struct SetParameterRecorder
{
    std::vector<Call> calls;
    static void record(void* context, int32_t index, float value) noexcept
    {
        static_cast<SetParameterRecorder*>(context)->calls.emplace_back(index, value);
    }
};

/// The editor side: records every highlight request, from whichever thread.
class HighlightRecorder final : public zunLearnHighlight
{
public:
    void highlightLearnControl(int32_t parameterIndex, bool on) noexcept override
    {
        std::lock_guard lock(mutex);
        requests.emplace_back(parameterIndex, on);
    }
    std::vector<std::pair<int32_t, bool>> taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(requests, {});
    }

private:
    std::mutex mutex;
    std::vector<std::pair<int32_t, bool>> requests;
};

std::vector<zunAssignment> entriesOf(const zunMidiAssignments& midi)
{
    const zunAssignmentList list = midi.assignments();
    return {list.all().begin(), list.all().end()};
}

/// The shared last learn controller back to "none", so each test starts from the state a process
/// starts in: an instance learning sees that controller once more and completes.
void forgetSharedController()
{
    const int8_t last = zunMidiAssignments::lastLearnController();
    if (last == -1)
        return;
    SetParameterRecorder ignored;
    zunMidiAssignments scratch(SetParameterRecorder::record, &ignored);
    scratch.learnToggle(0);
    scratch.handleController(last, 0);
}
} // namespace

class ZunMidiAssignments : public testing::Test
{
protected:
    void SetUp() override { forgetSharedController(); }
    void TearDown() override { forgetSharedController(); }

    /// Shift+Ctrl click on the control, the controller moved twice, the learn committed.
    static void learn(zunMidiAssignments& midi, int32_t parameterIndex, int8_t controller)
    {
        midi.learnToggle(parameterIndex);
        midi.handleController(controller, 10);
        midi.handleController(controller, 11);
        midi.commitLearned();
    }

    TemporaryDataHome data;
    SetParameterRecorder plugin;
    zunMidiAssignments midi{SetParameterRecorder::record, &plugin};
};

TEST_F(ZunMidiAssignments, ANewInstanceWithoutAFileHasNoAssignmentsAndCreatesTheFolderOnItsFirstWrite)
{
    midi.readAssignments();
    EXPECT_TRUE(entriesOf(midi).empty());
    EXPECT_FALSE(midi.isLearning());
    midi.handleController(74, 127);
    EXPECT_TRUE(plugin.calls.empty());
    EXPECT_FALSE(std::filesystem::exists(data.folder()));

    learn(midi, 21, 74);
    EXPECT_TRUE(std::filesystem::is_directory(data.folder()));
    EXPECT_EQ(data.fileText(), "21 74\n");
}

TEST_F(ZunMidiAssignments, AControllerMovedTwiceWhileLearningIsAssignedOnceCommitted)
{
    midi.learnToggle(21);
    EXPECT_TRUE(midi.isLearning());
    EXPECT_EQ(midi.learnParameter(), 21);
    midi.handleController(74, 5);
    EXPECT_TRUE(midi.isLearning());
    EXPECT_EQ(zunMidiAssignments::lastLearnController(), 74);
    midi.handleController(74, 6);
    EXPECT_FALSE(midi.isLearning());
    EXPECT_EQ(zunMidiAssignments::lastLearnController(), -1);
    EXPECT_TRUE(plugin.calls.empty()); // learning messages set no parameter

    midi.commitLearned();
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 21}}));
    EXPECT_EQ(data.fileText(), "21 74\n");
}

TEST_F(ZunMidiAssignments, AnotherControllerInBetweenAssignsNothingUntilItComesAgain)
{
    midi.learnToggle(21);
    midi.handleController(74, 0);
    midi.handleController(75, 0);
    midi.commitLearned();
    EXPECT_TRUE(midi.isLearning());
    EXPECT_TRUE(entriesOf(midi).empty());
    EXPECT_FALSE(data.fileText());

    midi.handleController(75, 0);
    midi.commitLearned();
    EXPECT_FALSE(midi.isLearning());
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{75, 21}}));
    EXPECT_EQ(data.fileText(), "21 75\n");
}

TEST_F(ZunMidiAssignments, ControllerValuesReachSetParameterAsValueTimesOneOver127)
{
    learn(midi, 21, 74);
    for (int8_t value : {0, 1, 64, 126, 127})
        midi.handleController(74, value);
    const std::vector<Call> expected = {
        {21, 0.0f}, {21, 1 * kScale}, {21, 64 * kScale}, {21, 126 * kScale}, {21, 1.0f}};
    EXPECT_EQ(plugin.calls, expected);
    EXPECT_NEAR(plugin.calls[2].second, 0.503937, 5e-7);
}

TEST_F(ZunMidiAssignments, OneControllerOnTwoParametersMovesBothInTheOrderTheyWereLearned)
{
    learn(midi, 13, 1);
    learn(midi, 9, 1);
    midi.handleController(1, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{13, 1.0f}, {9, 1.0f}}));
    EXPECT_EQ(data.fileText(), "13 1\n9 1\n");
}

TEST_F(ZunMidiAssignments, LearningAgainOnTheSameControllerDoesNotDoubleItAndAnotherControllerAdds)
{
    learn(midi, 21, 74);
    learn(midi, 21, 74);
    EXPECT_EQ(data.fileText(), "21 74\n");
    learn(midi, 21, 75);
    EXPECT_EQ(data.fileText(), "21 74\n21 75\n");
    midi.handleController(74, 0);
    midi.handleController(75, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{21, 0.0f}, {21, 1.0f}}));
}

TEST_F(ZunMidiAssignments, RelearningMovesTheAssignmentBehindTheOthersOfItsController)
{
    learn(midi, 9, 1);
    learn(midi, 13, 1);
    learn(midi, 9, 1);
    EXPECT_EQ(data.fileText(), "13 1\n9 1\n");
}

TEST_F(ZunMidiAssignments, ClickingTheLearnedControlAgainRemovesAllItsControllersFromMapAndFile)
{
    learn(midi, 21, 74);
    learn(midi, 21, 75);
    learn(midi, 9, 74);
    midi.learnToggle(21);
    midi.learnToggle(21);
    EXPECT_FALSE(midi.isLearning());
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 9}}));
    EXPECT_EQ(data.fileText(), "9 74\n");
    midi.handleController(75, 127);
    EXPECT_TRUE(plugin.calls.empty());
}

TEST_F(ZunMidiAssignments, OnlyControlChangesDriveParametersOnEveryChannel)
{
    learn(midi, 21, 74);
    for (int status = 0x80; status <= 0xFF; ++status)
    {
        plugin.calls.clear();
        midi.handleMidiMessage(uint8_t(status), 74, 127);
        const bool controlChange = (status & 0xF0) == kControlChange;
        const std::vector<Call> expected = controlChange ? std::vector<Call>{{21, 1.0f}} : std::vector<Call>{};
        EXPECT_EQ(plugin.calls, expected) << std::hex << status;
    }
}

// MIDI data bytes carry 7 bits; a host that sets the eighth must not reach another controller or a
// value outside 0..1.
TEST_F(ZunMidiAssignments, DataBytesAreTakenAsSevenBits)
{
    data.writeFile("3 0\n4 127\n");
    midi.readAssignments();
    midi.handleMidiMessage(kControlChange, 0x80, 0xFF);
    midi.handleMidiMessage(kControlChange, 0xFF, 0x80);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{3, 127 * kScale}, {4, 0.0f}}));
}

TEST_F(ZunMidiAssignments, FileLinesWithControllerMinusOneAreSkippedAndOtherIndicesKept)
{
    data.writeFile("5 -1\r\n30 7\r\n");
    midi.readAssignments();
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{7, 30}}));
    midi.handleController(7, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{30, 1.0f}})); // the plug-in's setParameter ignores 30
    learn(midi, 39, 2); // a control tag that is no parameter is learned like any other
    EXPECT_EQ(data.fileText(), "39 2\n30 7\n");
}

TEST_F(ZunMidiAssignments, UnreadableFileTextEndsReadingAfterTheLastWholePair)
{
    for (const char* text : {"21 74\n%$#@!\n12 1\n", "21 74\n123456789012345678901234567890 1\n", "21 74\n12"})
    {
        data.writeFile(text);
        zunMidiAssignments reader(SetParameterRecorder::record, &plugin);
        reader.readAssignments();
        EXPECT_EQ(entriesOf(reader), (std::vector<zunAssignment>{{74, 21}})) << text;
    }
}

TEST_F(ZunMidiAssignments, ASecondInstanceStartedLaterReadsWhatTheFirstWroteAndKeepsItsOwnMap)
{
    midi.readAssignments();
    learn(midi, 21, 74);
    SetParameterRecorder secondPlugin;
    zunMidiAssignments second(SetParameterRecorder::record, &secondPlugin);
    second.readAssignments();
    EXPECT_EQ(entriesOf(second), (std::vector<zunAssignment>{{74, 21}}));

    // Running instances do not re-read: the first's next learn does not reach the second.
    learn(midi, 9, 1);
    EXPECT_EQ(entriesOf(second), (std::vector<zunAssignment>{{74, 21}}));
    second.handleController(1, 127);
    EXPECT_TRUE(secondPlugin.calls.empty());
}

TEST_F(ZunMidiAssignments, HighlightFollowsStartMoveCancelAndCompletion)
{
    HighlightRecorder editor;
    midi.setHighlight(&editor);
    midi.learnToggle(21);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{21, true}}));
    midi.learnToggle(9);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{21, false}, {9, true}}));
    EXPECT_EQ(midi.learnParameter(), 9);
    midi.learnToggle(9);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{9, false}}));
    EXPECT_FALSE(midi.isLearning());
    learn(midi, 22, 3);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{22, true}, {22, false}}));
    midi.setHighlight(nullptr);
    midi.learnToggle(22);
    EXPECT_TRUE(editor.taken().empty());
}

TEST_F(ZunMidiAssignments, AControllerSeenBeforeLearningMovedCountsAsTheFirstMessage)
{
    midi.learnToggle(21);
    midi.handleController(74, 0);
    midi.learnToggle(9);
    midi.handleController(74, 0);
    midi.commitLearned();
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 9}}));
}

TEST_F(ZunMidiAssignments, TheLastLearnControllerIsSharedByAllInstances)
{
    SetParameterRecorder otherPlugin;
    zunMidiAssignments other(SetParameterRecorder::record, &otherPlugin);
    midi.learnToggle(21);
    other.learnToggle(9);
    midi.handleController(74, 0);
    other.handleController(74, 0);
    other.commitLearned();
    midi.commitLearned();
    EXPECT_TRUE(midi.isLearning());
    EXPECT_EQ(entriesOf(other), (std::vector<zunAssignment>{{74, 9}}));
    midi.learnToggle(21); // cancels: removes nothing, writes its own (empty) map
    EXPECT_EQ(data.fileText(), "");
}

TEST_F(ZunMidiAssignments, TheWorkerCommitsALearnWithoutAnyFurtherCall)
{
    midi.learnToggle(21);
    midi.handleController(74, 0);
    midi.handleController(74, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (entriesOf(midi).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(zunMidiAssignments::kLearnPollMs));
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 21}}));
    EXPECT_EQ(data.fileText(), "21 74\n");
}

TEST_F(ZunMidiAssignments, ALearnCompletedJustBeforeDestructionIsStillWritten)
{
    {
        SetParameterRecorder shortPlugin;
        zunMidiAssignments shortLived(SetParameterRecorder::record, &shortPlugin);
        shortLived.learnToggle(21);
        shortLived.handleController(74, 0);
        shortLived.handleController(74, 0);
    }
    EXPECT_EQ(data.fileText(), "21 74\n");
}

// Thread tests: also run under ThreadSanitizer (scripts/test-stages/30-tsan.sh selects "*Threads.*").

namespace
{
/// The plug-in side for thread tests: counts calls and checks indices without any lock.
struct CountingPlugin
{
    std::atomic<int> calls{0};
    std::atomic<int> badIndices{0};
    static void set(void* context, int32_t index, float value) noexcept
    {
        auto* self = static_cast<CountingPlugin*>(context);
        self->calls.fetch_add(1, std::memory_order_relaxed);
        if (index < 0 || index > 26 || value < 0.0f || value > 1.0f)
            self->badIndices.fetch_add(1, std::memory_order_relaxed);
    }
};
} // namespace

class ZunMidiAssignmentsThreads : public ZunMidiAssignments
{
};

TEST_F(ZunMidiAssignmentsThreads, LearningOnTheEditorThreadWhileControllersArriveOnTheEventThread)
{
    CountingPlugin counting;
    zunMidiAssignments shared(CountingPlugin::set, &counting);
    learn(shared, 0, 1);
    std::atomic<bool> done{false};
    std::thread eventThread(
        [&]
        {
            for (int i = 0; !done.load(std::memory_order_relaxed); ++i)
                shared.handleMidiMessage(uint8_t(kControlChange | (i & 15)), uint8_t(1 + (i / 2) % 3),
                                         uint8_t(i % 128));
        });
    for (int i = 0; i < 200; ++i)
    {
        shared.learnToggle(i % 27);
        if (i % 5 == 0)
            shared.learnToggle(i % 27);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
    eventThread.join();
    shared.commitLearned();
    if (shared.isLearning())
        shared.learnToggle(shared.learnParameter());

    EXPECT_GT(counting.calls.load(), 0);
    EXPECT_EQ(counting.badIndices.load(), 0);
    for (const zunAssignment& a : entriesOf(shared))
    {
        EXPECT_GE(a.controller, 1);
        EXPECT_LE(a.controller, 3);
    }
    // The last write is the map as it stands.
    EXPECT_EQ(data.fileText(), shared.assignments().toText());
}

TEST_F(ZunMidiAssignmentsThreads, TwoInstancesWritingInTurnOrAtOnceNeverTearTheFile)
{
    // Each instance starts from a long map of its own, so any mix of their texts would show.
    zunAssignmentList firstMap;
    zunAssignmentList secondMap;
    for (int i = 0; i < 400; ++i)
        firstMap.add(int8_t(i % 100), i % 20);
    for (int i = 0; i < 300; ++i)
        secondMap.add(int8_t(i % 90), i % 19 + 1);
    data.writeFile(firstMap.toText());
    SetParameterRecorder ignored;
    zunMidiAssignments first(SetParameterRecorder::record, &ignored);
    first.readAssignments();
    data.writeFile(secondMap.toText());
    zunMidiAssignments second(SetParameterRecorder::record, &ignored);
    second.readAssignments();
    // Learning a parameter neither map holds and cancelling writes the instance's whole map.
    auto writeOnce = [](zunMidiAssignments& midi)
    {
        midi.learnToggle(25);
        midi.learnToggle(25);
    };

    writeOnce(first);
    EXPECT_EQ(data.fileText(), firstMap.toText());
    writeOnce(second);
    EXPECT_EQ(data.fileText(), secondMap.toText());
    writeOnce(first);
    EXPECT_EQ(data.fileText(), firstMap.toText());

    std::atomic<bool> stop{false};
    auto writer = [&](zunMidiAssignments& midi)
    {
        while (!stop.load())
            writeOnce(midi);
    };
    std::thread a(writer, std::ref(first));
    std::thread b(writer, std::ref(second));
    int torn = 0;
    for (int i = 0; i < 200; ++i)
    {
        const std::optional<std::string> text = data.fileText();
        torn += text != firstMap.toText() && text != secondMap.toText();
    }
    stop = true;
    a.join();
    b.join();
    EXPECT_EQ(torn, 0);
}
