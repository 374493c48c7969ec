// CRC-32 (the IEEE polynomial, as zip and PNG use it), for the trace's font checksums.
#pragma once

#include <cstddef>
#include <cstdint>

std::uint32_t crc32Of(const std::uint8_t* data, std::size_t size);
