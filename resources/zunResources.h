#pragma once
// Look-up of the files embedded into the module at build time (skin images, glyph image, glyph map).
// The data is read-only and lives as long as the module is loaded; any thread may look up.

#include <cstddef>
#include <cstdint>

struct zunResource
{
    const uint8_t* data;
    size_t size;
};

// The resource of a type ("PNG", "PNG@2x", "LETTRONA_MAP") and numeric id; {nullptr, 0} when absent.
zunResource zunFindResource(const char* type, int32_t id) noexcept;

// The same by name: "#<id>" names the numeric id (so "#20000" is id 20000); {nullptr, 0} otherwise.
zunResource zunFindResource(const char* type, const char* name) noexcept;
