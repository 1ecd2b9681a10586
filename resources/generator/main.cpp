// ferrovox-skin SOURCE_DIR OUTPUT_DIR: draws the editor's skin images and writes
//   OUTPUT_DIR/resources/skin/<id>.png     PNG 10000-10016 at 1 x
//   OUTPUT_DIR/resources/skin/2x/<id>.png  the same at 2 x
//   OUTPUT_DIR/docs/skin.png               the composited preview with the bitmap font
// reading the bitmap font from SOURCE_DIR/resources/font/. Exit status 0 on success.
#include "zunSkinImages.h"
#include "zunSkinSheet.h"
#include "zunSkinText.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
bool write(const zunSkinCanvas& canvas, const std::filesystem::path& path)
{
    if (canvas.writePng(path.string())) return true;
    std::fprintf(stderr, "ferrovox-skin: cannot write %s\n", path.c_str());
    return false;
}

bool makeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    // The error_code overload reports failures without throwing, and a folder that already exists
    // is no error, so the tool can run again over its own output.
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    std::fprintf(stderr, "ferrovox-skin: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
}

bool writeScale(const zunSkinText& text, int scale, const std::filesystem::path& folder)
{
    if (!makeFolder(folder)) return false;
    const auto file = [&](int32_t id) { return folder / (std::to_string(id) + ".png"); };
    // One zunSkinImages serves the whole folder, so the control images are cut from the same
    // background that is written beside them.
    const zunSkinImages images(text, scale);
    bool ok = write(images.background(), file(zunSkinLayout::backgroundId));
    // write stands left of && here and below: a failed file is reported and the remaining ones are
    // still attempted, while ok stays false.
    for (const zunSkinPlace& knob : zunSkinLayout::bitmapKnobs)
        ok = write(*images.knobStrip(knob), file(knob.resourceId)) && ok;
    ok = write(*images.modeSwitch(), file(zunSkinLayout::modeSwitch.resourceId)) && ok;
    for (const zunSkinPlace& lamp : zunSkinLayout::bandLamps)
        ok = write(*images.bandLamp(lamp), file(lamp.resourceId)) && ok;
    ok = write(*images.selector(), file(zunSkinLayout::selectorId)) && ok;
    ok = write(*images.about(), file(zunSkinLayout::aboutId)) && ok;
    return ok;
}

bool writeSheet(const zunSkinText& text, const std::filesystem::path& source,
                const std::filesystem::path& docs)
{
    if (!makeFolder(docs)) return false;
    const zunSkinImages images(text, 1);
    const std::filesystem::path font = source / "resources" / "font";
    const zunSkinSheet sheet(images, (font / "20000.png").string(), (font / "20000.lettrona").string());
    // A missing font costs only a message; the sheet is still written and the result depends on
    // that write alone.
    if (!sheet.fontShown())
        std::fprintf(stderr, "ferrovox-skin: no bitmap font in %s; docs/skin.png shows no character set\n",
                     font.c_str());
    return write(sheet.canvas(), docs / "skin.png");
}
} // namespace

int main(int argc, char** argv)
{
    // The program's own name counts, so two arguments make three. Wrong usage exits with 2, a
    // missing typeface or a failed write with 1.
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: ferrovox-skin SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    bool ok = false;
    {
        // The images keep a reference to this object, so it has to outlive each of them.
        const zunSkinText text(FERROVOX_SKIN_FONT_DIR);
        if (!text.ok())
        {
            std::fprintf(
                stderr, "ferrovox-skin: DejaVu Sans Condensed not found in %s (Debian: fonts-dejavu-extra)\n",
                FERROVOX_SKIN_FONT_DIR);
            return 1;
        }
        const std::filesystem::path skin = output / "resources" / "skin";
        // Here && does stop early: when the 1 x set fails, neither the 2 x set nor the sheet is
        // tried.
        ok = writeScale(text, 1, skin) && writeScale(text, 2, skin / "2x") &&
             writeSheet(text, source, output / "docs");
    }
    return ok ? 0 : 1;
}
