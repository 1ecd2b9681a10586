// The library's entry point: a host calls it once per effect instance it creates. Exported twice, as
// VSTPluginMain and, for older hosts, as main (the same function under a second symbol).

#include "shell/Ferrovox.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster);

AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    // A host that does not answer the version request cannot drive the effect.
    if (!audioMaster || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    // A failed allocation must not unwind into the host's C code: no effect is the answer.
    try
    {
        return (new Ferrovox(audioMaster))->getAeffect();
    }
    catch (...)
    {
        return nullptr;
    }
}

// "main" cannot be a C++ function returning a pointer, so the symbol is an alias under an asm label.
extern "C" __attribute__((visibility("default"))) AEffect*
vstLegacyMain(audioMasterCallback audioMaster) __asm__("main") __attribute__((alias("VSTPluginMain")));
