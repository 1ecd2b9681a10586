#pragma once
// MIDI control of one instance: the controller assignment map, MIDI learn, and the controller messages
// that drive parameters through the plug-in's own setParameter (the host is not told; this is not
// automation). The event thread (normally audio) calls handleMidiMessage / handleController; the editor's
// thread calls learnToggle; a small worker of the instance finishes learned assignments (map change and
// file write) off the audio thread. See zunMidiAssignments.cpp for how the threads share the state.

#include "params/zunAssignmentList.h"
#include "params/zunLearnHighlight.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <pthread.h>
#include <vector>

/// The plug-in's setParameter(index, normalised value 0..1), called on the event thread.
using zunSetParameterFn = void (*)(void* context, int32_t index, float normalisedValue) noexcept;

class zunMidiAssignments final
{
public:
    /// Empty map, learning idle. setParameter and context must outlive the object.
    zunMidiAssignments(zunSetParameterFn setParameter, void* context);
    /// Finishes a learned assignment still waiting, stops the worker; does not write the map otherwise.
    ~zunMidiAssignments();
    zunMidiAssignments(const zunMidiAssignments&) = delete;
    zunMidiAssignments& operator=(const zunMidiAssignments&) = delete;

    /// Replaces the map with the assignments file's content; a missing or unreadable file leaves the map
    /// as it is. Called once, at construction of the plug-in. Non-audio thread.
    void readAssignments();

    /// One MIDI message: a control change on any of the 16 channels (status 0xB0..0xBF) goes to
    /// handleController with the 7 bits of each data byte; every other message is ignored. Event thread.
    void handleMidiMessage(uint8_t status, uint8_t data1, uint8_t data2) noexcept;
    /// A control change, controller and value taken as signed 8-bit numbers. Idle: every assignment of
    /// the controller, in map order, gets value x 1/127 through setParameter. Learning: a controller
    /// seen twice in a row is assigned to the learn parameter. Event thread: never waits, allocates or
    /// does I/O; the map change and file write of a learn follow on the worker.
    void handleController(int8_t controller, int8_t value) noexcept;

    /// The Shift+Ctrl click on the control with this tag: starts learning it, moves learning to it from
    /// another control, or, when it is being learned already, removes all its assignments and stops.
    /// Editor thread (any non-audio thread).
    void learnToggle(int32_t parameterIndex);
    /// Applies a learn that a controller has completed and writes the file, if one is waiting. The worker
    /// does this within kLearnPollMs of the controller message; after this call returns it is done.
    /// Non-audio thread.
    void commitLearned();

    /// Who shows the learn highlight (the editor), or null. After this returns no call to the previous
    /// one is running or will start. Non-audio thread.
    void setHighlight(zunLearnHighlight* highlight);

    /// True while a control waits for its controller (a learn completed but not yet committed counts
    /// as finished).
    bool isLearning() const noexcept;
    /// The parameter being learned; meaningful while isLearning.
    int32_t learnParameter() const noexcept;
    /// A copy of the map as the event thread uses it now. Non-audio thread.
    zunAssignmentList assignments() const;

    /// The controller number of the last controller message seen while learning, shared by every
    /// instance of the process; -1 for none.
    static int8_t lastLearnController() noexcept;

    /// How often the worker looks for a completed learn, only while learning.
    static constexpr int kLearnPollMs = 10;

private:
    const zunAssignmentList* acquireMap() noexcept;
    /// Publishes next, the map after change, and merges the change into the file.
    void publishAndWrite(zunAssignmentList next, const zunAssignmentChange& change);
    void reclaimRetired();
    bool commitLearnedLocked();
    void highlightLocked(int32_t parameterIndex, bool on) noexcept;
    void startWorkerLocked();
    void runWorker();
    static void* workerMain(void* self);

    zunSetParameterFn setParameterFn;
    void* setParameterContext;

    // Learn state, learn parameter and a learned controller in one word (layout in the .cpp).
    std::atomic<uint64_t> learnWord;
    // The map the event thread reads, and the one it is reading now (null when none).
    std::atomic<const zunAssignmentList*> publishedMap;
    std::atomic<const zunAssignmentList*> eventThreadMap{nullptr};

    // Everything below belongs to the non-audio side and is guarded by editMutex.
    mutable std::mutex editMutex;
    std::vector<const zunAssignmentList*> retiredMaps;
    std::vector<zunAssignmentChange> unsavedChanges; ///< not yet in the file: the last write failed
    zunLearnHighlight* highlight = nullptr;
    std::condition_variable workerWake;
    pthread_t worker{};
    bool workerRunning = false;
    bool workerStop = false;
};
