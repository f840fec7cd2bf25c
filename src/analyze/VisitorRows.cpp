/*
 * Packs each visitor into a run of bytes: five lengths in 7-bit groups, then the five texts back
 * to back, taken from 1 MiB blocks that are never moved or freed while the object lives. m_rows
 * records where each run begins, and operator[] decodes a run with GetLength into views that point
 * into the blocks.
 */
#include "analyze/VisitorRows.h"

#include <algorithm>
#include <cstring>

namespace {

// A length of up to 2^63 in 7 bits a byte, the last byte's top bit clear.
constexpr std::size_t kMaxLengthBytes = 10;

// For example, 300 is written as 0xAC (its low 7 bits, 0x2C, with the top bit set) and then 0x02.
char* PutLength(char* out, std::size_t length) {
    while (length >= 0x80) {
        *out++ = static_cast<char>((length & 0x7F) | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<char>(length);
    return out;
}

} // namespace

CVisitorRows::CVisitorRows(std::initializer_list<VisitorRow> rows) {
    for (const VisitorRow& row : rows)
        Add(row);
}

CVisitorRows::CVisitorRows(const std::vector<VisitorRow>& rows) {
    for (const VisitorRow& row : rows)
        Add(row);
}

// m_blockUsed starts at kBlockSize, so the first call always opens a block; when a new block
// opens, the space left in the old one stays unused.
char* CVisitorRows::Reserve(std::size_t bytes) {
    if (m_blockUsed + bytes > m_blockCapacity) {
        // A row longer than a block (a hand-edited file may hold any text) gets one of its own.
        m_blockCapacity = std::max(kBlockSize, bytes);
        // The block is left uninitialised; Add writes every byte it reserves.
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockCapacity));
        m_blockUsed = 0;
    }
    char* at = m_blocks.back().get() + m_blockUsed;
    m_blockUsed += bytes;
    return at;
}

void CVisitorRows::Add(std::string_view host, std::string_view visits, std::string_view pages,
                       std::string_view bytes, std::string_view firstVisit) {
    const std::array<std::string_view, kVisitorFieldCount> fields{host, visits, pages, bytes,
                                                                  firstVisit};
    // Five lengths of at most 10 bytes each cannot overflow this buffer.
    std::array<char, kVisitorFieldCount * kMaxLengthBytes> lengths;
    char* end = lengths.data();
    std::size_t textSize = 0;
    for (const std::string_view field : fields) {
        end = PutLength(end, field.size());
        textSize += field.size();
    }
    const auto lengthsSize = static_cast<std::size_t>(end - lengths.data());
    char* out = Reserve(lengthsSize + textSize);
    m_rows.push_back(out);
    std::memcpy(out, lengths.data(), lengthsSize);
    out += lengthsSize;
    for (const std::string_view field : fields) {
        // An empty view may have a null data pointer, which memcpy must not get even with a size
        // of zero.
        if (!field.empty())
            std::memcpy(out, field.data(), field.size());
        out += field.size();
    }
}
