// The editor's cost per idle call, as the host pays it on its GUI thread: with nothing changed, and
// with all three meters moving (a new bar height on every call), at zoom 1 and 2, drawn off-screen and,
// under a private Xvfb, through the window (event pump, drawing, copy to the server and flush).

#include "editor/zunEditor.h"
#include "host/x11/X11HostDisplay.h"
#include "host/x11/XvfbServer.h"
#include "shell/Ferrovox.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
intptr_t versionOnlyHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

/// Band levels that the benchmark moves; the rest of the instance is the real one.
class MovingLevels final : public zunEditorHost
{
public:
    void editorBeginEdit(int32_t) noexcept override {}
    void editorEndEdit(int32_t) noexcept override {}
    void editorLearnToggle(int32_t) noexcept override {}
    zunBandLevels editorBandLevels() const noexcept override { return levels; }
    int editorEngineType(int32_t) const noexcept override { return 4; }

    /// Swings the levels so each meter's bar changes height on every call when moving.
    void step(bool moving) noexcept
    {
        if (!moving) return;
        phase += 1;
        const float level = 0.5f + 0.45f * std::sin(static_cast<float>(phase) * 0.7f);
        levels = {level, 1.0f - level, level * 0.5f};
    }

private:
    zunBandLevels levels;
    int phase = 0;
};

std::string label(bool moving, int zoom)
{
    return std::string(moving ? "meters moving" : "nothing changed") + ", zoom " + std::to_string(zoom);
}

void BM_EditorIdleOffscreen(benchmark::State& state)
{
    const bool moving = state.range(0) != 0;
    const int zoom = static_cast<int>(state.range(1));
    Ferrovox plugin(versionOnlyHost);
    MovingLevels levels;
    zunEditor editor(&plugin, levels);
    editor.setHostScaleFactor(static_cast<float>(zoom));
    editor.openOffscreen();
    editor.renderOffscreen();
    editor.renderOffscreen();
    for (auto _ : state)
    {
        levels.step(moving);
        benchmark::DoNotOptimize(editor.renderOffscreen());
    }
    state.SetLabel(label(moving, zoom));
}
BENCHMARK(BM_EditorIdleOffscreen)->ArgsProduct({{0, 1}, {1, 2}});

void BM_EditorIdleWindow(benchmark::State& state)
{
    // Room for the window at zoom 2.
    static XvfbServer server(1280, 1024);
    if (!server.isRunning())
    {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", server.name().c_str(), 1);
    X11HostDisplay host(server.name());
    const bool moving = state.range(0) != 0;
    const int zoom = static_cast<int>(state.range(1));
    const unsigned long parent = host.createParentWindow(zoom * zunEditor::kWidth, zoom * zunEditor::kHeight);
    Ferrovox plugin(versionOnlyHost);
    MovingLevels levels;
    zunEditor editor(&plugin, levels);
    editor.setHostScaleFactor(static_cast<float>(zoom));
    if (!editor.open(reinterpret_cast<void*>(static_cast<intptr_t>(parent))))
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    editor.idle();
    editor.idle();
    for (auto _ : state)
    {
        levels.step(moving);
        editor.idle();
    }
    editor.close();
    host.destroyWindow(parent);
    state.SetLabel(label(moving, zoom));
}
BENCHMARK(BM_EditorIdleWindow)->ArgsProduct({{0, 1}, {1, 2}});
} // namespace
