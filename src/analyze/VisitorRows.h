#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One visitor of a visitor log, every value exactly as its attribute text stands in the file.
struct VisitorRow {
    std::string host;
    std::string visits;
    std::string pages;
    std::string bytes;
    std::string firstVisit; // date of the first visit, "" when there is none
};

// A visitor kept in CVisitorRows, its texts pointing into it.
struct VisitorRowView {
    std::string_view host;
    std::string_view visits;
    std::string_view pages;
    std::string_view bytes;
    std::string_view firstVisit;

    VisitorRow Copy() const {
        return {std::string(host), std::string(visits), std::string(pages), std::string(bytes),
                std::string(firstVisit)};
    }
};

// The visitors of a visitor log, as compactly as their texts allow: a million visitors take
// about 60 MB, where a row of five strings took over 200. Each row's texts lie one after the
// other in large blocks, each with its length before it; the rows never move once added.
class CVisitorRows {
public:
    CVisitorRows() = default;
    // Copies rows in: for tests and short lists.
    CVisitorRows(std::initializer_list<VisitorRow> rows);
    CVisitorRows(const std::vector<VisitorRow>& rows);
    CVisitorRows(CVisitorRows&&) noexcept = default;
    CVisitorRows& operator=(CVisitorRows&&) noexcept = default;

    void Add(std::string_view host, std::string_view visits, std::string_view pages,
             std::string_view bytes, std::string_view firstVisit);
    void Add(const VisitorRow& row) {
        Add(row.host, row.visits, row.pages, row.bytes, row.firstVisit);
    }

    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    // Inline: a sort reads every row, a million of them, and a call cost as much as the reading.
    VisitorRowView operator[](std::size_t row) const {
        const char* in = m_rows[row];
        std::array<std::size_t, kVisitorFieldCount> sizes;
        for (std::size_t& size : sizes)
            in = GetLength(in, size);
        std::array<std::string_view, kVisitorFieldCount> texts;
        for (std::size_t field = 0; field < kVisitorFieldCount; ++field) {
            texts[field] = std::string_view(in, sizes[field]);
            in += sizes[field];
        }
        return {texts[0], texts[1], texts[2], texts[3], texts[4]};
    }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = VisitorRowView;
        using difference_type = std::ptrdiff_t;

        Iterator(const CVisitorRows& rows, std::size_t row) : m_rows(&rows), m_row(row) {}
        VisitorRowView operator*() const { return (*m_rows)[m_row]; }
        Iterator& operator++() {
            ++m_row;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_row == other.m_row; }

    private:
        const CVisitorRows* m_rows;
        std::size_t m_row;
    };
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    static constexpr std::size_t kVisitorFieldCount = 5;

    // A length as Add writes it: 7 bits a byte, the last byte's top bit clear.
    static const char* GetLength(const char* in, std::size_t& length) {
        length = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*in++);
            length |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if (byte < 0x80)
                return in;
        }
    }

    char* Reserve(std::size_t bytes);

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockUsed = kBlockSize; // of the last block; a full one asks for the next
    std::size_t m_blockCapacity = kBlockSize;
    std::vector<const char*> m_rows; // where each row's lengths begin
};
