// Writing and reading SAUCE00 records. Character fields are space-padded, TInfoS is
// NUL-filled and numbers are little-endian, as the format's readers expect.
#include "tools/sauce.h"

#include <chrono>
#include <cstdio>

#include "tools/picture.h"

namespace pictools {
namespace {

constexpr char endOfFile = 0x1A;

// Swaps exactly `size` bytes for `size` bytes, so `out` must already reach past the field and
// later offsets stay put.
void putText(std::string& out,
             std::size_t offset,
             const std::string& value,
             std::size_t size,
             char pad,
             const char* field) {
    // Must come before the padding below, where size - value.size() would wrap round for a longer
    // value.
    if (value.size() > size)
        throw SourceError(std::string("the SAUCE ") + field + " is longer than " + std::to_string(size));
    for (const char c : value) {
        // Bytes from 80h up fail either way: they are negative where char is signed and above '~'
        // where it is not.
        if (c < ' ' || c > '~')
            throw SourceError(std::string("the SAUCE ") + field + " is not printable ASCII");
    }
    out.replace(offset, size, value + std::string(size - value.size(), pad));
}

// 1234h in two bytes is stored as 34h, 12h; higher bits that do not fit are dropped.
void putNumber(std::string& out, std::size_t offset, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Starts at the highest byte: 34h, 12h gives 12h, then 1234h. The unsigned cast keeps a byte like
// FFh from being sign-extended over the others.
std::uint32_t number(const std::string& record, std::size_t offset, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes; i-- > 0;) value = value << 8 | static_cast<unsigned char>(record[offset + i]);
    return value;
}

std::string text(const std::string& record, std::size_t offset, std::size_t size) {
    std::string value = record.substr(offset, size);
    // Both paddings are handled: the text is cut at the first NUL, then loses its trailing spaces.
    const auto nul = value.find('\0');
    if (nul != std::string::npos) value.resize(nul);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

bool hasSauce(const std::string& data) {
    // The size test comes first because the offset would wrap for shorter data. The version digits
    // are not checked.
    return data.size() >= sauceSize && data.compare(data.size() - sauceSize, 5, "SAUCE") == 0;
}

}  // namespace

std::string encodeSauce(const SauceRecord& record) {
    if (record.date.size() != 8 || record.date.find_first_not_of("0123456789") != std::string::npos) {
        throw SourceError("the SAUCE date '" + record.date + "' is not CCYYMMDD");
    }
    // Full length from the start, since the helpers write into existing bytes.
    std::string out(sauceSize, '\0');
    out.replace(0, 7, "SAUCE00");
    putText(out, 7, record.title, 35, ' ', "title");
    putText(out, 42, record.author, 20, ' ', "author");
    putText(out, 62, record.group, 20, ' ', "group");
    out.replace(82, 8, record.date);
    putNumber(out, 90, record.fileSize, 4);
    out[94] = static_cast<char>(record.dataType);
    out[95] = static_cast<char>(record.fileType);
    for (std::size_t i = 0; i < 4; ++i) putNumber(out, 96 + 2 * i, record.typeInfo[i], 2);
    out[104] = 0;  // no comment block
    out[105] = static_cast<char>(record.flags);
    putText(out, 106, record.typeInfoText, 22, '\0', "TInfoS");
    return out;
}

std::optional<SauceRecord> findSauce(const std::string& data) {
    if (!hasSauce(data)) return std::nullopt;
    const std::string r = data.substr(data.size() - sauceSize);
    SauceRecord record;
    record.title = text(r, 7, 35);
    record.author = text(r, 42, 20);
    record.group = text(r, 62, 20);
    record.date = r.substr(82, 8);
    record.fileSize = number(r, 90, 4);
    record.dataType = static_cast<std::uint8_t>(r[94]);
    record.fileType = static_cast<std::uint8_t>(r[95]);
    for (std::size_t i = 0; i < 4; ++i)
        record.typeInfo[i] = static_cast<std::uint16_t>(number(r, 96 + 2 * i, 2));
    record.flags = static_cast<std::uint8_t>(r[105]);
    record.typeInfoText = text(r, 106, 22);
    return record;
}

std::string withoutSauce(const std::string& data) {
    if (!hasSauce(data)) return data;
    std::size_t end = data.size() - sauceSize;
    // A comment block of 64-byte lines behind "COMNT" may stand before the record.
    const std::size_t comments =
        5 + 64 * static_cast<std::size_t>(static_cast<unsigned char>(data[end + 104]));
    // `end` is still the record's start, so end + 104 is its comment line count; 2 lines make 5 +
    // 128 = 133 bytes. The size test keeps the subtraction from wrapping, and without "COMNT"
    // there the bytes stay as data.
    if (data[end + 104] != 0 && end >= comments && data.compare(end - comments, 5, "COMNT") == 0)
        end -= comments;
    // Reached only when a record was found, so a 1Ah ending plain data is kept.
    if (end > 0 && data[end - 1] == endOfFile) --end;
    return data.substr(0, end);
}

std::string stamped(const std::string& data, SauceRecord record) {
    // Stripping first keeps the length stable: 1000 bytes become 1129, and stamping again goes
    // back to 1000 before adding 129.
    const std::string body = withoutSauce(data);
    record.fileSize = static_cast<std::uint32_t>(body.size());
    return body + endOfFile + encodeSauce(record);
}

std::string todayAsSauceDate() {
    // system_clock counts in UTC, so near midnight this can differ from the local date.
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char date[16];
    std::snprintf(date,
                  sizeof date,
                  "%04d%02u%02u",
                  static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()),
                  static_cast<unsigned>(today.day()));
    return date;
}

}  // namespace pictools
