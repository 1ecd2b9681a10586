#include "params/zunAssignmentsFile.h"

#include "params/zunTextFile.h"

namespace
{
constexpr const char* kFolderName = "Velkaro";
constexpr const char* kFileName = "Ferrovox MIDI Assignments.txt";

std::string folderPath()
{
    return zunTextFile::userFolder("XDG_DATA_HOME", ".local/share", kFolderName);
}
} // namespace

std::string zunAssignmentsFile::path()
{
    const std::string folder = folderPath();
    return folder.empty() ? folder : folder + kFileName;
}

bool zunAssignmentsFile::read(std::string& text)
{
    const std::string file = path();
    return !file.empty() && zunTextFile::read(file, text);
}

bool zunAssignmentsFile::replace(std::string_view text)
{
    return zunTextFile::replace(folderPath(), kFileName, text);
}
