// The editor while other threads change the instance: host automation and program changes on one
// thread, audio on another, learn highlight requests on a third, and the editor's idle on the test's
// own. Run under ThreadSanitizer by the test stages; afterwards the controls show the final values.

#include "controls/CHighlightFrame.h"
#include "controls/CKQVKnob.h"
#include "editor/zunEditor.h"
#include "shell/Ferrovox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
intptr_t quietHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}
} // namespace

TEST(ZunEditorThreads, AutomationAudioAndLearnRequestsWhileTheEditorIdles)
{
    Ferrovox plugin(quietHost);
    plugin.setSampleRate(44100.0f);
    plugin.resume();
    auto* editor = static_cast<zunEditor*>(plugin.getEditor());
    ASSERT_TRUE(editor->openOffscreen());

    std::atomic<bool> stop{false};
    std::thread automation(
        [&]
        {
            for (int round = 0; round < 2000; ++round)
            {
                for (int index = 0; index < kNumParameters; ++index)
                    plugin.setParameter(index, static_cast<float>((round * 7 + index * 3) % 8) / 7.0f);
                if (round % 100 == 0) plugin.setProgram(round / 100 % Ferrovox::kNumPrograms);
            }
            stop.store(true);
        });
    std::thread audio(
        [&]
        {
            std::vector<float> in(64, 0.25f), outLeft(64), outRight(64);
            float* inputs[] = {in.data(), in.data()};
            float* outputs[] = {outLeft.data(), outRight.data()};
            while (!stop.load())
                plugin.processReplacing(inputs, outputs, 64);
        });
    std::thread learn(
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
                editor->highlightLearnControl(i % kNumParameters, i % 3 != 0);
        });
    while (!stop.load())
        editor->renderOffscreen();
    automation.join();
    audio.join();
    learn.join();

    editor->renderOffscreen();
    auto& frame = *static_cast<CHighlightFrame*>(editor->getFrame());
    for (int index = 0; index < kNumParameters; ++index)
        EXPECT_EQ(frame.getControl(index)->getValue(), plugin.getParameter(index)) << index;
    const bool midKnob2Active = static_cast<CKQVKnob*>(frame.getControl(14))->isActive();
    const int midType = static_cast<int>(plugin.getParameterManager().getReal(16));
    EXPECT_EQ(midKnob2Active, midType == 3 || midType == 4 || midType >= 6) << midType;
    editor->close();
}
