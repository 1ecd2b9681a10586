#pragma once
// VST program (.fxp) and bank (.fxb) files with parameter lists: pure functions over byte buffers, so a
// host, the command-line tool and a fuzz target share one checked reader. All fields are big-endian;
// a program is a 56-byte header and one float per parameter, a bank a 156-byte header and whole
// program chunks. Readers never trust a count or a size they have not checked against the buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// What a file must match to belong to the plug-in: its unique ID ('KQfv' packed with the first
/// character in the most significant byte), its version and its counts.
struct FxPluginIdentity
{
    int32_t uniqueId = 0;
    int32_t version = 0;
    int32_t numParams = 0;
    int32_t numPrograms = 0;
};

/// One program: its name (at most 27 characters survive the file's 28-byte field) and its
/// normalised parameter values in index order.
struct FxProgram
{
    std::string name;
    std::vector<float> values;
};

/// A bank: every program of the plug-in, and the program current when it was saved (0 when the
/// file does not say).
struct FxBank
{
    int32_t currentProgram = 0;
    std::vector<FxProgram> programs;
};

/// A reader's answer: `error` is empty on success, else one sentence saying what is wrong.
template <typename T> struct FxReadResult
{
    T value;
    std::string error;
    bool ok() const noexcept { return error.empty(); }
};

/// Packs a four-character code such as "KQfv", first character in the most significant byte.
constexpr int32_t fxFourCharCode(const char (&code)[5]) noexcept
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

/// The code as four printable characters ('?' for bytes outside printable ASCII).
std::string fxCodeText(int32_t code);

constexpr std::size_t kFxProgramHeaderBytes = 56; ///< seven 32-bit fields and the 28-byte name
constexpr std::size_t kFxBankHeaderBytes = 156;   ///< seven 32-bit fields and 128 reserved bytes
constexpr std::size_t kFxProgramNameBytes = 28;

/// Size in bytes of a program file, and of one program inside a bank, with `numParams` parameters.
constexpr std::size_t fxProgramBytes(int32_t numParams) noexcept
{
    return kFxProgramHeaderBytes + 4u * static_cast<std::size_t>(numParams);
}

/// Size in bytes of a bank file of `numPrograms` programs with `numParams` parameters each.
constexpr std::size_t fxBankBytes(int32_t numPrograms, int32_t numParams) noexcept
{
    return kFxBankHeaderBytes + static_cast<std::size_t>(numPrograms) * fxProgramBytes(numParams);
}

/// The bytes of a program file; `program.values` must hold `identity.numParams` values.
std::vector<uint8_t> fxWriteProgram(const FxPluginIdentity& identity, const FxProgram& program);

/// The bytes of a bank file (format version 1); `bank.programs` must hold `identity.numPrograms`
/// programs of `identity.numParams` values each.
std::vector<uint8_t> fxWriteBank(const FxPluginIdentity& identity, const FxBank& bank);

/// Reads and checks a program file: magic, kind, format version, plug-in ID, parameter count, exact
/// size, and every value finite and within 0..1.
FxReadResult<FxProgram> fxReadProgram(std::span<const uint8_t> bytes, const FxPluginIdentity& identity);

/// Reads and checks a bank file (format version 1 or 2) and every program in it as `fxReadProgram`
/// does; the program count must equal the plug-in's.
FxReadResult<FxBank> fxReadBank(std::span<const uint8_t> bytes, const FxPluginIdentity& identity);
