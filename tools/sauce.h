// SAUCE00 metadata records: the 128 bytes after the end-of-file byte 1Ah that ANSI
// art viewers and file lists read, here for art exports and the program files.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pictools {

struct SauceRecord {
    std::string title;   // at most 35 characters
    std::string author;  // at most 20
    std::string group;   // at most 20
    std::string date;    // CCYYMMDD
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    std::array<std::uint16_t, 4> typeInfo{};
    std::uint8_t flags = 0;
    std::string typeInfoText;  // at most 22, NUL-filled
};

inline constexpr std::size_t sauceSize = 128;

// The 128 record bytes; throws SourceError for a field that does not fit or is not
// printable ASCII, or a date that is not eight digits.
std::string encodeSauce(const SauceRecord& record);

// The record in the last 128 bytes of `data`, if there is one (text fields without
// their padding).
std::optional<SauceRecord> findSauce(const std::string& data);

// `data` without a trailing record, its comment block and the 1Ah before them.
std::string withoutSauce(const std::string& data);

// `data` with its old record replaced: the data, 1Ah, then `record` with FileSize set
// to the size of the data.
std::string stamped(const std::string& data, SauceRecord record);

std::string todayAsSauceDate();

}  // namespace pictools
