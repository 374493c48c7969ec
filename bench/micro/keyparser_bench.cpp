// The terminal key parser on typing of the common families' sequences, one read a key,
// against a longest-match lookup in a table of every sequence the typing holds.
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/micro/registry.h"
#include "platform/terminal/keyparser.h"

namespace {

// What a viewer types, as an xterm-like terminal sends it: text, Enter, the cursor and
// editing block, function keys in their SS3 and CSI forms, modified keys, UTF-8, Alt.
const std::vector<std::string> typedReads = {
    "h",         "e",       "l",       "l",      "o",      " ",        "\r",       "\x1b[A",
    "\x1b[B",    "\x1b[C",  "\x1b[D",  "\x1bOP", "\x1bOQ", "\x1b[15~", "\x1b[24~", "\x1b[1;5C",
    "\x1b[1;2A", "\x1b[5~", "\x1b[6~", "\x1b[H", "\x1b[F", "\x1b[2~",  "\x1b[3~",  "\xc3\xa9",
    "\x7f",      "\t",      "1",       "2",      "\033a",  "Y",        "n",
};
constexpr int rounds = 10;

struct TableEntry {
    std::string bytes;
    std::vector<PcKey> keys;
};

// Each sequence with the keys the parser makes of it on its own.
std::vector<TableEntry> sequenceTable() {
    std::vector<TableEntry> table;
    for (const std::string& read : typedReads) {
        KeyParser parser;
        parser.feed(read, 0);
        table.push_back({read, parser.takeKeys()});
    }
    return table;
}

void referenceParse(const std::vector<TableEntry>& table,
                    const std::string& bytes,
                    std::vector<PcKey>& keys) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const TableEntry* best = nullptr;
        for (const TableEntry& entry : table) {
            if (bytes.compare(at, entry.bytes.size(), entry.bytes) == 0 &&
                (best == nullptr || entry.bytes.size() > best->bytes.size())) {
                best = &entry;
            }
        }
        if (best == nullptr) {
            ++at;  // a byte no sequence starts with is dropped
            continue;
        }
        keys.insert(keys.end(), best->keys.begin(), best->keys.end());
        at += best->bytes.size();
    }
}

std::vector<PcKey> parsedByUs() {
    KeyParser parser;
    std::vector<PcKey> keys;
    Nanos now = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& read : typedReads) {
            parser.feed(read, now += nanosPerMilli);
            for (const PcKey key : parser.takeKeys()) keys.push_back(key);
        }
    }
    return keys;
}

std::vector<PcKey> parsedByReference(const std::vector<TableEntry>& table) {
    std::vector<PcKey> keys;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& read : typedReads) referenceParse(table, read, keys);
    }
    return keys;
}

}  // namespace

void registerKeyParserBenchmarks() {
    const std::vector<TableEntry> table = sequenceTable();
    if (parsedByUs() != parsedByReference(table)) throw std::logic_error("the reference key parser differs");
    std::size_t bytes = 0;
    for (const std::string& read : typedReads) bytes += read.size();
    addMicroPair(
        {"keys/parse",
         "key parser, " + std::to_string(rounds * typedReads.size()) + " reads of typed keys and sequences",
         "bytes",
         static_cast<double>(rounds * bytes)},
        [](benchmark::State& state) {
            KeyParser parser;
            Nanos now = 0;
            for (auto _ : state) {
                for (int round = 0; round < rounds; ++round) {
                    for (const std::string& read : typedReads) {
                        parser.feed(read, now += nanosPerMilli);
                        benchmark::DoNotOptimize(parser.takeKeys());
                    }
                }
            }
        },
        [table](benchmark::State& state) {
            for (auto _ : state) {
                for (int round = 0; round < rounds; ++round) {
                    for (const std::string& read : typedReads) {
                        std::vector<PcKey> keys;
                        referenceParse(table, read, keys);
                        benchmark::DoNotOptimize(keys.data());
                    }
                }
            }
        });
}
