/*
 * Turns a type id into a newly allocated engine that the caller owns. The cases use each engine
 * class's own kTypeId, so the numbers live in the classes, and two classes with the same id would
 * not compile, being duplicate case labels. A new engine needs its include and a case here.
 */
#include "engines/zunEngineFactory.h"

#include "engines/zunAM.h"
#include "engines/zunBypass.h"
#include "engines/zunClip.h"
#include "engines/zunDegrade.h"
#include "engines/zunDistort.h"
#include "engines/zunFuzz.h"
#include "engines/zunSaturate.h"
#include "engines/zunSineWarp.h"

std::unique_ptr<zunDistortEngine> zunMakeEngine(int typeId)
{
    switch (typeId)
    {
    case zunBypass::kTypeId:
        return std::make_unique<zunBypass>();
    case zunFuzz::kTypeId:
        return std::make_unique<zunFuzz>();
    case zunSaturate::kTypeId:
        return std::make_unique<zunSaturate>();
    case zunDistort::kTypeId:
        return std::make_unique<zunDistort>();
    case zunClip::kTypeId:
        return std::make_unique<zunClip>();
    case zunSineWarp::kTypeId:
        return std::make_unique<zunSineWarp>();
    case zunDegrade::kTypeId:
        return std::make_unique<zunDegrade>();
    case zunAM::kTypeId:
        return std::make_unique<zunAM>();
    default:
        return nullptr;
    }
}
