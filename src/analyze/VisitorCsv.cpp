/*
 * Writes the visitor list as CSV to a byte sink, gathering records into pieces, and saves it to a
 * file through an atomic writer.
 */
#include "analyze/VisitorCsv.h"

#include <string_view>

#include "analyze/CsvRecord.h"
#include "files/AtomicFileWriter.h"

namespace {

// Records are gathered into pieces of about this size before they go to the sink.
constexpr std::size_t kPieceSize = 1 << 16;

} // namespace

void WriteVisitorCsv(IByteSink& out, const CVisitorRows& rows, std::span<const std::size_t> order,
                     CsvCellForm form) {
    std::string piece;
    // The extra room is for the record that pushes a piece past kPieceSize.
    piece.reserve(kPieceSize + 4096);
    AppendCsvRecord(piece, kVisitorColumnHeadings);
    for (const std::size_t row : order) {
        AppendCsvRecord(piece, VisitorCells(rows[row]), form);
        if (piece.size() >= kPieceSize) {
            out.Write(piece);
            piece.clear();
        }
    }
    // Writes the records since the last full piece; with no rows, this is the headings alone.
    out.Write(piece);
}

std::optional<std::string> SaveVisitorCsv(const std::string& path, const CVisitorRows& rows,
                                          std::span<const std::size_t> order) {
    const auto failure =
        WriteFileAtomically(path, [&](IByteSink& sink) { WriteVisitorCsv(sink, rows, order); });
    if (failure)
        return "cannot write CSV file '" + path + "': " + *failure;
    return std::nullopt;
}
