// The visitor log's text is formatted in blocks on two threads and written in order; the bytes
// must be those of the calling thread alone, wherever the blocks end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "convert/OrderedBlockWriter.h"
#include "convert/VisitorBlockCutter.h"
#include "convert/VisitorLogText.h"
#include "convert/VisitorLogWriter.h"

namespace {

// Keeps what is written; throws at the write numbered failAt (from 0), as a full disk does.
class RecordingSink final : public IByteSink {
public:
    explicit RecordingSink(std::optional<std::size_t> failAt = std::nullopt) : m_failAt(failAt) {}

    void Write(std::string_view bytes) override {
        if (m_writes++ == m_failAt)
            throw std::runtime_error("No space left on device");
        text += bytes;
    }

    std::string text;
    std::size_t Writes() const { return m_writes; }

private:
    std::optional<std::size_t> m_failAt;
    std::size_t m_writes = 0;
};

// Visitors with so many visits each, their texts numbered and some needing escapes.
CVisitorStore Visitors(const std::vector<std::size_t>& visitsPerVisitor) {
    CVisitorStore store;
    for (std::size_t n = 0; n < visitsPerVisitor.size(); ++n) {
        const std::size_t visitor = store.AddVisitor("10.0.0." + std::to_string(n) + "&<");
        for (std::size_t v = 0; v < visitsPerVisitor[n]; ++v) {
            const std::string request = "/page?" + std::to_string(n) + "&" + std::to_string(v);
            const std::string agent = v % 3 == 0 ? "bot \"" + std::to_string(n) + "\"" : "";
            store.AddVisit(visitor, {"10/Oct/2000:13:55:36 -0700", "GET", request, "HTTP/1.1",
                                     static_cast<std::int32_t>(200 + v % 5), "-", agent});
        }
        store[visitor].visits = static_cast<std::int64_t>(visitsPerVisitor[n]);
        store[visitor].pages = static_cast<std::int64_t>(visitsPerVisitor[n] * 2);
        store[visitor].bytes = static_cast<std::int64_t>(n * 1000);
    }
    return store;
}

struct Root {
    Root() {
        pugi::xml_node root = document.append_child("dataroot");
        root.append_attribute("vendor") = "Orvella <LLC>";
        root.append_attribute("totalvisitors") = "";
    }
    pugi::xml_document document;
    pugi::xml_node Node() const { return document.child("dataroot"); }
};

std::string Written(const CVisitorStore& store, std::string_view position,
                    const VisitorLogThreads& threads) {
    Root root;
    RecordingSink sink;
    WriteVisitorLog(sink, root.Node(), store, position, threads);
    return sink.text;
}

constexpr VisitorLogThreads kCallingThreadAlone{false};

TEST(VisitorLogThreads, BytesAreThoseOfTheCallingThreadAloneWhereverBlocksEnd) {
    std::vector<std::size_t> many(300);
    for (std::size_t n = 0; n < many.size(); ++n)
        many[n] = n % 7; // visitors without visits among them
    struct Case {
        const char* name;
        std::vector<std::size_t> visits;
        std::string position;
    };
    const Case cases[] = {
        {"no visitor", {}, ""},
        {"no visitor, a reading position", {}, "log=\"1\""},
        {"a visitor without visits", {0}, ""},
        {"one visitor with many visits", {1000}, ""},
        {"many visitors, a reading position", many, "log=\"1\""},
        {"small visitors around a large one", {1, 2, 500, 0, 3}, ""},
    };
    for (const Case& test : cases) {
        const CVisitorStore store = Visitors(test.visits);
        const std::string expected = Written(store, test.position, kCallingThreadAlone);
        for (const std::size_t units : {1, 2, 3, 64, 4096}) {
            SCOPED_TRACE(std::string(test.name) + ", blocks of " + std::to_string(units));
            EXPECT_EQ(Written(store, test.position, {true, units}), expected);
        }
    }
}

TEST(VisitorLogThreads, TheCallingThreadAloneWritesTheWholeDocument) {
    const std::string visit = "<visit date=\"10/Oct/2000:13:55:36 -0700\"><cmd>GET</cmd>"
                              "<request>/page?0&amp;0</request><httpver>HTTP/1.1</httpver>"
                              "<httpcode>200</httpcode><referrer>-</referrer>"
                              "<agent>bot \"0\"</agent></visit>";
    const std::string start =
        "<?xml version=\"1.0\"?><dataroot vendor=\"Orvella &lt;LLC>\" totalvisitors=\"\"";
    EXPECT_EQ(Written(Visitors({}), "", kCallingThreadAlone), start + "/>\n");
    EXPECT_EQ(Written(Visitors({1}), "log=\"1\"", kCallingThreadAlone),
              start +
                  "><visitor host=\"10.0.0.0&amp;&lt;\" visits=\"1\" pages=\"2\" "
                  "bytes=\"0\"><visits>" +
                  visit +
                  "</visits><whois/></visitor><?tallyvane-position log=\"1\"?></dataroot>\n");
}

// However many visits a visitor has, a block holds no more units than asked, so that the text
// in flight stays small; and the blocks follow each other without gap or overlap.
TEST(VisitorBlockCutter, BlocksHoldAtMostTheirUnitsAndFollowEachOther) {
    const CVisitorStore store = Visitors({3, 1000, 0, 0, 10, 2000});
    const std::size_t totalUnits = 6 + 3013;
    for (const std::size_t units : {1, 5, 64, 999, 1001}) {
        SCOPED_TRACE("blocks of " + std::to_string(units));
        CVisitorBlockCutter cutter(store, units);
        std::string joined, whole;
        std::size_t blocks = 0;
        VisitorPlace next;
        while (const std::optional<VisitorBlock> block = cutter.Next()) {
            ++blocks;
            EXPECT_EQ(block->from.visitor, next.visitor);
            EXPECT_EQ(block->from.within, next.within);
            next = block->to;
            std::string text;
            AppendVisitorBlock(text, store, *block);
            const auto count = [&](std::string_view tag) {
                std::size_t found = 0;
                for (std::size_t at = 0; (at = text.find(tag, at)) != std::string::npos; ++at)
                    ++found;
                return found;
            };
            EXPECT_LE(count("<visitor ") + count("<visit "), units);
            joined += text;
        }
        EXPECT_EQ(next.visitor, store.Size());
        EXPECT_GE(blocks * units, totalUnits);
        AppendVisitorBlock(whole, store, CVisitorBlockCutter::Whole(store));
        EXPECT_EQ(joined, whole);
    }
}

TEST(OrderedBlockWriter, AnEmptyStoreWritesNothing) {
    const CVisitorStore store;
    CVisitorBlockCutter cutter(store, 1);
    RecordingSink sink;
    bool formatted = false;
    WriteBlocksInOrder(sink, cutter, [&](const VisitorBlock&, std::string&) { formatted = true; });
    EXPECT_FALSE(formatted);
    EXPECT_EQ(sink.Writes(), 0u);
}

// The helper is held back on each block until the calling thread has finished a later one, so
// that blocks are ready out of order: the sink still gets them in order. (The calling thread's
// first block waits until the helper has one, so that both take part.)
TEST(OrderedBlockWriter, BlocksReadyOutOfOrderAreWrittenInOrder) {
    const CVisitorStore store = Visitors({1, 1, 1, 1, 1, 1});
    std::string whole;
    AppendVisitorBlock(whole, store, CVisitorBlockCutter::Whole(store));
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool helperTook = false;
    std::optional<std::size_t> callerFinished;
    bool timedOut = false;
    const auto waitFor = [&](std::unique_lock<std::mutex>& lock, const auto& ready) {
        if (!changed.wait_for(lock, std::chrono::seconds(60), ready))
            timedOut = true;
    };
    // A visitor and its visit make one block.
    CVisitorBlockCutter cutter(store, 2);
    RecordingSink sink;
    WriteBlocksInOrder(sink, cutter, [&](const VisitorBlock& block, std::string& text) {
        const std::size_t n = block.from.visitor;
        std::unique_lock lock(mutex);
        if (std::this_thread::get_id() == caller) {
            waitFor(lock, [&] { return helperTook; });
        } else {
            helperTook = true;
            changed.notify_all();
            waitFor(lock, [&] { return n + 1 == store.Size() || callerFinished > n; });
        }
        lock.unlock();
        AppendVisitorBlock(text, store, block);
        lock.lock();
        if (std::this_thread::get_id() == caller)
            callerFinished = std::max(callerFinished.value_or(0), n);
        changed.notify_all();
    });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(sink.text, whole);
}

// A full disk stops the writing at once and reaches the caller; the helper stops too.
TEST(OrderedBlockWriter, ASinkThatFailsStopsTheWriting) {
    const CVisitorStore store = Visitors(std::vector<std::size_t>(200, 3));
    Root root;
    for (const std::size_t failAt : {0, 1, 2, 50, 99}) {
        SCOPED_TRACE("failing write " + std::to_string(failAt));
        RecordingSink sink(failAt);
        EXPECT_THROW(WriteVisitorLog(sink, root.Node(), store, "", {true, 8}), std::runtime_error);
        EXPECT_EQ(sink.Writes(), failAt + 1);
    }
}

// What formatting a block throws (memory running out), on either thread, reaches the caller;
// what was written before is the start of the text, in order.
TEST(OrderedBlockWriter, AFailureWhileFormattingReachesTheCaller) {
    const CVisitorStore store = Visitors(std::vector<std::size_t>(100, 4));
    std::string whole;
    AppendVisitorBlock(whole, store, CVisitorBlockCutter::Whole(store));
    for (const std::size_t failingBlock : {0, 1, 2, 30, 99}) {
        SCOPED_TRACE("failing block " + std::to_string(failingBlock));
        // A visitor and its four visits make one block.
        CVisitorBlockCutter cutter(store, 5);
        RecordingSink sink;
        const auto format = [&](const VisitorBlock& block, std::string& text) {
            if (block.from.visitor == failingBlock)
                throw std::bad_alloc();
            AppendVisitorBlock(text, store, block);
        };
        EXPECT_THROW(WriteBlocksInOrder(sink, cutter, format), std::bad_alloc);
        EXPECT_TRUE(whole.starts_with(sink.text));
        EXPECT_LT(sink.text.size(), whole.size());
    }
}

} // namespace
