#include "controls/CBitmapCache.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace
{

// Two editors built at once on two host threads ask for the same images: each is decoded once and
// both get the same one.
TEST(CBitmapCacheThreads, EditorsOnTwoThreadsShareOneDecodedImage)
{
    constexpr int32_t kFirstId = 10001;
    constexpr int32_t kIds = 10;
    std::array<std::array<const CPixelImage*, kIds>, 2> seen{};
    auto build = [&](size_t editor)
    {
        for (int32_t i = 0; i < kIds; ++i)
            seen[editor][static_cast<size_t>(i)] = CBitmapCache::image("PNG", kFirstId + i).get();
    };
    std::thread first(build, 0);
    std::thread second(build, 1);
    first.join();
    second.join();
    for (int32_t i = 0; i < kIds; ++i)
    {
        EXPECT_NE(seen[0][static_cast<size_t>(i)], nullptr);
        EXPECT_EQ(seen[0][static_cast<size_t>(i)], seen[1][static_cast<size_t>(i)]);
    }
}

} // namespace
