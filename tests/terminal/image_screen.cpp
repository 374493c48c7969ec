// The test model of a graphical terminal: just enough of its parser for our frames.
#include "tests/terminal/image_screen.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/raster/png_reader.h"

namespace {

// The process id keeps test processes running side by side apart, and the counter does the same
// for calls within one process, so an input and an output named in a row differ. Only the name is
// made here; the callers create the file and remove it.
std::string temporaryPath(const char* suffix) {
    static int counter = 0;
    return (std::filesystem::temp_directory_path() /
            ("image_screen_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + suffix))
        .string();
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

RgbImage decodeSixel(std::string_view sequence) {
    const std::string input = temporaryPath(".six"), output = temporaryPath(".png");
    writeFile(input, sequence);
    const std::string command = "sixel2png -i '" + input + "' -o '" + output + "'";
    // std::system waits for the converter, so the PNG is complete by the time readPng opens it.
    // The input is removed before the status is looked at, so it goes on failure too.
    const int status = std::system(command.c_str());
    std::filesystem::remove(input);
    if (status != 0) throw std::runtime_error("failed: " + command);
    RgbImage image = readPng(output);
    std::filesystem::remove(output);
    return image;
}

RgbImage decodePng(std::string_view bytes) {
    const std::string path = temporaryPath(".png");
    writeFile(path, bytes);
    RgbImage image = readPng(path);
    std::filesystem::remove(path);
    return image;
}

}  // namespace

// Gathers six bits per digit and emits a byte once eight or more are held. "Zg==" gives 25 and 32,
// the twelve bits 011001100000: the top eight are 0x66, 'f', and the four left over are dropped
// when '=' ends the loop.
std::string unbase64(std::string_view text) {
    std::string out;
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (c == '=')
            break;
        else
            throw std::runtime_error("bad base64 digit");
        // Bits already emitted stay in the group and drift off the top of the unsigned value; the
        // 0xFF mask below keeps them out of the next byte.
        group = (group << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return out;
}

ImageScreenModel::ImageScreenModel(int width, int height, int cellWidth, int cellHeight)
    : cellWidth_(cellWidth), cellHeight_(cellHeight) {
    picture_.resize(width, height);
}

void ImageScreenModel::paste(const RgbImage& image) {
    ++images_;
    // The cursor's cell gives the top left pixel: row 2 of 16-pixel cells starts at y 32. The
    // loops clip at the right and bottom edges, and the cursor is left where it was.
    const int left = column_ * cellWidth_, top = row_ * cellHeight_;
    for (int y = 0; y < image.height && top + y < picture_.height; ++y) {
        for (int x = 0; x < image.width && left + x < picture_.width; ++x) {
            std::copy_n(
                image.pixel(x, y),
                3,
                &picture_.pixels[3 * (static_cast<std::size_t>(top + y) * picture_.width + left + x)]);
        }
    }
}

// A CSI sequence starting at `at`; returns where the bytes after it start.
std::size_t ImageScreenModel::controlSequence(std::string_view bytes, std::size_t at) {
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
    const std::string_view params = bytes.substr(at + 2, end - at - 2);
    const char final = end < bytes.size() ? bytes[end] : 0;
    if (final == 'H') {
        const std::size_t semicolon = params.find(';');
        // Parameters count from 1 and the fields from 0, so "5;6" gives row 4 and column 5. No
        // parameters mean the top left cell, and a row alone means column 0.
        row_ = params.empty() ? 0 : std::atoi(std::string(params.substr(0, semicolon)).c_str()) - 1;
        column_ =
            semicolon == params.npos ? 0 : std::atoi(std::string(params.substr(semicolon + 1)).c_str()) - 1;
    } else if (final == 'J' && params == "2") {
        std::fill(picture_.pixels.begin(), picture_.pixels.end(), 0);
    }
    // Without a final byte this lies past the end of the input, which stops the loop in feed.
    return end + 1;
}

// A DCS (Sixel) or APC (kitty) string starting at `at`; returns where the bytes after its
// terminator start.
std::size_t ImageScreenModel::controlString(std::string_view bytes, std::size_t at) {
    const char kind = bytes[at + 1];
    const std::size_t end = bytes.find("\x1b\\", at);
    if (end == bytes.npos) throw std::runtime_error("an unfinished control string");
    const std::string_view body = bytes.substr(at + 2, end - at - 2);
    if (kind == 'P') {
        // The converter needs a whole Sixel sequence, so it gets the introducer and the terminator
        // as well; kitty commands are read from the body alone.
        paste(decodeSixel(bytes.substr(at, end + 2 - at)));
    } else if (body.starts_with("G")) {
        kittyGraphics(body);
    }
    return end + 2;
}

// A kitty graphics command: its payload gathered over chunks, the image pasted with the last.
void ImageScreenModel::kittyGraphics(std::string_view body) {
    const std::size_t semicolon = body.find(';');
    const std::string_view keys = body.substr(1, semicolon == body.npos ? body.npos : semicolon - 1);
    if (semicolon != body.npos) kittyPayload_ += body.substr(semicolon + 1);
    // A chunk with m=1 has more to follow, so its payload only waits in kittyPayload_. A delete
    // command, a=d, carries no picture and must not paste one.
    if (keys.find("m=1") == keys.npos && keys.find("a=d") == keys.npos) {
        paste(decodePng(unbase64(kittyPayload_)));
        kittyPayload_.clear();
    }
}

void ImageScreenModel::feed(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] != '\x1b' || at + 1 >= bytes.size()) {
            ++at;
            continue;
        }
        const char kind = bytes[at + 1];
        if (kind == '[') {
            at = controlSequence(bytes, at);
        } else if (kind == 'P' || kind == '_') {
            at = controlString(bytes, at);
        } else {
            at += 2;
        }
    }
}
