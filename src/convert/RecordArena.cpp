#include "convert/RecordArena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Large enough that a block is rarely begun, small enough that a short log's last block costs
// little: its untouched pages are never made resident.
constexpr std::size_t kBlockSize = std::size_t{4} << 20;

} // namespace

CRecordArena::Ref CRecordArena::Append(std::string_view record) {
    if (m_blocks.empty() || m_capacity - m_used < record.size()) {
        // A record longer than a block (a line of many megabytes) gets a block of its own size.
        const std::size_t size = std::max(kBlockSize, record.size());
        m_blocks.emplace_back(static_cast<char*>(document_memory::Allocate(size)));
        if (!m_blocks.back()) {
            m_blocks.pop_back();
            throw std::bad_alloc();
        }
        m_capacity = size;
        m_used = 0;
    }
    const Ref ref = (static_cast<Ref>(m_blocks.size() - 1) << 32) | m_used;
    std::memcpy(m_blocks.back().get() + m_used, record.data(), record.size());
    m_used += record.size();
    return ref;
}

void CRecordArena::Clear() {
    m_blocks = std::vector<Block>();
    m_used = m_capacity = 0;
}

void AppendVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>(0x80 | (value & 0x7F));
        value >>= 7;
    }
    out += static_cast<char>(value);
}

std::uint64_t ReadVarint(const char*& p) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*p++);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80)
            return value;
    }
}

void AppendSizedText(std::string& out, std::string_view text) {
    AppendVarint(out, text.size());
    out += text;
}

std::string_view ReadSizedText(const char*& p) {
    const std::size_t size = ReadVarint(p);
    const std::string_view text(p, size);
    p += size;
    return text;
}
