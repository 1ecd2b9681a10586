// Fuzz target: the program (.fxp) and bank (.fxb) readers of the command-line tool. Every input is
// read as a program and as a bank, once against the plug-in's own identity and once against the
// identity the file's header claims (so the fuzzer reaches the value checks for any count). A file
// that reads must hold only values 0..1 and a name within its field, and must read the same after
// being written.

#include "host/fxFiles.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>
#include <span>

namespace
{
// Counts beyond these make files of megabytes that test nothing new.
constexpr int32_t kMostFuzzParams = 512;
constexpr int32_t kMostFuzzPrograms = 128;
constexpr std::size_t kIdOffset = 16;
constexpr std::size_t kFxVersionOffset = 20;
constexpr std::size_t kCountOffset = 24;

const FxPluginIdentity kFerrovox{fxFourCharCode("KQfv"), 1, 26, 64};

int32_t bigEndianAt(std::span<const uint8_t> bytes, std::size_t offset)
{
    if (bytes.size() < offset + 4) return 0;
    return static_cast<int32_t>((uint32_t{bytes[offset]} << 24) | (uint32_t{bytes[offset + 1]} << 16) |
                                (uint32_t{bytes[offset + 2]} << 8) | uint32_t{bytes[offset + 3]});
}

bool inCountRange(int32_t count, int32_t most)
{
    return count >= 0 && count <= most;
}

void checkProgram(const FxProgram& program, const FxPluginIdentity& identity)
{
    FUZZ_CHECK(program.values.size() == static_cast<std::size_t>(identity.numParams));
    FUZZ_CHECK(program.name.size() <= kFxProgramNameBytes);
    FUZZ_CHECK(program.name.find('\0') == std::string::npos);
    for (float value : program.values)
        FUZZ_CHECK(value >= 0.0f && value <= 1.0f);
}

// A name that fills the whole field (no terminator, as some writers leave it) is written back cut
// to the field's length less its terminator.
bool sameProgram(const FxProgram& written, const FxProgram& read)
{
    return written.name == read.name.substr(0, kFxProgramNameBytes - 1) && written.values == read.values;
}

void fuzzProgram(std::span<const uint8_t> bytes, const FxPluginIdentity& identity)
{
    const auto read = fxReadProgram(bytes, identity);
    if (!read.ok())
    {
        FUZZ_CHECK(!read.error.empty());
        return;
    }
    checkProgram(read.value, identity);
    const std::vector<uint8_t> written = fxWriteProgram(identity, read.value);
    FUZZ_CHECK(written.size() == fxProgramBytes(identity.numParams));
    const auto again = fxReadProgram(written, identity);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(sameProgram(again.value, read.value));
}

void fuzzBank(std::span<const uint8_t> bytes, const FxPluginIdentity& identity)
{
    const auto read = fxReadBank(bytes, identity);
    if (!read.ok()) return;
    FUZZ_CHECK(read.value.programs.size() == static_cast<std::size_t>(identity.numPrograms));
    FUZZ_CHECK(read.value.currentProgram >= 0 &&
               (read.value.currentProgram < identity.numPrograms || read.value.currentProgram == 0));
    for (const FxProgram& program : read.value.programs)
        checkProgram(program, identity);
    const std::vector<uint8_t> written = fxWriteBank(identity, read.value);
    FUZZ_CHECK(written.size() == fxBankBytes(identity.numPrograms, identity.numParams));
    const auto again = fxReadBank(written, identity);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK(again.value.programs.size() == read.value.programs.size());
    for (std::size_t p = 0; p < read.value.programs.size(); ++p)
        FUZZ_CHECK(sameProgram(again.value.programs[p], read.value.programs[p]));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    fuzzProgram(bytes, kFerrovox);
    fuzzBank(bytes, kFerrovox);

    FxPluginIdentity claimed{bigEndianAt(bytes, kIdOffset), bigEndianAt(bytes, kFxVersionOffset), 0, 0};
    const int32_t programParams = bigEndianAt(bytes, kCountOffset);
    if (inCountRange(programParams, kMostFuzzParams))
    {
        claimed.numParams = programParams;
        fuzzProgram(bytes, claimed);
    }
    const int32_t bankPrograms = bigEndianAt(bytes, kCountOffset);
    const int32_t bankParams = bigEndianAt(bytes, kFxBankHeaderBytes + kCountOffset);
    if (inCountRange(bankPrograms, kMostFuzzPrograms) && inCountRange(bankParams, kMostFuzzParams))
    {
        claimed.numPrograms = bankPrograms;
        claimed.numParams = bankParams;
        fuzzBank(bytes, claimed);
    }
    return 0;
}
