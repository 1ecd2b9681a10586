/*
 * Keeps the zoom choice as one line in a text file shared with other settings. parse and withZoom
 * work on text alone, while load and save add the file access around them. Both go through the
 * same line splitter and the same key test, so the lines that save replaces are exactly those that
 * load reads. Failures come back as zoom 1 or false, never as an exception.
 */
#include "editor/zunZoomSetting.h"

#include "editor/zunZoom.h"
#include "params/zunTextFile.h"

namespace
{
constexpr const char* kFolderName = "Velkaro";
constexpr const char* kFileName = "Ferrovox.conf";
constexpr std::string_view kZoomKey = "zoom=";
/// A settings file is a few lines; anything larger is not ours and reads as broken.
constexpr size_t kMaxFileBytes = 64 * 1024;

// The file name is appended to this directly, so a folder that is not empty must end in its
// separator.
std::string folderPath()
{
    return zunTextFile::userFolder("XDG_CONFIG_HOME", ".config", kFolderName);
}

/// The line without its end (LF, or CR LF).
std::string_view lineBody(std::string_view line)
{
    // LF goes first, because the CR of a CR LF pair is last only once the LF is gone.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool isZoomLine(std::string_view line)
{
    // A line shorter than the key yields a shorter piece and compares unequal, so a match
    // guarantees that the key can be cut off.
    return lineBody(line).substr(0, kZoomKey.size()) == kZoomKey;
}

/// Calls visit with every line of text, each with its line end (the last may have none).
template <class Visit> void forEachLine(std::string_view text, Visit visit)
{
    while (!text.empty())
    {
        const size_t end = text.find('\n');
        // Counting the LF in makes each piece at least one character long, so the loop ends and
        // visit never gets an empty line.
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        visit(text.substr(0, length));
        text.remove_prefix(length);
    }
}
} // namespace

std::string zunZoomSetting::path()
{
    const std::string folder = folderPath();
    return folder.empty() ? folder : folder + kFileName;
}

int zunZoomSetting::parse(std::string_view text)
{
    int zoom = zunZoom::kSmallest;
    forEachLine(text,
                [&zoom](std::string_view line)
                {
                    if (!isZoomLine(line)) return;
                    const std::string_view value = lineBody(line).substr(kZoomKey.size());
                    // The length test comes first and guards value[0]. A bad later line also
                    // overrides a good earlier one: "zoom=2" followed by "zoom=12" reads as 1.
                    zoom = value.size() == 1 && zunZoom::isZoom(value[0] - '0') ? value[0] - '0'
                                                                                : zunZoom::kSmallest;
                });
    return zoom;
}

std::string zunZoomSetting::withZoom(std::string_view text, int zoom)
{
    const std::string zoomLine = std::string(kZoomKey) + std::to_string(zoom) + "\n";
    std::string result;
    bool written = false;
    forEachLine(text,
                [&](std::string_view line)
                {
                    if (!isZoomLine(line))
                    {
                        result.append(line);
                        // Keeps a zoom line appended later from running into an unfinished last
                        // line: "a=1" with zoom 2 becomes "a=1", then "zoom=2".
                        if (line.back() != '\n') result.push_back('\n');
                    }
                    else if (!written)
                    {
                        result.append(zoomLine);
                        written = true;
                    }
                });
    if (!written) result.append(zoomLine);
    return result;
}

int zunZoomSetting::load() noexcept
{
    // Building the strings can throw, and an exception leaving a noexcept function would end the
    // process.
    try
    {
        const std::string file = path();
        std::string text;
        if (file.empty() || !zunTextFile::readRegular(file, text, kMaxFileBytes)) return zunZoom::kSmallest;
        return parse(text);
    }
    catch (...)
    {
        return zunZoom::kSmallest;
    }
}

bool zunZoomSetting::save(int zoom) noexcept
{
    // Refused before the file is touched, so a bad zoom leaves the saved one in place.
    if (!zunZoom::isZoom(zoom)) return false;
    try
    {
        const std::string folder = folderPath();
        if (folder.empty()) return false;
        // A file that cannot be read as settings (too large, not a regular file) is replaced, not merged.
        std::string text;
        zunTextFile::readRegular(folder + kFileName, text, kMaxFileBytes);
        return zunTextFile::replace(folder, kFileName, withZoom(text, zoom));
    }
    catch (...)
    {
        return false;
    }
}
