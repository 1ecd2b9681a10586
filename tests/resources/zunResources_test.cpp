/*
 * Checks the embedded resources and the PNG decoder that reads them. Each image row is looked up
 * by type and id, decoded, and compared with its expected size and colour type, then in most cases
 * again at double size under PNG@2x. Further tests find the glyph map by number and by #number
 * text, and expect a null pointer for lookups that match nothing. The decoder must answer damaged
 * input with a null image.
 */
#include "controls/CPngDecoder.h"
#include "resources/zunResources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

struct ImageCase
{
    int32_t id;
    int32_t width;
    int32_t height;
    bool rgba;
};

class zunResourcesImage : public ::testing::TestWithParam<ImageCase>
{
};

// A failed ASSERT returns from this helper only, so the caller still goes on to the PNG@2x lookup.
// Each assert stands before the first use of the pointer it checks.
void expectImage(const char* type, int32_t id, int32_t width, int32_t height, bool rgba)
{
    const zunResource resource = zunFindResource(type, id);
    ASSERT_NE(resource.data, nullptr) << type << " " << id;
    const CDecodedPng png = CPngDecoder::decode(resource.data, resource.size);
    ASSERT_NE(png.image, nullptr) << type << " " << id;
    EXPECT_EQ(png.image->width(), width) << type << " " << id;
    EXPECT_EQ(png.image->height(), height) << type << " " << id;
    EXPECT_EQ(png.hasAlpha, rgba) << type << " " << id;
    EXPECT_TRUE(png.hasColour) << type << " " << id;
}

TEST_P(zunResourcesImage, IsAnEmbeddedPngOfTheTablesSizeAndColourType)
{
    const ImageCase c = GetParam();
    expectImage("PNG", c.id, c.width, c.height, c.rgba);
    // Image 20000 exists at single size only. The others double both sides: 10011 is 40 x 102, and
    // 80 x 204 under PNG@2x.
    if (c.id != 20000) expectImage("PNG@2x", c.id, 2 * c.width, 2 * c.height, c.rgba);
}

INSTANTIATE_TEST_SUITE_P(
    SkinAndFont, zunResourcesImage,
    ::testing::Values(ImageCase{10000, 610, 335, false}, ImageCase{10001, 55, 1815, false},
                      ImageCase{10002, 55, 1815, false}, ImageCase{10003, 55, 1815, false},
                      ImageCase{10004, 55, 1815, false}, ImageCase{10005, 55, 1815, false},
                      ImageCase{10006, 55, 1815, false}, ImageCase{10007, 55, 1815, false},
                      ImageCase{10008, 55, 1815, false}, ImageCase{10009, 55, 1815, false},
                      ImageCase{10010, 55, 1815, false}, ImageCase{10011, 40, 102, false},
                      ImageCase{10012, 30, 60, false}, ImageCase{10013, 30, 60, false},
                      ImageCase{10014, 30, 60, false}, ImageCase{10015, 51, 264, true},
                      ImageCase{10016, 204, 256, false}, ImageCase{20000, 128, 64, true}),
    [](const auto& info) { return std::to_string(info.param.id); });

TEST(zunResources, GlyphMapIsFoundByIdAndByName)
{
    const zunResource byId = zunFindResource("LETTRONA_MAP", 20000);
    const zunResource byName = zunFindResource("LETTRONA_MAP", "#20000");
    ASSERT_NE(byId.data, nullptr);
    EXPECT_EQ(byId.size, 1540u);
    EXPECT_EQ(std::memcmp(byId.data, "LETTRONA", 8), 0);
    // The same pointer shows that both lookups lead to one block of data, not to equal copies.
    EXPECT_EQ(byName.data, byId.data);
    EXPECT_EQ(byName.size, byId.size);
}

struct AbsentCase
{
    const char* type;
    const char* name;
};

class zunResourcesAbsent : public ::testing::TestWithParam<AbsentCase>
{
};

TEST_P(zunResourcesAbsent, GivesNothing)
{
    // name is a const char*, so even a null one selects the lookup by text and not the one by
    // number.
    const zunResource resource = zunFindResource(GetParam().type, GetParam().name);
    EXPECT_EQ(resource.data, nullptr);
    EXPECT_EQ(resource.size, 0u);
}

// An id in text needs the # and then digits alone: a missing #, a sign, a space, a trailing letter
// or a number too large for int32_t finds nothing. Types are case-sensitive, so png is not PNG.
INSTANTIATE_TEST_SUITE_P(Lookups, zunResourcesAbsent,
                         ::testing::Values(AbsentCase{"LETTRONA_MAP", "20000"},
                                           AbsentCase{"LETTRONA_MAP", "#"},
                                           AbsentCase{"LETTRONA_MAP", "#20000x"},
                                           AbsentCase{"LETTRONA_MAP", "#-20000"},
                                           AbsentCase{"LETTRONA_MAP", "# 20000"},
                                           AbsentCase{"LETTRONA_MAP", "#99999999999999999999"},
                                           AbsentCase{"LETTRONA_MAP", "#20001"},
                                           AbsentCase{"LETTRONA_MAP", nullptr}, AbsentCase{"PNG", "#9999"},
                                           AbsentCase{nullptr, "#20000"}, AbsentCase{"png", "#10000"}));

TEST(zunResources, NumericLookUpOfAnUnknownTypeOrIdGivesNothing)
{
    EXPECT_EQ(zunFindResource("PNG", 9999).data, nullptr);
    EXPECT_EQ(zunFindResource("GIF", 10000).data, nullptr);
    EXPECT_EQ(zunFindResource(nullptr, 10000).data, nullptr);
    EXPECT_EQ(zunFindResource("PNG@2x", 20000).data, nullptr);
}

TEST(CPngDecoder, RejectsBytesThatAreNotAPng)
{
    // The first four bytes match the PNG signature and the rest do not, so checking the opening
    // letters alone would not be enough.
    const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    EXPECT_EQ(CPngDecoder::decode(junk, sizeof junk).image, nullptr);
    EXPECT_EQ(CPngDecoder::decode(nullptr, 0).image, nullptr);
    const zunResource png = zunFindResource("PNG", 10000);
    EXPECT_EQ(CPngDecoder::decode(png.data, png.size / 2).image, nullptr); // truncated
}

} // namespace
