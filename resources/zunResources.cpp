/*
 * Finds an embedded file by a linear scan of the generated table, where the first matching row
 * wins; a textual id is parsed and handed to the numeric look-up.
 */
#include "resources/zunResources.h"

#include "resources/zunEmbeddedResource.h"

#include <cstdlib>
#include <cstring>

zunResource zunFindResource(const char* type, int32_t id) noexcept
{
    if (type == nullptr) return {nullptr, 0};
    for (size_t i = 0; i < zunEmbeddedResourceCount; ++i)
    {
        const zunEmbeddedResource& row = zunEmbeddedResources[i];
        if (row.id == id && std::strcmp(row.type, type) == 0) return {row.data, row.size};
    }
    return {nullptr, 0};
}

zunResource zunFindResource(const char* type, const char* name) noexcept
{
    // strtol would skip blanks and accept a sign, so a digit must follow '#'.
    if (name == nullptr || name[0] != '#' || name[1] < '0' || name[1] > '9') return {nullptr, 0};
    char* end = nullptr;
    const long id = std::strtol(name + 1, &end, 10);
    if (*end != '\0' || id > INT32_MAX) return {nullptr, 0};
    return zunFindResource(type, static_cast<int32_t>(id));
}
