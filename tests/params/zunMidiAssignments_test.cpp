#include "params/zunMidiAssignments.h"

#include "params/zunAssignmentsFile.h"
#include "tests/params/TemporaryDataHome.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// Products of this constant are compared exactly, so a literal that rounds to another float would
// fail the value tests.
constexpr float kScale = 0.007874016f; // 1/127 as a float, by definition of the controller conversion
constexpr uint8_t kControlChange = 0xB0;

using Call = std::pair<int32_t, float>;

/// The plug-in side: records every setParameter call.
struct SetParameterRecorder
{
    // There is no lock here, so the calls of one recorder have to come from one thread; the thread
    // test that sends controllers uses CountingPlugin instead.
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
    // Hands over the requests made since the previous call and leaves the list empty, so each
    // expectation sees just the steps between two calls.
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
    // Taking the list once into a local gives begin and end from the same list, even while another
    // thread changes the map.
    const zunAssignmentList list = midi.assignments();
    return {list.all().begin(), list.all().end()};
}

/// The shared last learn controller back to "none", so each test starts from the state a process
/// starts in: an instance learning sees that controller once more and completes.
void forgetSharedController()
{
    const int8_t last = zunMidiAssignments::lastLearnController();
    if (last == -1) return;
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
        // No learn of the same parameter may be waiting here, because this toggle would then
        // cancel it and remove its assignments.
        midi.learnToggle(parameterIndex);
        midi.handleController(controller, 10);
        midi.handleController(controller, 11);
        // Without the commit, map and file would change at the worker's next poll, and
        // expectations right after learn() would race with it.
        midi.commitLearned();
    }

    // Members are destroyed in reverse order: midi goes first, while the recorder it calls and the
    // folder it writes to still exist.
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
    // A file line holds parameter then controller, while zunAssignment holds controller then
    // parameter: parameter 21 on controller 74 is "21 74" here and {74, 21} in the map
    // comparisons.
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
    // The second message ends the learn and clears the shared controller at once; storing the
    // assignment is left to the commit.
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
    // 75 differs from the remembered 74, so it takes its place as last controller instead of
    // completing the learn; the next 75 then matches.
    midi.handleController(75, 0);
    midi.commitLearned();
    EXPECT_TRUE(midi.isLearning());
    EXPECT_TRUE(entriesOf(midi).empty());
    // An optional without a value means that there is no file, which differs from the empty string
    // of a file without lines.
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
    // 64 / 127 is 0.503937 to six places, a check that does not rely on kScale.
    EXPECT_NEAR(plugin.calls[2].second, 0.503937, 5e-7);
}

TEST_F(ZunMidiAssignments, OneControllerOnTwoParametersMovesBothInTheOrderTheyWereLearned)
{
    learn(midi, 13, 1);
    learn(midi, 9, 1);
    midi.handleController(1, 127);
    // Parameter 13 was learned first, so it is called first, and the file lines keep the same
    // order.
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
    // The pair 9 on 1 exists already; it is taken out and put back at the end, which turns the
    // order 9, 13 into 13, 9.
    learn(midi, 9, 1);
    EXPECT_EQ(data.fileText(), "13 1\n9 1\n");
}

TEST_F(ZunMidiAssignments, ClickingTheLearnedControlAgainRemovesAllItsControllersFromMapAndFile)
{
    learn(midi, 21, 74);
    learn(midi, 21, 75);
    learn(midi, 9, 74);
    // The first toggle starts a learn and the second cancels it, which erases parameter 21 from
    // both 74 and 75 but leaves parameter 9 on 74.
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
        const std::vector<Call> expected =
            controlChange ? std::vector<Call>{{21, 1.0f}} : std::vector<Call>{};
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

TEST_F(ZunMidiAssignments, FileLinesWithControllerMinusOneOrIndicesOutsideTheTableAreSkipped)
{
    data.writeFile("5 -1\r\n30 7\r\n21 7\r\n");
    midi.readAssignments();
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{7, 21}}));
    midi.handleController(7, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{21, 1.0f}}));
    // A control tag that is no parameter is learned in memory (where it does nothing) but never
    // reaches the file, whose reader would skip it.
    learn(midi, 39, 2);
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{2, 39}, {7, 21}}));
    EXPECT_EQ(data.fileText(), "21 7\n");
}

TEST_F(ZunMidiAssignments, UnreadableFileTextEndsReadingAfterTheLastWholePair)
{
    for (const char* text :
         {"21 74\n%$#@!\n12 1\n", "21 74\n123456789012345678901234567890 1\n", "21 74\n12"})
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
    // The two maps differ from here on. A write stores the whole map of its own instance, so the
    // file holds what the latest writer had.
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
    // Moving a waiting learn switches the old control off before the new one on.
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{21, false}, {9, true}}));
    EXPECT_EQ(midi.learnParameter(), 9);
    midi.learnToggle(9);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{9, false}}));
    EXPECT_FALSE(midi.isLearning());
    learn(midi, 22, 3);
    EXPECT_EQ(editor.taken(), (std::vector<std::pair<int32_t, bool>>{{22, true}, {22, false}}));
    // midi belongs to the fixture and outlives this local editor, so the pointer has to be
    // withdrawn before the test body ends.
    midi.setHighlight(nullptr);
    midi.learnToggle(22);
    EXPECT_TRUE(editor.taken().empty());
}

TEST_F(ZunMidiAssignments, AControllerSeenBeforeLearningMovedCountsAsTheFirstMessage)
{
    midi.learnToggle(21);
    midi.handleController(74, 0);
    // Moving the learn to another parameter keeps the remembered 74, so one more message is enough
    // for parameter 9.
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
    midi.learnToggle(21); // cancels: removes nothing; the other's learn stays in the file
    EXPECT_EQ(data.fileText(), "9 74\n");
}

TEST_F(ZunMidiAssignments, TheWorkerCommitsALearnWithoutAnyFurtherCall)
{
    midi.learnToggle(21);
    midi.handleController(74, 0);
    midi.handleController(74, 0);
    // The time limit turns a worker that does not commit into a failed expectation rather than an
    // endless loop.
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
        // Declared after its recorder and therefore destroyed before it; destruction commits the
        // completed learn, so the file is complete once the block ends.
        zunMidiAssignments shortLived(SetParameterRecorder::record, &shortPlugin);
        shortLived.learnToggle(21);
        shortLived.handleController(74, 0);
        shortLived.handleController(74, 0);
    }
    EXPECT_EQ(data.fileText(), "21 74\n");
}

// A file of a million repeated lines holds one assignment: reading merges repeats, so the map, and
// with it a controller message, costs what a one-line file's does.
TEST_F(ZunMidiAssignments, AHugeFileOfRepeatedLinesGivesOneAssignment)
{
    std::string text;
    for (int i = 0; i < 1000000; ++i)
        text += "9 7\n";
    data.writeFile(text + "21 74\n");
    midi.readAssignments();
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{7, 9}}));
    midi.handleController(7, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{9, 1.0f}}));
}

// Two instances of one process each write only their own learn: neither loses the other's.
TEST_F(ZunMidiAssignments, TwoInstancesInOneProcessKeepBothLearnsInTheFile)
{
    SetParameterRecorder otherPlugin;
    zunMidiAssignments other(SetParameterRecorder::record, &otherPlugin);
    midi.readAssignments();
    other.readAssignments();
    learn(midi, 21, 74);
    learn(other, 9, 1);
    EXPECT_EQ(data.fileText(), "9 1\n21 74\n");
    midi.learnToggle(21);
    midi.learnToggle(21); // removes 21 from the file, leaves the other's learn
    EXPECT_EQ(data.fileText(), "9 1\n");
}

// A write that fails says so on standard error; the learn stays in memory, where it works, and goes to
// the file with the next write that succeeds.
TEST_F(ZunMidiAssignments, AFailedWriteIsReportedKeptInMemoryAndRetriedWithTheNext)
{
    std::filesystem::create_directories(data.root);
    std::ofstream(data.folder()) << "not a folder"; // the folder's name taken: nothing can be written
    testing::internal::CaptureStderr();
    learn(midi, 21, 74);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("could not save the MIDI assignments"), std::string::npos) << report;
    EXPECT_NE(report.find(data.file().string()), std::string::npos) << report;
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 21}}));
    midi.handleController(74, 127);
    EXPECT_EQ(plugin.calls, (std::vector<Call>{{21, 1.0f}}));

    std::filesystem::remove(data.folder());
    testing::internal::CaptureStderr();
    learn(midi, 9, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(data.fileText(), "9 1\n21 74\n");
}

TEST_F(ZunMidiAssignments, AReadOnlyFolderIsReportedAndTheLearnKeptInMemory)
{
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes into a read-only folder";
    data.writeFile("3 7\n");
    std::filesystem::permissions(data.folder(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    testing::internal::CaptureStderr();
    learn(midi, 21, 74);
    const std::string report = testing::internal::GetCapturedStderr();
    std::filesystem::permissions(data.folder(), std::filesystem::perms::owner_all);
    EXPECT_NE(report.find("could not save the MIDI assignments"), std::string::npos) << report;
    EXPECT_EQ(entriesOf(midi), (std::vector<zunAssignment>{{74, 21}}));
    EXPECT_EQ(data.fileText(), "3 7\n");
}

// Processes share the file too: eight processes learning all 26 parameters at the same time, each on a
// controller of its own, leave all 208 assignments in it.
TEST_F(ZunMidiAssignments, EightProcessesOfTwentySixLearnsEachKeepAllOfThem)
{
    constexpr int kProcesses = 8;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(start[1]);
            char go;
            const bool started = ::read(start[0], &go, 1) == 0; // every child starts when the pipe closes
            SetParameterRecorder ignored;
            zunMidiAssignments learner(SetParameterRecorder::record, &ignored);
            for (int parameter = 0; parameter < kNumParameters; ++parameter)
                learn(learner, parameter, int8_t(10 + process));
            std::_Exit(started ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (pid_t child : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const zunAssignmentList file = zunAssignmentList::fromText(data.fileText().value_or(""));
    EXPECT_EQ(file.all().size(), size_t(kProcesses * kNumParameters));
    for (int process = 0; process < kProcesses; ++process)
        EXPECT_EQ(file.of(int8_t(10 + process)).size(), size_t(kNumParameters)) << process;
}

// Thread tests: also run under ThreadSanitizer (scripts/test-stages/30-tsan.sh selects "*Threads.*").

namespace
{
/// The plug-in side for thread tests: counts calls and checks indices without any lock.
struct CountingPlugin
{
    // Relaxed counting is enough, because the totals are read after the event thread has been
    // joined.
    std::atomic<int> calls{0};
    std::atomic<int> badIndices{0};
    static void set(void* context, int32_t index, float value) noexcept
    {
        auto* self = static_cast<CountingPlugin*>(context);
        self->calls.fetch_add(1, std::memory_order_relaxed);
        // The upper bound 26 matches the i % 27 of the learning loop, and the values sent, 0 to
        // 127, scale to 0 to 1.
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
        if (i % 5 == 0) shared.learnToggle(i % 27);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    done = true;
    eventThread.join();
    shared.commitLearned();
    if (shared.isLearning()) shared.learnToggle(shared.learnParameter());

    EXPECT_GT(counting.calls.load(), 0);
    EXPECT_EQ(counting.badIndices.load(), 0);
    for (const zunAssignment& a : entriesOf(shared))
    {
        EXPECT_GE(a.controller, 1);
        EXPECT_LE(a.controller, 3);
    }
    // With no other writer the file is the map as it stands, but for tags outside the table.
    zunAssignmentList storable;
    for (const zunAssignment& a : entriesOf(shared))
        if (zunAssignmentList::isStorable(a.controller, a.parameterIndex))
            storable.add(a.controller, a.parameterIndex);
    EXPECT_EQ(data.fileText(), storable.toText());
}

TEST_F(ZunMidiAssignmentsThreads, TwoInstancesLearningAtOnceNeverTearTheFileNorLoseALearn)
{
    // Each instance learns every parameter on a controller of its own, on a thread of its own, while a
    // reader watches the file: every text it sees must be whole (one the writer could have written),
    // and at the end the file holds both instances' learns.
    SetParameterRecorder ignored;
    zunMidiAssignments first(SetParameterRecorder::record, &ignored);
    zunMidiAssignments second(SetParameterRecorder::record, &ignored);
    // The last learn controller is shared by the process, so the two controller messages of a learn
    // take turns; the commits, which merge into the file, run at the same time.
    std::mutex learnTurn;
    auto learnAll = [&learnTurn](zunMidiAssignments& midi, int8_t controller)
    {
        for (int parameter = 0; parameter < kNumParameters; ++parameter)
        {
            {
                std::lock_guard turn(learnTurn);
                midi.learnToggle(parameter);
                midi.handleController(controller, 0);
                midi.handleController(controller, 0);
            }
            midi.commitLearned();
        }
    };
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader(
        [&]
        {
            while (!stop.load())
                if (const std::optional<std::string> text = data.fileText())
                    torn += zunAssignmentList::fromText(*text).toText() != *text;
        });
    std::thread a(learnAll, std::ref(first), int8_t(1));
    std::thread b(learnAll, std::ref(second), int8_t(2));
    a.join();
    b.join();
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    const zunAssignmentList file = zunAssignmentList::fromText(data.fileText().value_or(""));
    EXPECT_EQ(file.of(1).size(), size_t(kNumParameters));
    EXPECT_EQ(file.of(2).size(), size_t(kNumParameters));
}
