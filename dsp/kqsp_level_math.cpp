/*
 * Defines the in-memory copy of the level and power constants.
 */
#include "dsp/kqsp_level_math.h"

namespace kqsp_level_detail
{
constinit const LevelConstants kLevelConstants = kLevelConstantValues;
} // namespace kqsp_level_detail
