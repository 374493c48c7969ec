// Each picture is drawn as the movie draws it, on a page the BIOS has cleared, and that
// page is written three ways; index.html shows them all as a contact sheet that needs
// nothing but the folder.
#include "platform/program/picture_export.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/machine.h"
#include "platform/output_file.h"
#include "platform/png.h"
#include "platform/program/options.h"
#include "tools/ansi.h"

namespace {

namespace fs = std::filesystem;

using Page = std::array<std::uint8_t, screenBytes>;

// The glyphs whose codes lay out an .ans instead of showing (tab, LF, CR, end of file,
// escape) stand in it as their nearest look-alikes: ○ o, ◙ ◘, ♪ ♫, → ►, ← ◄.
std::uint8_t ansGlyph(std::uint8_t code) {
    switch (code) {
        case 9: return 'o';
        case 10: return 8;
        case 13: return 14;
        case 26: return 16;
        case 27: return 17;
        default: return code;
    }
}

// The whole page as the picture's rows, so that a viewer lays out all 25 rows; the
// blanks that end the last row are left out but one, lest the cursor wrap to a 26th.
pictools::Picture pictureOf(const Page& page, const std::string& id) {
    pictools::Picture picture;
    picture.id = id;
    for (int row = 0; row < screenRows; ++row) {
        pictools::PictureRow line{row + 1, {}, 0};
        for (int column = 0; column < screenColumns; ++column) {
            const std::size_t at = 2 * static_cast<std::size_t>(row * screenColumns + column);
            line.cells.push_back({ansGlyph(page[at]), page[at + 1]});
        }
        if (row + 1 == screenRows) {
            while (line.cells.size() > 1 && line.cells.back().ch == ' ' &&
                   (line.cells.back().attribute & 0x70) == 0)
                line.cells.pop_back();
        }
        picture.rows.push_back(std::move(line));
    }
    return picture;
}

// SAUCE text fields take printable ASCII up to a length.
std::string sauceText(const std::string& text, std::size_t length) {
    std::string out;
    for (const char c : text.substr(0, length)) out += c >= 0x20 && c < 0x7F ? c : '?';
    return out;
}

std::string html(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

void writeWhole(const fs::path& path, const std::string& bytes) {
    OutputFile file(path.string());
    file.write(bytes);
    file.commit();
}

RgbImage imageOf(const Page& page, const std::uint8_t* font) {
    VideoAdapter video;
    std::copy(page.begin(), page.end(), video.cells.begin());
    if (font != nullptr) std::copy(font, font + video.font.size(), video.font.begin());
    video.cursorStart = 0x20;  // no cursor: the picture alone
    return rasterImage(video, 0);
}

std::string indexPage(const ProgramInfo& program, const std::vector<ExportedPicture>& pictures) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      html(program.title) +
                      ": the pictures</title>\n<style>\n"
                      "body { background: #111; color: #ddd; font-family: sans-serif; margin: 1em; }\n"
                      "main { display: flex; flex-wrap: wrap; gap: 1em; }\n"
                      "figure { margin: 0; width: 360px; }\n"
                      "img { width: 360px; height: 200px; image-rendering: pixelated; display: block; }\n"
                      "figcaption { font-size: 0.85em; padding-top: 0.3em; }\n"
                      "a { color: #8cf; }\n"
                      "</style>\n</head>\n<body>\n<h1>" +
                      html(program.title) + "</h1>\n<main>\n";
    for (const ExportedPicture& entry : pictures) {
        const std::string id = html(entry.id);
        out += "<figure><a href=\"" + id + ".png\"><img src=\"" + id + ".png\" alt=\"" + html(entry.role) +
               "\"></a><figcaption><b>" + id + "</b> " + html(entry.role) + " &middot; <a href=\"" + id +
               ".ans\">.ans</a> <a href=\"" + id + ".bin\">.bin</a></figcaption></figure>\n";
    }
    return out + "</main>\n</body>\n</html>\n";
}

}  // namespace

void exportPictures(const ProgramInfo& program, const PictureExport& request) {
    const fs::path folder = request.folder;
    std::error_code error;
    if (fs::is_directory(folder, error) && !fs::is_empty(folder, error) && !request.force)
        throw UsageError("--export-pictures: " + request.folder + " is not empty (--force writes into it)");
    fs::create_directories(folder, error);
    if (error) throw OutputError("cannot write " + request.folder + ": " + error.message());
    const std::vector<ExportedPicture> pictures =
        program.pictures ? program.pictures() : std::vector<ExportedPicture>{};
    for (const ExportedPicture& entry : pictures) {
        const Page& page = entry.page;
        const pictools::Picture picture = pictureOf(page, entry.id);
        pictools::SauceRecord sauce;
        sauce.title = sauceText(std::string(entry.id) + " " + entry.role, 35);
        sauce.author = sauceText(program.author, 20);
        sauce.group = sauceText(program.group, 20);
        sauce.date = program.date;
        writeWhole(folder / (std::string(entry.id) + ".ans"), pictools::writeAns(picture, sauce));
        writeWhole(folder / (std::string(entry.id) + ".bin"), std::string(page.begin(), page.end()));
        writePng((folder / (std::string(entry.id) + ".png")).string(), imageOf(page, request.font));
    }
    writeWhole(folder / "index.html", indexPage(program, pictures));
}
