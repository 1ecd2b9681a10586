#pragma once
// Creates the engine of a type id; the processing frame builds its pool of 48 engines with it at
// construction. Main thread only: it allocates.

#include "engines/zunDistortEngine.h"

#include <memory>

/// The engine of type id 0..7 (row of the engine table); null for any other id.
std::unique_ptr<zunDistortEngine> zunMakeEngine(int typeId);
