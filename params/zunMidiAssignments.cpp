#include "params/zunMidiAssignments.h"

#include "params/zunAssignmentsFile.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

// How the threads share the state, without a data race and without the event thread ever waiting:
//
// - The map is immutable once published. The non-audio side (learnToggle, commitLearned, the worker,
//   all under editMutex) builds a changed copy, swaps it into publishedMap and retires the old one.
//   The event thread announces the map it is about to read in eventThreadMap and checks that it is
//   still the published one (a single-reader hazard pointer). A retired map is freed, on the non-audio
//   side, only once the event thread no longer announces it; at most one retired map can be held back.
// - Learn state, learn parameter and a learned controller form one 64-bit atomic word. The editor's
//   thread moves it between idle and learning with compare-and-swap; the event thread, on the second
//   message of a controller, swaps learning(p) for learned(c, p) and does nothing else: no map change,
//   no file write, no system call. The learned word is the single-slot hand-off to the non-audio side,
//   and only that side leaves it (back to idle), so a second learn cannot start before the first is
//   committed: learnToggle commits first.
// - The worker is a thread of this instance, started by the first learnToggle. It sleeps on workerWake
//   without a timeout while nothing is being learned, and polls the word every kLearnPollMs while a
//   control is being learned, so the event thread needs no notify (a notify would be a system call).
//
// Word layout: bits 0..31 the learn parameter, bits 32..39 the learned controller, bits 40..41 the state.

namespace
{
enum class LearnState : uint64_t
{
    idle = 0,
    learning = 1,
    learned = 2 // a controller completed the learn; waiting for the non-audio side to commit it
};

constexpr int kControllerShift = 32;
constexpr int kStateShift = 40;
constexpr uint64_t kIdleWord = 0;
constexpr int8_t kNoController = -1;
// 1/127 as a 32-bit float: MIDI value 127 gives exactly 1.
constexpr float kControllerScale = 0.007874016f;

// Process-wide, as MIDI learn has always been: a controller seen by one learning instance counts for all.
std::atomic<int8_t> sharedLastLearnController{kNoController};

constexpr LearnState stateOf(uint64_t word) noexcept
{
    return LearnState(word >> kStateShift);
}

constexpr int32_t parameterOf(uint64_t word) noexcept
{
    return int32_t(uint32_t(word));
}

constexpr int8_t controllerOf(uint64_t word) noexcept
{
    return int8_t(uint8_t(word >> kControllerShift));
}

constexpr uint64_t makeWord(LearnState state, int8_t controller, int32_t parameterIndex) noexcept
{
    return uint64_t(state) << kStateShift | uint64_t(uint8_t(controller)) << kControllerShift |
           uint64_t(uint32_t(parameterIndex));
}
} // namespace

zunMidiAssignments::zunMidiAssignments(zunSetParameterFn setParameter, void* context)
    : setParameterFn(setParameter), setParameterContext(context), learnWord(kIdleWord),
      publishedMap(new zunAssignmentList)
{
}

zunMidiAssignments::~zunMidiAssignments()
{
    {
        std::lock_guard lock(editMutex);
        workerStop = true;
    }
    workerWake.notify_all();
    if (workerRunning) pthread_join(worker, nullptr);
    commitLearned();
    // The host no longer delivers events, so no map is announced any more.
    delete publishedMap.load();
    for (const zunAssignmentList* map : retiredMaps)
        delete map;
}

void zunMidiAssignments::readAssignments()
{
    std::string text;
    if (!zunAssignmentsFile::read(text)) return;
    zunAssignmentList next = zunAssignmentList::fromText(text);
    std::lock_guard lock(editMutex);
    // The old map goes through the retired list like any other.
    retiredMaps.push_back(publishedMap.exchange(new zunAssignmentList(std::move(next))));
    reclaimRetired();
}

void zunMidiAssignments::handleMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept
{
    constexpr uint8_t kStatusKindMask = 0xF0;
    constexpr uint8_t kControlChange = 0xB0;
    // MIDI data bytes carry 7 bits; a host may hand over the eighth set, which is not part of the value.
    constexpr uint8_t kDataMask = 0x7F;
    if ((status & kStatusKindMask) == kControlChange)
        handleController(int8_t(data1 & kDataMask), int8_t(data2 & kDataMask));
}

void zunMidiAssignments::handleController(int8_t controller, int8_t value) noexcept
{
    uint64_t word = learnWord.load(std::memory_order_acquire);
    while (stateOf(word) == LearnState::learning)
    {
        if (controller != sharedLastLearnController.load(std::memory_order_relaxed))
        {
            sharedLastLearnController.store(controller, std::memory_order_relaxed);
            return;
        }
        // A failed swap means the editor moved learning meanwhile: look at the new word again.
        const uint64_t learned = makeWord(LearnState::learned, controller, parameterOf(word));
        if (learnWord.compare_exchange_weak(word, learned, std::memory_order_acq_rel,
                                            std::memory_order_acquire))
        {
            sharedLastLearnController.store(kNoController, std::memory_order_relaxed);
            return;
        }
    }

    const float normalisedValue = float(value) * kControllerScale;
    const zunAssignmentList* map = acquireMap();
    for (const zunAssignment& assignment : map->of(controller))
        setParameterFn(setParameterContext, assignment.parameterIndex, normalisedValue);
    eventThreadMap.store(nullptr, std::memory_order_release);
}

const zunAssignmentList* zunMidiAssignments::acquireMap() noexcept
{
    // Announce, then confirm: once the announcement is visible the non-audio side will not free the map,
    // and if the map was swapped before that, the second load sees the swap and we announce again.
    const zunAssignmentList* map = publishedMap.load();
    for (;;)
    {
        eventThreadMap.store(map);
        const zunAssignmentList* again = publishedMap.load();
        if (again == map) return map;
        map = again;
    }
}

void zunMidiAssignments::learnToggle(int32_t parameterIndex)
{
    std::lock_guard lock(editMutex);
    commitLearnedLocked();
    for (;;)
    {
        uint64_t word = learnWord.load(std::memory_order_acquire);
        const LearnState state = stateOf(word);
        if (state == LearnState::learned)
        {
            commitLearnedLocked();
            continue;
        }
        const int32_t learning = parameterOf(word);
        if (state == LearnState::learning && learning == parameterIndex)
        {
            // The same control again: forget all of its controllers and stop learning.
            if (!learnWord.compare_exchange_strong(word, kIdleWord, std::memory_order_acq_rel)) continue;
            const zunAssignmentChange change{zunAssignmentChange::Kind::removeParameter, 0, parameterIndex};
            zunAssignmentList next = *publishedMap.load();
            next.apply(change);
            publishAndWrite(std::move(next), change);
            highlightLocked(parameterIndex, false);
            return;
        }
        const uint64_t next = makeWord(LearnState::learning, kNoController, parameterIndex);
        if (!learnWord.compare_exchange_strong(word, next, std::memory_order_acq_rel)) continue;
        if (state == LearnState::learning) highlightLocked(learning, false);
        highlightLocked(parameterIndex, true);
        startWorkerLocked();
        workerWake.notify_all();
        return;
    }
}

void zunMidiAssignments::commitLearned()
{
    std::lock_guard lock(editMutex);
    commitLearnedLocked();
}

bool zunMidiAssignments::commitLearnedLocked()
{
    uint64_t word = learnWord.load(std::memory_order_acquire);
    // The event thread never changes a learned word, so the swap can only fail if nothing waits.
    if (stateOf(word) != LearnState::learned ||
        !learnWord.compare_exchange_strong(word, kIdleWord, std::memory_order_acq_rel))
        return false;
    const int8_t controller = controllerOf(word);
    const int32_t parameterIndex = parameterOf(word);
    // Learning again on the same controller moves the assignment to the end, never doubles it.
    const zunAssignmentChange change{zunAssignmentChange::Kind::learn, controller, parameterIndex};
    zunAssignmentList next = *publishedMap.load();
    next.apply(change);
    publishAndWrite(std::move(next), change);
    highlightLocked(parameterIndex, false);
    return true;
}

void zunMidiAssignments::publishAndWrite(zunAssignmentList next, const zunAssignmentChange& change)
{
    retiredMaps.push_back(publishedMap.exchange(new zunAssignmentList(std::move(next))));
    reclaimRetired();
    // Only this instance's changes reach the file, merged into what other instances and processes
    // wrote. The map in memory stands whether or not the file could be written; changes not yet
    // written go again with the next one.
    unsavedChanges.push_back(change);
    const int error = zunAssignmentsFile::merge(unsavedChanges);
    if (error == 0)
    {
        unsavedChanges.clear();
        return;
    }
    // The one message the effect ever prints: without it a lost learn would go unnoticed until the next
    // session.
    std::fprintf(stderr,
                 "Ferrovox: could not save the MIDI assignments to \"%s\" (%s); %zu change(s) kept in "
                 "memory and tried again with the next one\n",
                 zunAssignmentsFile::path().c_str(), std::strerror(error), unsavedChanges.size());
}

void zunMidiAssignments::reclaimRetired()
{
    const zunAssignmentList* inUse = eventThreadMap.load();
    std::erase_if(retiredMaps,
                  [inUse](const zunAssignmentList* map)
                  {
                      if (map == inUse) return false;
                      delete map;
                      return true;
                  });
}

void zunMidiAssignments::setHighlight(zunLearnHighlight* newHighlight)
{
    std::lock_guard lock(editMutex);
    highlight = newHighlight;
}

void zunMidiAssignments::highlightLocked(int32_t parameterIndex, bool on) noexcept
{
    if (highlight) highlight->highlightLearnControl(parameterIndex, on);
}

bool zunMidiAssignments::isLearning() const noexcept
{
    return stateOf(learnWord.load(std::memory_order_acquire)) == LearnState::learning;
}

int32_t zunMidiAssignments::learnParameter() const noexcept
{
    return parameterOf(learnWord.load(std::memory_order_acquire));
}

zunAssignmentList zunMidiAssignments::assignments() const
{
    std::lock_guard lock(editMutex);
    return *publishedMap.load();
}

int8_t zunMidiAssignments::lastLearnController() noexcept
{
    return sharedLastLearnController.load(std::memory_order_relaxed);
}

void zunMidiAssignments::startWorkerLocked()
{
    // Without a worker (the system refused a thread) a learn is committed by the next learnToggle,
    // commitLearned or the destructor instead.
    if (!workerRunning && !workerStop)
        workerRunning = pthread_create(&worker, nullptr, workerMain, this) == 0;
}

void* zunMidiAssignments::workerMain(void* self)
{
    static_cast<zunMidiAssignments*>(self)->runWorker();
    return nullptr;
}

void zunMidiAssignments::runWorker()
{
    std::unique_lock lock(editMutex);
    while (!workerStop)
    {
        commitLearnedLocked();
        if (isLearning())
            workerWake.wait_for(lock, std::chrono::milliseconds(kLearnPollMs));
        else
            workerWake.wait(lock);
    }
}
