#pragma once
// One row of the table of embedded files that the build generates; read only by zunFindResource.

#include <cstddef>
#include <cstdint>

struct zunEmbeddedResource
{
    const char* type;
    int32_t id;
    const uint8_t* data;
    size_t size;
};

extern const zunEmbeddedResource zunEmbeddedResources[];
extern const size_t zunEmbeddedResourceCount;
