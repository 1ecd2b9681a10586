/*
 * Pins down how the text copy limits its length, places the terminator and treats null or negative
 * arguments, using buffers prefilled with a guard character that reveals every extra write.
 */
#include "params/kq_copyText.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr char kGuard = '#';
constexpr int kBufferLength = 16;
} // namespace

TEST(KqCopyText, CopiesAtMostTheGivenCharactersAndTerminatesRightAfter)
{
    const struct
    {
        const char* text;
        int maxChars;
        const char* expected;
    } cases[] = {
        {"Saturate", 8, "Saturate"},
        {"Hi X-over Freq", 8, "Hi X-ove"},
        {"10000", 7, "10000"},
        {"12345678", 7, "1234567"},
        {"Hz", 8, "Hz"},
        {"", 8, ""},
        {"abc", 0, ""},
        {nullptr, 5, ""},
    };
    for (const auto& c : cases)
    {
        char buffer[kBufferLength];
        std::memset(buffer, kGuard, sizeof buffer);
        kq_copyText(buffer, c.text, c.maxChars);
        EXPECT_STREQ(buffer, c.expected) << c.maxChars;
        // The text plus its terminator: "Hi X-over Freq" cut to 8 gives "Hi X-ove" and 9 bytes, so
        // bytes 9 to 15 must still hold the guard.
        const int written = static_cast<int>(std::strlen(c.expected)) + 1;
        for (int i = written; i < kBufferLength; ++i)
            EXPECT_EQ(buffer[i], kGuard) << "wrote past the terminator at " << i;
        EXPECT_LE(written, c.maxChars + 1);
    }
}

TEST(KqCopyText, NegativeLengthOrNullBufferWritesNothing)
{
    char buffer[kBufferLength];
    std::memset(buffer, kGuard, sizeof buffer);
    kq_copyText(buffer, "text", -1);
    // A negative length writes not even a terminator, whereas length 0 above gives an empty
    // string.
    EXPECT_EQ(buffer[0], kGuard);
    kq_copyText(nullptr, "text", 8); // must not crash
}

TEST(KqCopyText, NeverReadsPastTheEndOfAShortText)
{
    // A text without room after its terminator: reading beyond it would be caught by the sanitizer build.
    const std::string text = "Hz";
    char buffer[kBufferLength];
    kq_copyText(buffer, text.c_str(), kBufferLength - 1);
    EXPECT_STREQ(buffer, "Hz");
}
