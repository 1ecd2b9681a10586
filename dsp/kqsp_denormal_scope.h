#pragma once
// Flush-to-zero and denormals-are-zero for the lifetime of one object, and the thread's previous
// floating-point mode back when it goes: the processing call holds one, so that denormal operands (a
// decaying tail, an input of 1e-40) cost what normal ones do, and the host's own mode is left as it was.
// Results on normal operands are unchanged; denormal operands and results become zero. x86-64: the
// MXCSR bits FTZ and DAZ; aarch64: the FPCR bit FZ, which flushes operands and results alike; elsewhere
// nothing changes. Compiler builtins and inline assembly, no intrinsics header. The compiler keeps calls
// and memory accesses on their side of the mode changes but may move arithmetic on registers across
// them, so the scope is held around a call into the work. The thread that holds it; audio thread (it
// makes no system call).

#include <cstdint>

class kqsp_denormal_scope final
{
public:
    kqsp_denormal_scope() noexcept : saved(readMode())
    {
        if ((saved & kFlushBits) != kFlushBits) writeMode(saved | kFlushBits);
    }
    ~kqsp_denormal_scope()
    {
        if ((saved & kFlushBits) != kFlushBits) writeMode(saved);
    }
    kqsp_denormal_scope(const kqsp_denormal_scope&) = delete;
    kqsp_denormal_scope& operator=(const kqsp_denormal_scope&) = delete;

#if defined(__x86_64__) || defined(__i386__)
    using Mode = uint32_t;
    static constexpr Mode kFlushBits = 0x8000u | 0x0040u; ///< MXCSR FTZ (bit 15) and DAZ (bit 6)
    static Mode readMode() noexcept
    {
        return __builtin_ia32_stmxcsr();
    }
    static void writeMode(Mode mode) noexcept
    {
        __builtin_ia32_ldmxcsr(mode);
    }
#elif defined(__aarch64__)
    using Mode = uint64_t;
    static constexpr Mode kFlushBits = Mode{1} << 24; ///< FPCR FZ
    static Mode readMode() noexcept
    {
        Mode mode;
        asm volatile("mrs %0, fpcr" : "=r"(mode)::"memory");
        return mode;
    }
    static void writeMode(Mode mode) noexcept
    {
        asm volatile("msr fpcr, %0" ::"r"(mode) : "memory");
    }
#else
    using Mode = uint32_t;
    static constexpr Mode kFlushBits = 0;
    static Mode readMode() noexcept
    {
        return 0;
    }
    static void writeMode(Mode) noexcept {}
#endif

private:
    Mode saved;
};
