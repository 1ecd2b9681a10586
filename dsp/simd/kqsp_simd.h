#pragma once
// The one layer of vector code: four-lane float (f32x4), two-lane double (f64x2) and four-lane 32-bit
// integer (i32x4) values and the operations the signal path uses on them. Nothing outside this folder
// includes an intrinsics header. Every operation gives the same bits on every back end, not-a-numbers,
// infinities and out-of-range conversions included, so that a block's vector form and its scalar form
// agree on every machine:
// - SSE2 on x86-64 (kqsp_simd_sse2.h);
// - the compiler's generic vector types everywhere else (kqsp_simd_portable.h), which g++ turns into
//   NEON instructions on aarch64 and into plain scalar code where the target has no vector unit.
// Defining FERROVOX_SIMD_PORTABLE selects the generic back end on x86-64 too, so that it is tested there.
// kqsp_simd_scalar.h gives the same operations on a single float, for formulas written once as a
// template over the value type.
// All operations are pure, noexcept and safe on the audio thread.

#if defined(__SSE2__) && !defined(FERROVOX_SIMD_PORTABLE)
#include "dsp/simd/kqsp_simd_sse2.h"
#else
#include "dsp/simd/kqsp_simd_portable.h"
#endif
#include "dsp/simd/kqsp_simd_scalar.h"
