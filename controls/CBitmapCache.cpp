/*
 * Looks images up in a process-wide map and decodes on a miss with the mutex still held, so two
 * threads asking for the same image decode it once.
 */
#include "controls/CBitmapCache.h"

#include "controls/CPngDecoder.h"
#include "resources/zunResources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

std::shared_ptr<const CPixelImage> CBitmapCache::image(const char* type, int32_t id)
{
    static std::mutex mutex;
    static std::map<std::pair<std::string, int32_t>, std::shared_ptr<const CPixelImage>> images;
    // A null type cannot become the string in the key.
    if (type == nullptr) return nullptr;
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(type), id);
    if (auto found = images.find(key); found != images.end()) return found->second;
    const zunResource resource = zunFindResource(type, id);
    // An absent resource is remembered as null too, so it is not looked for again.
    auto decoded = CPngDecoder::decode(resource.data, resource.size).image;
    // Failed decodes are stored as well.
    images.emplace(std::move(key), decoded);
    return decoded;
}
