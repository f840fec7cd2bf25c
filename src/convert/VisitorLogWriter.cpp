/*
 * Writes a visitor log by appending its start, its visitors and its end to one buffer, which
 * BufferedOutput passes to the sink once 65536 bytes (1 << 16) have piled up. With a helper
 * thread, the buffer is flushed first. WriteBlocksInOrder then sends the visitors' text to the
 * sink block by block, outside the buffer. The end is then appended to the emptied buffer and
 * flushed last, so the bytes reach the sink in document order.
 */
#include "convert/VisitorLogWriter.h"

#include <string>

#include "convert/OrderedBlockWriter.h"
#include "convert/VisitorBlockCutter.h"
#include "convert/VisitorLogText.h"

namespace {

// Collects the text and hands it to the sink in large pieces.
class BufferedOutput {
public:
    // Reserving twice the threshold leaves room for the text a visit appends past it before the
    // next FlushIfFull.
    explicit BufferedOutput(IByteSink& sink) : m_sink(sink) { m_text.reserve(kFlushAt * 2); }

    std::string& Text() { return m_text; }

    void FlushIfFull() {
        if (m_text.size() >= kFlushAt)
            Flush();
    }

    void Flush() {
        m_sink.Write(m_text);
        m_text.clear();
    }

private:
    static constexpr std::size_t kFlushAt = 1 << 16;
    IByteSink& m_sink;
    std::string m_text;
};

} // namespace

void WriteVisitorLog(IByteSink& sink, const pugi::xml_node& root, const CVisitorStore& store,
                     std::string_view positionValue, const VisitorLogThreads& threads) {
    BufferedOutput output(sink);
    std::string& out = output.Text();
    // Without visitors or position, AppendVisitorLogStart writes the whole document, so nothing
    // follows it.
    const bool hasContent = store.Size() > 0 || !positionValue.empty();
    AppendVisitorLogStart(out, root, hasContent);
    if (!hasContent) {
        output.Flush();
        return;
    }
    if (threads.withHelper && store.Size() > 0) {
        // The start must reach the sink before WriteBlocksInOrder writes the blocks to it
        // directly.
        output.Flush();
        CVisitorBlockCutter cutter(store, threads.unitsPerBlock);
        WriteBlocksInOrder(sink, cutter, [&](const VisitorBlock& block, std::string& text) {
            AppendVisitorBlock(text, store, block);
        });
    } else {
        // Flushing after each visit keeps the buffer near 64 KiB even for a visitor with very many
        // visits.
        AppendVisitorBlock(out, store, CVisitorBlockCutter::Whole(store),
                           [&] { output.FlushIfFull(); });
    }
    AppendVisitorLogEnd(out, root, positionValue);
    output.Flush();
}
