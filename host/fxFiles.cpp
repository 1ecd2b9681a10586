/*
 * Turns programs and banks into big-endian bytes and back. Writing appends field by field, and a
 * bank is its own header followed by the same chunks a program file consists of. Reading works in
 * stages: header fields, then the exact total size, then names and values, so no value is read
 * before the buffer is known to hold it. The checking helpers return a message without a subject,
 * empty on success, and the two readers put "program file" or "bank file" in front of it. Nothing
 * is shared between calls.
 */
#include "host/fxFiles.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr int32_t kChunkMagic = fxFourCharCode("CcnK");
constexpr int32_t kProgramMagic = fxFourCharCode("FxCk");
constexpr int32_t kProgramChunkMagic = fxFourCharCode("FPCh");
constexpr int32_t kBankMagic = fxFourCharCode("FxBk");
constexpr int32_t kBankChunkMagic = fxFourCharCode("FBCh");
constexpr int32_t kFormatVersion = 1;
// Accepted only when reading a bank. The writer uses version 1, so a bank's currentProgram is not
// stored.
constexpr int32_t kBankVersionWithCurrentProgram = 2;
constexpr std::size_t kChunkPreambleBytes = 8; // magic and byteSize, which byteSize leaves out

// Shifts instead of copying memory, so the result doesn't depend on the machine's byte order:
// 0x01020304 is appended as 01 02 03 04.
void putInt(std::vector<uint8_t>& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(bits >> shift));
}

// Stores the bit pattern, not a rounded number, so a value reads back exactly as it was written.
void putFloat(std::vector<uint8_t>& out, float value)
{
    putInt(out, std::bit_cast<int32_t>(value));
}

// Doesn't check bounds: the caller must know that offset + 4 lies within the buffer.
int32_t getInt(std::span<const uint8_t> bytes, std::size_t offset)
{
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bits = (bits << 8) | bytes[offset + i];
    return static_cast<int32_t>(bits);
}

float getFloat(std::span<const uint8_t> bytes, std::size_t offset)
{
    return std::bit_cast<float>(getInt(bytes, offset));
}

// Appends exactly fxProgramBytes(numParams) bytes whatever `program` holds: missing values become
// 0 and surplus ones are dropped. The bank layout relies on this, since readers compute where each
// program starts.
void putProgram(std::vector<uint8_t>& out, const FxPluginIdentity& identity, const FxProgram& program)
{
    putInt(out, kChunkMagic);
    // With 26 parameters the chunk has 56 + 4 * 26 = 160 bytes, so this field holds 152.
    putInt(out, static_cast<int32_t>(fxProgramBytes(identity.numParams) - kChunkPreambleBytes));
    putInt(out, kProgramMagic);
    putInt(out, kFormatVersion);
    putInt(out, identity.uniqueId);
    putInt(out, identity.version);
    putInt(out, identity.numParams);
    // The zeroed buffer and the limit of 27 copied bytes leave at least one zero after the name. A
    // name of 30 bytes loses its last three.
    char name[kFxProgramNameBytes] = {};
    std::memcpy(name, program.name.data(), std::min(program.name.size(), kFxProgramNameBytes - 1));
    out.insert(out.end(), name, name + kFxProgramNameBytes);
    for (int32_t i = 0; i < identity.numParams; ++i)
        putFloat(out, i < static_cast<int32_t>(program.values.size()) ? program.values[i] : 0.0f);
}

// Call it only after a size comparison has failed, because equal sizes would be reported as
// oversized.
std::string sizeError(std::size_t haveBytes, std::size_t needBytes)
{
    const char* kind = haveBytes < needBytes ? "is too short" : "is oversized";
    return std::string(kind) + ": " + std::to_string(haveBytes) + " bytes where " +
           std::to_string(needBytes) + " are expected";
}

std::string fourCharError(const char* field, int32_t found, int32_t expected)
{
    return std::string("has the wrong ") + field + " '" + fxCodeText(found) + "', expected '" +
           fxCodeText(expected) + "'";
}

std::string idError(int32_t found, int32_t expected)
{
    return "is for another plug-in (ID '" + fxCodeText(found) + "', expected '" + fxCodeText(expected) + "')";
}

// Checks the header of a program chunk at `offset`; needs only its 56 header bytes.
std::string checkProgramHeader(std::span<const uint8_t> bytes, std::size_t offset,
                               const FxPluginIdentity& identity)
{
    // Sizes come from the buffer and the plug-in's counts. The chunk's own byte size at offset 4
    // isn't used.
    if (getInt(bytes, offset) != kChunkMagic)
        return fourCharError("magic", getInt(bytes, offset), kChunkMagic);
    // The kind is tested before version and ID, so a bank given as a program is called a bank and
    // not a file with a strange header.
    const int32_t fxMagic = getInt(bytes, offset + 8);
    if (fxMagic == kProgramChunkMagic) return "holds an opaque chunk ('FPCh'), not a parameter list";
    if (fxMagic == kBankMagic || fxMagic == kBankChunkMagic) return "is a bank, not a program";
    if (fxMagic != kProgramMagic) return fourCharError("program magic", fxMagic, kProgramMagic);
    const int32_t version = getInt(bytes, offset + 12);
    if (version != kFormatVersion) return "has the unsupported format version " + std::to_string(version);
    const int32_t uniqueId = getInt(bytes, offset + 16);
    if (uniqueId != identity.uniqueId) return idError(uniqueId, identity.uniqueId);
    const int32_t numParams = getInt(bytes, offset + 24);
    // Once this passes, sizes computed from the plug-in's parameter count also describe this
    // chunk.
    if (numParams != identity.numParams)
        return "has " + std::to_string(numParams) + " parameters, expected " +
               std::to_string(identity.numParams);
    return {};
}

// Reads name and values of a program chunk whose header is checked and whose bytes are all present.
std::string readProgramBody(std::span<const uint8_t> bytes, std::size_t offset, int32_t numParams,
                            FxProgram& program)
{
    // The name follows seven 32-bit fields, hence 7 * 4 = 28. Its length is capped because a file
    // may fill all 28 bytes without a terminating zero.
    const auto* name = reinterpret_cast<const char*>(bytes.data() + offset + 28);
    program.name.assign(name, strnlen(name, kFxProgramNameBytes));
    program.values.resize(static_cast<std::size_t>(numParams));
    for (std::size_t i = 0; i < program.values.size(); ++i)
    {
        // Value i lies at 56 + 4 * i, so parameter 2 is read from byte 64 of the chunk. When a
        // value is refused, the ones before it are already stored in `program`.
        const float value = getFloat(bytes, offset + kFxProgramHeaderBytes + 4 * i);
        if (!(value >= 0.0f && value <= 1.0f)) // also refuses not-a-number
            return "has the value " + std::to_string(value) + " for parameter " + std::to_string(i) +
                   ", outside 0..1";
        program.values[i] = value;
    }
    return {};
}
} // namespace

std::string fxCodeText(int32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Bytes from a damaged file can be anything. Replacing the unprintable ones, zero
        // included, keeps the text at four characters and fit for an error message.
        const auto c = static_cast<unsigned char>(static_cast<uint32_t>(code) >> shift);
        text += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
    }
    return text;
}

std::vector<uint8_t> fxWriteProgram(const FxPluginIdentity& identity, const FxProgram& program)
{
    std::vector<uint8_t> out;
    out.reserve(fxProgramBytes(identity.numParams));
    putProgram(out, identity, program);
    return out;
}

std::vector<uint8_t> fxWriteBank(const FxPluginIdentity& identity, const FxBank& bank)
{
    std::vector<uint8_t> out;
    out.reserve(fxBankBytes(identity.numPrograms, identity.numParams));
    putInt(out, kChunkMagic);
    // With 16 programs of 26 parameters the file has 156 + 16 * 160 = 2716 bytes, and the field
    // holds 2708.
    putInt(out,
           static_cast<int32_t>(fxBankBytes(identity.numPrograms, identity.numParams) - kChunkPreambleBytes));
    putInt(out, kBankMagic);
    putInt(out, kFormatVersion);
    putInt(out, identity.uniqueId);
    putInt(out, identity.version);
    putInt(out, identity.numPrograms);
    // Fills the reserved bytes with zeros: the seven fields above take 28 bytes and this extends
    // them to 156. It works as an absolute size only because `out` started empty.
    out.resize(kFxBankHeaderBytes, 0);
    const FxProgram empty;
    // A bank with too few programs is filled up with nameless ones whose values are all 0, so the
    // file matches the count in its header.
    for (int32_t p = 0; p < identity.numPrograms; ++p)
        putProgram(out, identity, p < static_cast<int32_t>(bank.programs.size()) ? bank.programs[p] : empty);
    return out;
}

FxReadResult<FxProgram> fxReadProgram(std::span<const uint8_t> bytes, const FxPluginIdentity& identity)
{
    FxReadResult<FxProgram> result;
    const std::size_t needBytes = fxProgramBytes(identity.numParams);
    std::string error;
    // Guards the header check, which reads without bounds checks. Each later step runs only while
    // `error` is empty, so the first problem found is the one reported.
    if (bytes.size() < kFxProgramHeaderBytes) error = sizeError(bytes.size(), needBytes);
    if (error.empty()) error = checkProgramHeader(bytes, 0, identity);
    // Comes after the header, so a file with another parameter count is reported for that count
    // and not for its length. Passing it puts every value the next step reads inside the buffer.
    if (error.empty() && bytes.size() != needBytes) error = sizeError(bytes.size(), needBytes);
    if (error.empty()) error = readProgramBody(bytes, 0, identity.numParams, result.value);
    if (!error.empty()) result.error = "program file " + error;
    return result;
}

FxReadResult<FxBank> fxReadBank(std::span<const uint8_t> bytes, const FxPluginIdentity& identity)
{
    FxReadResult<FxBank> result;
    // Returns a copy of `result` as it stands, so after a failure `value` may hold programs that
    // are empty or partly read. Only `error` tells whether it can be used.
    auto fail = [&result](const std::string& error)
    {
        result.error = "bank file " + error;
        return result;
    };
    const std::size_t needBytes = fxBankBytes(identity.numPrograms, identity.numParams);
    if (bytes.size() < kFxBankHeaderBytes) return fail(sizeError(bytes.size(), needBytes));
    if (getInt(bytes, 0) != kChunkMagic) return fail(fourCharError("magic", getInt(bytes, 0), kChunkMagic));
    const int32_t fxMagic = getInt(bytes, 8);
    if (fxMagic == kBankChunkMagic) return fail("holds an opaque chunk ('FBCh'), not parameter lists");
    if (fxMagic == kProgramMagic || fxMagic == kProgramChunkMagic) return fail("is a program, not a bank");
    if (fxMagic != kBankMagic) return fail(fourCharError("bank magic", fxMagic, kBankMagic));
    const int32_t version = getInt(bytes, 12);
    // Version 2 is allowed for the bank header alone. The program chunks inside must still have
    // version 1.
    if (version != kFormatVersion && version != kBankVersionWithCurrentProgram)
        return fail("has the unsupported format version " + std::to_string(version));
    const int32_t uniqueId = getInt(bytes, 16);
    if (uniqueId != identity.uniqueId) return fail(idError(uniqueId, identity.uniqueId));
    const int32_t numPrograms = getInt(bytes, 24);
    if (numPrograms != identity.numPrograms)
        return fail("has " + std::to_string(numPrograms) + " programs, expected " +
                    std::to_string(identity.numPrograms));

    const std::size_t programBytes = fxProgramBytes(identity.numParams);
    // The count has been found equal to the plug-in's own, so a number made up in the file can't
    // decide how much is allocated.
    result.value.programs.resize(static_cast<std::size_t>(numPrograms));
    for (std::size_t p = 0; p < result.value.programs.size(); ++p)
    {
        // Each header is checked before the total size, so a wrong parameter count is named as such.
        const std::size_t offset = kFxBankHeaderBytes + p * programBytes;
        if (bytes.size() < offset + kFxProgramHeaderBytes) return fail(sizeError(bytes.size(), needBytes));
        const std::string error = checkProgramHeader(bytes, offset, identity);
        if (!error.empty()) return fail("program " + std::to_string(p) + " " + error);
    }
    // The loop above only proved that the headers are present. This also covers the values of the
    // last program, so the second loop can read without further size checks.
    if (bytes.size() != needBytes) return fail(sizeError(bytes.size(), needBytes));
    for (std::size_t p = 0; p < result.value.programs.size(); ++p)
    {
        const std::string error = readProgramBody(bytes, kFxBankHeaderBytes + p * programBytes,
                                                  identity.numParams, result.value.programs[p]);
        if (!error.empty()) return fail("program " + std::to_string(p) + " " + error);
    }
    if (version == kBankVersionWithCurrentProgram)
    {
        // Version 2 keeps the index in the first four of the reserved bytes. An index out of range
        // doesn't reject the bank: with 16 programs 15 is kept, while 16 and -1 become 0.
        const int32_t current = getInt(bytes, 28);
        result.value.currentProgram = (current >= 0 && current < numPrograms) ? current : 0;
    }
    return result;
}
