// The kitty protocol's commands: PNG bytes in base64, split into the 4096-byte chunks a
// terminal takes in one command.
#include "platform/terminal/kittyimage.h"

#include <algorithm>

#include "platform/png.h"

namespace {

constexpr std::size_t chunkSize = 4096;

}  // namespace

std::string base64(std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            group = (group << 8) | (k < n ? static_cast<std::uint8_t>(bytes[i + k]) : 0u);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            out += k <= n ? digits[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return out;
}

void appendKittyImage(std::string& out, const RgbImage& image, std::uint32_t id) {
    const std::string payload = base64(pngBytes(image));
    for (std::size_t at = 0; at < payload.size() || at == 0; at += chunkSize) {
        const bool last = at + chunkSize >= payload.size();
        out += "\x1b_G";
        if (at == 0) {
            // f=100 PNG, a=T transmit and show, C=1 the cursor stays, q=2 no answers.
            out += "a=T,f=100,q=2,C=1,i=" + std::to_string(id) + ",";
        }
        out += last ? "m=0;" : "m=1;";
        out.append(payload, at, chunkSize);
        out += "\x1b\\";
    }
}
