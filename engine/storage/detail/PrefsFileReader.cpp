/*
 * Recovers preference rows straight from the bytes of an SQLite file and its WAL, without going
 * through SQLite, so damage in one place need not cost the rows elsewhere. Reader settles the page
 * size first, then the WAL's committed pages, then the free pages, as each step relies on the one
 * before. It then scans the pages by number without following the tree, turning cells into
 * payloads, payloads into columns and columns into rows. A cell that does not decode is skipped
 * alone, and when a key turns up twice the higher rowid wins.
 */
#include "engine/storage/detail/PrefsFileReader.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::detail {

namespace {

namespace fs = std::filesystem;

// The file format's numbers, as the SQLite documentation gives them.
constexpr std::string_view kHeaderMagic{"SQLite format 3\0", 16};
constexpr uint32_t kWalMagic = 0x377f0682;  // the low bit says the checksums are big-endian
constexpr size_t kWalHeader = 32;
constexpr size_t kFrameHeader = 24;
constexpr uint8_t kIndexInterior = 0x02;
constexpr uint8_t kTableLeaf = 0x0d;
constexpr uint8_t kIndexLeaf = 0x0a;
// A larger size is taken as damage, so a garbage varint cannot make Payload gather a huge string.
constexpr size_t kMaxPayload = 64u * 1024 * 1024;

uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}
// Serves the WAL checksum, whose word order follows the low bit of the magic; the other fields are
// read big-endian.
uint32_t Le32(const uint8_t* p) {
    return (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

bool ValidPageSize(uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes;
    char buffer[65536];
    // The last read usually comes up short and sets the fail state, so the loop tests gcount and
    // not the stream. The limit is checked before a chunk is read, so the result can pass it by
    // less than one buffer.
    while (bytes.size() < PrefsFileReader::kMaxBytes && in.read(buffer, sizeof buffer).gcount() > 0)
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
    return bytes;
}

// A byte range with bounds-checked reads; a read past its end fails instead of reading on.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    size_t Size() const { return size_; }
    const uint8_t* At(size_t offset, size_t length) const {
        // Comparing length with what is left after offset cannot wrap round, as offset + length
        // could for a huge length.
        return offset <= size_ && length <= size_ - offset ? data_ + offset : nullptr;
    }
    // A varint at `offset`: its value and length, or nothing past the end.
    std::optional<std::pair<uint64_t, size_t>> Varint(size_t offset) const {
        uint64_t value = 0;
        for (size_t i = 0; i < 9; ++i) {
            const uint8_t* b = At(offset + i, 1);
            if (!b) return std::nullopt;
            // The ninth byte gives all eight bits, the eight before it seven each: 8 * 7 + 8 = 64.
            // A shorter case: 0x81 0x00 gives (1 << 7) | 0 = 128 with length 2.
            if (i == 8) return std::pair{(value << 8) | *b, size_t{9}};
            value = (value << 7) | (*b & 0x7f);
            if ((*b & 0x80) == 0) return std::pair{value, i + 1};
        }
        return std::nullopt;
    }

private:
    const uint8_t* data_;
    size_t size_;
};

// One column of a record.
struct Column {
    enum Kind { Null, Integer, Real, Text, Blob } kind = Null;
    int64_t integer = 0;
    double real = 0;
    std::string text;
};

// A record is a header of type codes, opened by the header's own length, then the values in the
// same order. One unusable code or a value running past the end rejects the whole record.
std::optional<std::vector<Column>> DecodeRecord(const std::string& payload) {
    const Bytes bytes(reinterpret_cast<const uint8_t*>(payload.data()), payload.size());
    const auto headerSize = bytes.Varint(0);
    if (!headerSize || headerSize->first > payload.size() || headerSize->first < headerSize->second) return std::nullopt;
    std::vector<uint64_t> types;
    for (size_t at = headerSize->second; at < headerSize->first;) {
        const auto type = bytes.Varint(at);
        // A row of ours has five columns, so a header with more than 17 codes is given up early.
        if (!type || types.size() > 16) return std::nullopt;
        types.push_back(type->first);
        at += type->second;
    }
    std::vector<Column> columns;
    size_t at = headerSize->first;
    for (const uint64_t type : types) {
        Column column;
        size_t length = 0;
        if (type == 0) {
        } else if (type <= 6 || type == 8 || type == 9) {
            static constexpr size_t kIntLength[] = {0, 1, 2, 3, 4, 6, 8};
            column.kind = Column::Integer;
            if (type <= 6) {
                length = kIntLength[type];
                const uint8_t* p = bytes.At(at, length);
                if (!p) return std::nullopt;
                // Starting from all ones fills the upper bytes of a negative number: the single
                // byte 0xFE becomes -2, not 254.
                uint64_t value = (p[0] & 0x80) ? ~uint64_t{0} : 0;  // sign-extended big-endian
                for (size_t i = 0; i < length; ++i) value = (value << 8) | p[i];
                column.integer = static_cast<int64_t>(value);
            } else {
                // Codes 8 and 9 are themselves the values 0 and 1; no bytes follow, so length
                // stays 0.
                column.integer = type == 9 ? 1 : 0;
            }
        } else if (type == 7) {
            length = 8;
            const uint8_t* p = bytes.At(at, length);
            if (!p) return std::nullopt;
            const uint64_t bits = (uint64_t{Be32(p)} << 32) | Be32(p + 4);
            std::memcpy(&column.real, &bits, sizeof bits);
            column.kind = Column::Real;
        } else if (type >= 12) {
            // The code carries both kind and length: 23 is text of (23 - 13) / 2 = 5 bytes, 22 a
            // blob of (22 - 12) / 2 = 5 bytes.
            length = static_cast<size_t>((type - (type % 2 == 0 ? 12 : 13)) / 2);
            const uint8_t* p = bytes.At(at, length);
            if (!p) return std::nullopt;
            column.kind = type % 2 == 0 ? Column::Blob : Column::Text;
            column.text.assign(reinterpret_cast<const char*>(p), length);
        } else {
            return std::nullopt;  // 10 and 11 are never written to a file
        }
        at += length;
        columns.push_back(std::move(column));
    }
    return columns;
}

// A row of ours: "key", "type", "int", "real", "text".
std::optional<std::pair<std::string, PrefsValue>> RowOf(const std::vector<Column>& c) {
    // The scan does not know which table a page belongs to, so this shape test is what keeps out
    // records of other tables and indexes.
    if (c.size() != 5 || (c[0].kind != Column::Text && c[0].kind != Column::Blob) || c[1].kind != Column::Text)
        return std::nullopt;
    const std::string& type = c[1].text;
    if (type == "int" && c[2].kind == Column::Integer) {
        // The file can hold 64-bit integers; one out of range lands on the nearest int32_t limit
        // instead of wrapping.
        const auto clamped = std::clamp<int64_t>(c[2].integer, std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
        return std::pair{c[0].text, PrefsValue{static_cast<int32_t>(clamped)}};
    }
    if (type == "float") {
        // SQLite writes a whole-numbered real as an integer, and a NaN as NULL.
        if (c[3].kind == Column::Real) return std::pair{c[0].text, PrefsValue{static_cast<float>(c[3].real)}};
        if (c[3].kind == Column::Integer)
            return std::pair{c[0].text, PrefsValue{static_cast<float>(c[3].integer)}};
        if (c[3].kind == Column::Null)
            return std::pair{c[0].text, PrefsValue{std::numeric_limits<float>::quiet_NaN()}};
        return std::nullopt;
    }
    // A null text column reads as an empty string, since Column::text is then left untouched.
    if (type == "string" && (c[4].kind == Column::Text || c[4].kind == Column::Null))
        return std::pair{c[0].text, PrefsValue{c[4].text}};
    return std::nullopt;
}

// Keeps a reference to the file's bytes and pointers into the WAL's, so both strings must outlive
// it. usable_ stays at or below pageSize_, which lets ReadPage and Payload read usable_ bytes from
// whatever Page returns.
class Reader {
public:
    Reader(const std::string& file, const std::string& wal) : file_(file) {
        ReadHeader();
        ReadWal(wal);
        // Neither header gave a page size; with SQLite's usual default the pages can still be
        // tried.
        if (pageSize_ == 0) pageSize_ = 4096;
        if (usable_ == 0 || usable_ > pageSize_) usable_ = pageSize_;
        // The WAL can hold pages past the end of the file, so its highest page number counts too.
        // Page checks against pages_, so this has to be set before MarkFreePages.
        pages_ = std::max<size_t>(file_.size() / pageSize_, walPages_.empty() ? 0 : walPages_.rbegin()->first);
        MarkFreePages();
    }

    PrefsRows Rows() {
        // By key: the value and the rowid it was written under (0 for a table without rowids).
        std::map<std::string, std::pair<int64_t, PrefsValue>, std::less<>> found;
        for (uint32_t page = 1; page <= pages_; ++page) {
            if (free_.contains(page)) continue;
            ReadPage(page, found);
        }
        PrefsRows rows;
        for (auto& [key, entry] : found) rows.emplace(key, std::move(entry.second));
        return rows;
    }

private:
    void ReadHeader() {
        if (file_.size() < 100 || std::string_view(file_).substr(0, 16) != kHeaderMagic) return;
        const auto* h = reinterpret_cast<const uint8_t*>(file_.data());
        uint32_t size = Be16(h + 16);
        // 65536 does not fit the two-byte field and is stored as 1.
        if (size == 1) size = 65536;
        if (!ValidPageSize(size)) return;
        pageSize_ = size;
        // Byte 20 is the space reserved at the end of each page. It is at most 255 and a page at
        // least 512, so usable_ is at least 257 and the subtractions in Payload cannot wrap.
        usable_ = size - h[20];
    }

    // The newest committed copy of each page, as SQLite itself would read it.
    void ReadWal(const std::string& wal) {
        if (wal.size() < kWalHeader) return;
        const auto* w = reinterpret_cast<const uint8_t*>(wal.data());
        const uint32_t magic = Be32(w);
        if ((magic & ~1u) != kWalMagic) return;
        const bool bigEndian = (magic & 1) != 0;
        const uint32_t size = Be32(w + 8);
        if (!ValidPageSize(size) || (pageSize_ != 0 && size != pageSize_)) return;
        uint32_t s0 = 0, s1 = 0;
        const auto sum = [&](const uint8_t* p, size_t n) {
            // s0 and s1 run on from the header through the frames, so the bytes must be fed in
            // file order without a gap, and one mismatch ends the reading.
            for (size_t i = 0; i + 8 <= n; i += 8) {
                s0 += (bigEndian ? Be32(p + i) : Le32(p + i)) + s1;
                s1 += (bigEndian ? Be32(p + i + 4) : Le32(p + i + 4)) + s0;
            }
        };
        sum(w, 24);
        if (s0 != Be32(w + 24) || s1 != Be32(w + 28)) return;
        const uint32_t salt1 = Be32(w + 16), salt2 = Be32(w + 20);
        std::map<uint32_t, const uint8_t*> uncommitted;
        for (size_t at = kWalHeader; at + kFrameHeader + size <= wal.size(); at += kFrameHeader + size) {
            const uint8_t* f = w + at;
            // SQLite reuses a WAL from its start, so frames of an earlier round may follow the
            // current ones; their salts differ.
            if (Be32(f + 8) != salt1 || Be32(f + 12) != salt2) break;
            sum(f, 8);
            sum(f + kFrameHeader, size);
            if (s0 != Be32(f + 16) || s1 != Be32(f + 20)) break;
            const uint32_t page = Be32(f);
            if (page == 0) break;
            // Held back until a commit frame arrives, so the frames of an unfinished transaction
            // at the end never reach walPages_. A later copy of a page replaces an earlier one.
            uncommitted[page] = f + kFrameHeader;
            if (Be32(f + 4) != 0) {  // a commit: everything up to here stands
                for (const auto& [number, data] : uncommitted) walPages_[number] = data;
                uncommitted.clear();
            }
        }
        if (pageSize_ == 0) {
            pageSize_ = size;
            usable_ = size;
        }
    }

    const uint8_t* Page(uint32_t number) const {
        if (number == 0 || number > pages_) return nullptr;
        // The WAL's copy is newer than the file's, so it is looked up first. Otherwise, with
        // 4096-byte pages, page 3 starts at 2 * 4096 = 8192.
        if (const auto it = walPages_.find(number); it != walPages_.end()) return it->second;
        const size_t offset = static_cast<size_t>(number - 1) * pageSize_;
        if (offset + pageSize_ > file_.size()) return nullptr;
        return reinterpret_cast<const uint8_t*>(file_.data()) + offset;
    }

    // Free pages may still hold rows deleted or rewritten since; they are not read.
    void MarkFreePages() {
        const uint8_t* first = Page(1);
        if (!first || std::string_view(reinterpret_cast<const char*>(first), 16) != kHeaderMagic) return;
        uint32_t trunk = Be32(first + 32);
        // The free list is a chain of trunk pages, each naming the next trunk and a batch of
        // leaves. A trunk already marked ends the walk, so a damaged chain cannot loop.
        while (trunk != 0 && !free_.contains(trunk) && free_.size() <= pages_) {
            const uint8_t* page = Page(trunk);
            if (!page) return;
            free_.insert(trunk);
            // The count comes from the file, so it is capped at what fits on the page: (4096 - 8)
            // / 4 = 1022 entries.
            const uint32_t leaves = std::min<uint32_t>(Be32(page + 4), (usable_ - 8) / 4);
            for (uint32_t i = 0; i < leaves; ++i) free_.insert(Be32(page + 8 + 4 * i));
            trunk = Be32(page);
        }
    }

    void ReadPage(uint32_t number, std::map<std::string, std::pair<int64_t, PrefsValue>, std::less<>>& found) const {
        const uint8_t* data = Page(number);
        if (!data) return;
        const Bytes page(data, usable_);
        // Page 1 begins with the 100-byte file header, but its cell offsets still count from the
        // start of the page.
        const size_t header = number == 1 ? 100 : 0;
        const uint8_t* h = page.At(header, 8);
        if (!h) return;
        const uint8_t type = h[0];
        // Rows of a table without rowids sit in index pages, interior ones included. Interior
        // pages of a rowid table hold just rowids and child page numbers, so they are passed over.
        if (type != kTableLeaf && type != kIndexLeaf && type != kIndexInterior) return;
        const size_t headerSize = type == kIndexInterior ? 12 : 8;
        const uint32_t cells = Be16(h + 3);
        const size_t pointers = header + headerSize;
        if (!page.At(pointers, size_t{cells} * 2)) return;
        for (uint32_t i = 0; i < cells; ++i) {
            const size_t cell = Be16(page.At(pointers + 2 * i, 2));
            // An offset that points into the page header or the pointer array is damage.
            if (cell < pointers + size_t{cells} * 2) continue;
            // An interior index cell opens with the four-byte number of its child page.
            size_t at = cell + (type == kIndexInterior ? 4 : 0);
            const auto payloadSize = page.Varint(at);
            if (!payloadSize || payloadSize->first > kMaxPayload) continue;
            at += payloadSize->second;
            int64_t rowid = 0;
            if (type == kTableLeaf) {
                const auto id = page.Varint(at);
                if (!id) continue;
                rowid = static_cast<int64_t>(id->first);
                at += id->second;
            }
            const auto payload = Payload(page, at, static_cast<size_t>(payloadSize->first), type == kTableLeaf);
            if (!payload) continue;
            const auto columns = DecodeRecord(*payload);
            if (!columns) continue;
            auto row = RowOf(*columns);
            if (!row) continue;
            // A higher rowid is taken as the newer row. On a tie, as between index pages where it
            // stays 0, the row scanned later wins.
            const auto it = found.find(row->first);
            if (it == found.end())
                found.emplace(std::move(row->first), std::pair{rowid, std::move(row->second)});
            else if (rowid >= it->second.first)
                it->second = {rowid, std::move(row->second)};
        }
    }

    // A cell's payload: the part on its page, then the overflow pages it chains to.
    std::optional<std::string> Payload(const Bytes& page, size_t at, size_t size, bool tableLeaf) const {
        const size_t u = usable_;
        const size_t most = tableLeaf ? u - 35 : (u - 12) * 64 / 255 - 23;
        const size_t least = (u - 12) * 32 / 255 - 23;
        size_t local = size;
        // A payload too big for its page is split so that the overflow pages fill up where
        // possible. With u = 4096 in a table leaf, most is 4061 and least 489: 5000 bytes give k =
        // 489 + 4511 % 4092 = 908, kept here, and 4092 fill one overflow page. For 4500 bytes k is
        // 4500, over most, so 489 stay.
        if (size > most) {
            const size_t k = least + (size - least) % (u - 4);
            local = k <= most ? k : least;
        }
        const uint8_t* head = page.At(at, local);
        if (!head) return std::nullopt;
        std::string payload(reinterpret_cast<const char*>(head), local);
        if (local == size) return payload;
        const uint8_t* next = page.At(at + local, 4);
        if (!next) return std::nullopt;
        uint32_t overflow = Be32(next);
        std::set<uint32_t> seen;
        while (payload.size() < size) {
            // A chain that ends early or comes back to a page it has used gives no payload, rather
            // than a cut or repeated value.
            if (overflow == 0 || !seen.insert(overflow).second) return std::nullopt;
            const uint8_t* data = Page(overflow);
            if (!data) return std::nullopt;
            const size_t take = std::min(size - payload.size(), u - 4);
            payload.append(reinterpret_cast<const char*>(data + 4), take);
            overflow = Be32(data);
        }
        return payload;
    }

    const std::string& file_;
    uint32_t pageSize_ = 0;
    uint32_t usable_ = 0;
    size_t pages_ = 0;
    std::map<uint32_t, const uint8_t*> walPages_;
    std::set<uint32_t> free_;
};

}  // namespace

PrefsRows PrefsFileReader::Read(const fs::path& path) {
    fs::path wal = path;
    // Appends to the whole file name, so "a.db" becomes "a.db-wal". A file that cannot be opened
    // reads as empty, and Reader then works from the other one alone.
    wal += "-wal";
    return ReadBytes(ReadFile(path), ReadFile(wal));
}

PrefsRows PrefsFileReader::ReadBytes(const std::string& file, const std::string& wal) {
    return Reader(file, wal).Rows();
}

}  // namespace engine::detail
