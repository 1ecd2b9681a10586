/*
 * Checks the writing and reading of preset files, one kind holding a single program and the other
 * a whole bank, against exact byte offsets and exact error texts. Programs and banks come from a
 * formula, so each test can rebuild the expected data without a stored sample file. The layout
 * tests look at the written bytes directly, and the later tests pass those bytes to the readers,
 * sometimes after patching them. The table at the end gives one deliberate fault per case and the
 * message the reader must return for it.
 */
#include "host/fxFiles.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// The file sizes used below follow from the last two numbers: a program takes 56 + 4 * 26 = 160
// bytes and a bank 156 + 64 * 160 = 10396. Changing either number means changing the literal
// offsets and the messages in the table too.
const FxPluginIdentity kIdentity = {fxFourCharCode("KQfv"), 1, 26, 64};

// The remainder runs from 0 to 26, so each value lies in 0..1 with both ends possible. Seed 3
// starts at 21 / 26. Neighbouring seeds are shifted by 7 steps, so a reader that mixed up two
// adjacent programs would give different values.
FxProgram makeProgram(int seed)
{
    FxProgram program;
    program.name = "Program " + std::to_string(seed);
    for (int i = 0; i < kIdentity.numParams; ++i)
        program.values.push_back(static_cast<float>((seed * 7 + i) % 27) / 26.0f);
    return program;
}

FxBank makeBank()
{
    FxBank bank;
    for (int p = 0; p < kIdentity.numPrograms; ++p)
        bank.programs.push_back(makeProgram(p));
    return bank;
}

// Reads four bytes, highest first. Each byte is widened to unsigned before the shift, so a top
// byte of 0x80 or more does not shift into the sign of an int. The caller must make sure that
// offset + 3 is inside the vector.
int32_t intAt(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return static_cast<int32_t>(uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 |
                                uint32_t(bytes[offset + 2]) << 8 | uint32_t(bytes[offset + 3]));
}

// The inverse of intAt: the shifts are 24, 16, 8 and 0, so 17 is stored as 0, 0, 0, 17. It
// overwrites in place and leaves the file length as it was.
void putIntAt(std::vector<uint8_t>& bytes, std::size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (24 - 8 * i));
}
} // namespace

TEST(FxFiles, ProgramFileHasTheStandardBigEndianLayout)
{
    FxProgram program = makeProgram(3);
    // One half has an exact float pattern, which lets the first value be compared as an integer
    // below.
    program.values[0] = 0.5f;
    const std::vector<uint8_t> bytes = fxWriteProgram(kIdentity, program);
    // An assertion rather than an expectation, because the reads below index the bytes without a
    // bounds check.
    ASSERT_EQ(bytes.size(), 56u + 4u * 26u);
    EXPECT_EQ(intAt(bytes, 0), fxFourCharCode("CcnK"));
    // The size field leaves out the magic and itself, so a 160-byte file stores 152.
    EXPECT_EQ(intAt(bytes, 4), static_cast<int32_t>(bytes.size() - 8));
    EXPECT_EQ(intAt(bytes, 8), fxFourCharCode("FxCk"));
    EXPECT_EQ(intAt(bytes, 12), 1);
    EXPECT_EQ(intAt(bytes, 16), 0x4B516676); // 'K' 'Q' 'f' 'v'
    EXPECT_EQ(intAt(bytes, 20), 1);
    EXPECT_EQ(intAt(bytes, 24), 26);
    // Building the string from a pointer stops at the first zero byte, so the name must be
    // terminated within its field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "Program 3");
    EXPECT_EQ(intAt(bytes, 56), 0x3F000000); // 0.5f
}

TEST(FxFiles, BankFileHasTheStandardLayoutWithWholeProgramsAfterTheHeader)
{
    const std::vector<uint8_t> bytes = fxWriteBank(kIdentity, makeBank());
    ASSERT_EQ(bytes.size(), 156u + 64u * (56u + 4u * 26u));
    EXPECT_EQ(intAt(bytes, 0), fxFourCharCode("CcnK"));
    EXPECT_EQ(intAt(bytes, 4), static_cast<int32_t>(bytes.size() - 8));
    EXPECT_EQ(intAt(bytes, 8), fxFourCharCode("FxBk"));
    EXPECT_EQ(intAt(bytes, 12), 1);
    EXPECT_EQ(intAt(bytes, 16), fxFourCharCode("KQfv"));
    EXPECT_EQ(intAt(bytes, 24), 64);
    for (std::size_t i = 28; i < 156; ++i)
        ASSERT_EQ(bytes[i], 0) << i;
    // Program 1 starts at 156 + 160 = 316 and must match a standalone program file byte for byte,
    // header included.
    const std::vector<uint8_t> second = fxWriteProgram(kIdentity, makeProgram(1));
    EXPECT_TRUE(std::equal(second.begin(), second.end(), bytes.begin() + 156 + 160));
}

TEST(FxFiles, ProgramAndBankReadBackExactly)
{
    const FxProgram program = makeProgram(5);
    const auto readProgram = fxReadProgram(fxWriteProgram(kIdentity, program), kIdentity);
    ASSERT_TRUE(readProgram.ok()) << readProgram.error;
    EXPECT_EQ(readProgram.value.name, program.name);
    EXPECT_EQ(readProgram.value.values, program.values);

    const FxBank bank = makeBank();
    const auto readBank = fxReadBank(fxWriteBank(kIdentity, bank), kIdentity);
    ASSERT_TRUE(readBank.ok()) << readBank.error;
    ASSERT_EQ(readBank.value.programs.size(), 64u);
    for (std::size_t p = 0; p < 64; ++p)
    {
        // Names and values are compared per program, so a bank read back in the wrong order fails
        // here.
        EXPECT_EQ(readBank.value.programs[p].name, bank.programs[p].name);
        EXPECT_EQ(readBank.value.programs[p].values, bank.programs[p].values);
    }
    EXPECT_EQ(readBank.value.currentProgram, 0);
}

TEST(FxFiles, NamesKeepTrailingSpacesAndLongNamesAreCutToTheField)
{
    FxProgram program = makeProgram(0);
    program.name = "Knocker ";
    EXPECT_EQ(fxReadProgram(fxWriteProgram(kIdentity, program), kIdentity).value.name, "Knocker ");
    // The name field spans offsets 28 to 55, which is 28 bytes; 27 characters remain because the
    // last byte holds the terminating zero.
    program.name = std::string(40, 'x');
    EXPECT_EQ(fxReadProgram(fxWriteProgram(kIdentity, program), kIdentity).value.name, std::string(27, 'x'));
}

TEST(FxFiles, AVersionTwoBankGivesItsCurrentProgram)
{
    std::vector<uint8_t> bytes = fxWriteBank(kIdentity, makeBank());
    // The writer produces version 1, where the bytes from 28 on are zero. Version 2 keeps the
    // current program at offset 28, so both fields are patched and the length does not change.
    putIntAt(bytes, 12, 2);
    putIntAt(bytes, 28, 17);
    const auto bank = fxReadBank(bytes, kIdentity);
    ASSERT_TRUE(bank.ok()) << bank.error;
    EXPECT_EQ(bank.value.currentProgram, 17);
}

// The bank flag picks both the writer and the reader. The spoil member is a plain function
// pointer, so the lambdas in the table cannot capture anything. The what text becomes part of the
// test name and must therefore be unique and made of letters and digits.
struct BadFileCase
{
    const char* what;
    bool bank;
    void (*spoil)(std::vector<uint8_t>&);
    const char* message;
};

class FxFilesRefuse : public ::testing::TestWithParam<BadFileCase>
{
};

TEST_P(FxFilesRefuse, ABadFileWithAMessageThatSaysWhy)
{
    const BadFileCase& c = GetParam();
    // Starting from a valid file leaves the spoiled part as the only reason for refusal.
    std::vector<uint8_t> bytes =
        c.bank ? fxWriteBank(kIdentity, makeBank()) : fxWriteProgram(kIdentity, makeProgram(2));
    c.spoil(bytes);
    const std::string error =
        c.bank ? fxReadBank(bytes, kIdentity).error : fxReadProgram(bytes, kIdentity).error;
    // The whole text is compared, so rewording a reader message means updating the table.
    EXPECT_EQ(error, c.message);
}

// Offsets are built from the layout: 156 + 160 * 9 + 24 is the parameter count of program 9, and
// 156 + 160 * 63 + 56 + 4 * 25 = 10392 is the last value in the bank. The NaN case matters because
// NaN fails every ordered comparison, so a check for "below 0 or above 1" alone would let it
// through. The huge count would overflow 32 bits if multiplied by four.
INSTANTIATE_TEST_SUITE_P(
    Cases, FxFilesRefuse,
    ::testing::Values(
        BadFileCase{"WrongMagic", false, [](auto& b) { b[0] = 'X'; },
                    "program file has the wrong magic 'XcnK', expected 'CcnK'"},
        BadFileCase{"Empty", false, [](auto& b) { b.clear(); },
                    "program file is too short: 0 bytes where 160 are expected"},
        BadFileCase{"HeaderCut", false, [](auto& b) { b.erase(b.begin() + 40, b.end()); },
                    "program file is too short: 40 bytes where 160 are expected"},
        BadFileCase{"LastValueCut", false, [](auto& b) { b.pop_back(); },
                    "program file is too short: 159 bytes where 160 are expected"},
        BadFileCase{"Oversized", false, [](auto& b) { b.push_back(0); },
                    "program file is oversized: 161 bytes where 160 are expected"},
        BadFileCase{"OpaqueChunk", false, [](auto& b) { putIntAt(b, 8, fxFourCharCode("FPCh")); },
                    "program file holds an opaque chunk ('FPCh'), not a parameter list"},
        BadFileCase{"BankMagic", false, [](auto& b) { putIntAt(b, 8, fxFourCharCode("FxBk")); },
                    "program file is a bank, not a program"},
        BadFileCase{"UnknownKind", false, [](auto& b) { putIntAt(b, 8, fxFourCharCode("Abcd")); },
                    "program file has the wrong program magic 'Abcd', expected 'FxCk'"},
        BadFileCase{"FormatVersion", false, [](auto& b) { putIntAt(b, 12, 3); },
                    "program file has the unsupported format version 3"},
        BadFileCase{"OtherPlugin", false, [](auto& b) { putIntAt(b, 16, fxFourCharCode("Abcd")); },
                    "program file is for another plug-in (ID 'Abcd', expected 'KQfv')"},
        BadFileCase{"ParameterCount", false, [](auto& b) { putIntAt(b, 24, 25); },
                    "program file has 25 parameters, expected 26"},
        BadFileCase{"HugeParameterCount", false, [](auto& b) { putIntAt(b, 24, 0x7fffffff); },
                    "program file has 2147483647 parameters, expected 26"},
        BadFileCase{"ValueAboveOne", false,
                    [](auto& b) { putIntAt(b, 56 + 4 * 3, std::bit_cast<int32_t>(1.5f)); },
                    "program file has the value 1.500000 for parameter 3, outside 0..1"},
        BadFileCase{"ValueNotANumber", false, [](auto& b) { putIntAt(b, 56, 0x7fc00000); },
                    "program file has the value nan for parameter 0, outside 0..1"},
        BadFileCase{"BankGivenAsProgramStaysBank", true,
                    [](auto& b) { putIntAt(b, 8, fxFourCharCode("FxCk")); },
                    "bank file is a program, not a bank"},
        BadFileCase{"BankOpaqueChunk", true, [](auto& b) { putIntAt(b, 8, fxFourCharCode("FBCh")); },
                    "bank file holds an opaque chunk ('FBCh'), not parameter lists"},
        BadFileCase{"BankWrongMagic", true, [](auto& b) { b[3] = 'k'; },
                    "bank file has the wrong magic 'Ccnk', expected 'CcnK'"},
        BadFileCase{"BankOtherPlugin", true, [](auto& b) { putIntAt(b, 16, fxFourCharCode("Zzzz")); },
                    "bank file is for another plug-in (ID 'Zzzz', expected 'KQfv')"},
        BadFileCase{"BankProgramCount", true, [](auto& b) { putIntAt(b, 24, 32); },
                    "bank file has 32 programs, expected 64"},
        BadFileCase{"BankHeaderCut", true, [](auto& b) { b.erase(b.begin() + 100, b.end()); },
                    "bank file is too short: 100 bytes where 10396 are expected"},
        BadFileCase{"BankCut", true, [](auto& b) { b.erase(b.end() - 4, b.end()); },
                    "bank file is too short: 10392 bytes where 10396 are expected"},
        BadFileCase{"BankOversized", true, [](auto& b) { b.resize(b.size() + 160); },
                    "bank file is oversized: 10556 bytes where 10396 are expected"},
        BadFileCase{"BankProgramParameterCount", true, [](auto& b) { putIntAt(b, 156 + 160 * 9 + 24, 30); },
                    "bank file program 9 has 30 parameters, expected 26"},
        BadFileCase{"BankProgramOtherPlugin", true,
                    [](auto& b) { putIntAt(b, 156 + 16, fxFourCharCode("Zzzz")); },
                    "bank file program 0 is for another plug-in (ID 'Zzzz', expected 'KQfv')"},
        BadFileCase{"BankProgramValue", true,
                    [](auto& b)
                    { putIntAt(b, 156 + 160 * 63 + 56 + 4 * 25, std::bit_cast<int32_t>(-0.25f)); },
                    "bank file program 63 has the value -0.250000 for parameter 25, outside 0..1"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.what); });
