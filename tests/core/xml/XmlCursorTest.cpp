/*
 * Tests CXmlCursor, a cursor over a pugixml document that keeps three positions: a parent, the
 * current element among the parent's children, and a remembered child of the current one.
 * FindElement moves the current element forward among the parent's children. StepInto and StepOut
 * shift all three positions one level down or up, AppendElement inserts relative to them, and
 * attributes are read and written on the current element. The helpers print positions and trees as
 * short strings, so each check compares against one literal. The load and parse tests also check
 * that each failure empties the document, resets the positions and leaves a reason in
 * GetParseError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "TestFiles.h"
#include "xml/XmlCursor.h"
#include "xml/XmlError.h"
#include "xml/XmlText.h"

namespace {

// A null node prints as '-' and the nameless document node as '#doc', so Where yields three
// readable words.
std::string NodeName(const pugi::xml_node& node) {
    if (!node)
        return "-";
    if (node.type() == pugi::node_document)
        return "#doc";
    return node.name();
}

// The three positions as "parent current child"; "-" is none, "#doc" the document node.
std::string Where(const CXmlCursor& cursor) {
    const CXmlCursor::Position pos = cursor.GetPosition();
    return NodeName(pos.parent) + " " + NodeName(pos.current) + " " + NodeName(pos.child);
}

// The tree below node in a compact form: name[attr=value ...](children), texts in quotes.
std::string Dump(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (!out.empty())
            out += ' ';
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += '"' + std::string(n.value()) + '"';
            continue;
        }
        if (n.type() != pugi::node_element)
            continue;
        out += n.name();
        if (n.first_attribute()) {
            out += '[';
            for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                out += std::string(a.name()) + "=" + a.value() + (a.next_attribute() ? " " : "");
            out += ']';
        }
        if (n.first_child())
            out += "(" + Dump(n) + ")";
    }
    return out;
}

// Dumps from the document node, so the whole tree is shown whatever the positions are; Document()
// is dereferenced without a check.
std::string Dump(const CXmlCursor& cursor) { return Dump(*cursor.Document()); }

// Loads text and walks down the given element names, each by FindElement then StepInto, leaving
// the cursor on the last one (not inside it).
void LoadAndWalk(CXmlCursor& cursor, std::string_view text,
                 std::initializer_list<std::string_view> path) {
    // The first name is searched from the fresh document position; each later one needs a StepInto
    // first, which makes the previously found element the parent.
    ASSERT_TRUE(cursor.InitDocument(text));
    bool first = true;
    for (const std::string_view name : path) {
        if (!first) {
            ASSERT_TRUE(cursor.StepInto());
        }
        first = false;
        ASSERT_TRUE(cursor.FindElement(name)) << name;
    }
}

// Mixes case variants of one name, a similar name, a comment and a text node between elements, so
// both exact case-sensitive matching and the skipping of non-elements are exercised.
constexpr std::string_view kVisitors =
    R"(<root><visitor id="1"/><!-- note --><Visitor id="2"/>text<visit/><visitor id="3"/></root>)";

} // namespace

TEST(XmlCursor, FindElementWithoutNameStopsAtTheRoot) {
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                    "<!-- a comment -->\n<?style sheet?>\n  <dataroot/>\n"));
    EXPECT_EQ(Where(cursor), "#doc - -");
    // Right after parsing nothing is current, and an unnamed search passes over the declaration,
    // comment and instruction to stop on the root.
    EXPECT_TRUE(cursor.FindElement());
    EXPECT_EQ(Where(cursor), "#doc dataroot -");
    // The root has no following sibling element, so a second search fails and the position stays.
    EXPECT_FALSE(cursor.FindElement());
    EXPECT_EQ(Where(cursor), "#doc dataroot -");
}

TEST(XmlCursor, FindElementMatchesNamesExactlyAndStaysPutOnAMiss) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, kVisitors, {"root"});
    ASSERT_TRUE(cursor.StepInto());

    // A miss before any match leaves the cursor before the first child.
    EXPECT_FALSE(cursor.FindElement("VISITOR"));
    EXPECT_EQ(Where(cursor), "root - -");

    const struct {
        std::string_view name;
        bool found;
        const char* where; // positions afterwards
        const char* id;    // of the current element afterwards
    } steps[] = {
        {"visitor", true, "root visitor -", "1"}, {"Visitor", true, "root Visitor -", "2"},
        {"visitor", true, "root visitor -", "3"}, {"visitor", false, "root visitor -", "3"},
        {"Visitor", false, "root visitor -", "3"}, {"", false, "root visitor -", "3"},
    };
    // Each search continues after the current element; a miss after a match keeps the last match
    // current, as the id check shows.
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name));
        EXPECT_EQ(cursor.FindElement(step.name), step.found);
        EXPECT_EQ(Where(cursor), step.where);
        EXPECT_EQ(cursor.GetAttribute("id"), step.id);
    }

    // Without a name every element counts, text and comments do not.
    LoadAndWalk(cursor, kVisitors, {"root"});
    ASSERT_TRUE(cursor.StepInto());
    std::string seen;
    // FindElement returns false after the last element, which ends the loop.
    while (cursor.FindElement())
        seen += NodeName(cursor.GetPosition().current) + " ";
    EXPECT_EQ(seen, "visitor Visitor visit visitor ");
}

TEST(XmlCursor, StepIntoALeafFindsNothing) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<root><leaf>text only</leaf></root>", {"root", "leaf"});
    // The leaf's only child is text, which FindElement never matches, and StepInto then fails
    // because nothing is current.
    ASSERT_TRUE(cursor.StepInto());
    EXPECT_EQ(Where(cursor), "leaf - -");
    EXPECT_FALSE(cursor.FindElement());
    EXPECT_FALSE(cursor.FindElement("leaf"));
    EXPECT_EQ(Where(cursor), "leaf - -");
    EXPECT_FALSE(cursor.StepInto());
    EXPECT_EQ(Where(cursor), "leaf - -");
}

TEST(XmlCursor, StepOutAtTheTopChangesNothing) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<root><a/></root>", {"root"});
    // At the root the parent is the document node, which has no parent above it, so StepOut fails;
    // it also fails after Rewind, when nothing is current.
    EXPECT_FALSE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "#doc root -");

    cursor.Rewind();
    EXPECT_FALSE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "#doc - -");
}

TEST(XmlCursor, StepOutFromTheRootsChildrenLandsOnTheRoot) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<root><a/><b/></root>", {"root", "b"});
    EXPECT_EQ(Where(cursor), "root b -");
    // StepOut shifts up one level: the old parent becomes current and the old current becomes the
    // remembered child.
    ASSERT_TRUE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "#doc root b");
    // The remembered child is where a search continues after stepping back in.
    ASSERT_TRUE(cursor.StepInto());
    EXPECT_EQ(Where(cursor), "root b -");
    // b is the last child, so the search continued from it finds nothing.
    EXPECT_FALSE(cursor.FindElement());
}

TEST(XmlCursor, StepIntoAndStepOutRoundTrips) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<top><r><a><a1/><a2/></a></r></top>", {"top", "r", "a", "a2"});
    EXPECT_EQ(Where(cursor), "a a2 -");
    ASSERT_TRUE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "r a a2");

    // StepInto then StepOut restores all three positions.
    ASSERT_TRUE(cursor.StepInto());
    EXPECT_EQ(Where(cursor), "a a2 -");
    ASSERT_TRUE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "r a a2");

    // StepOut then StepInto restores parent and current, but not the child position.
    ASSERT_TRUE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "top r a");
    ASSERT_TRUE(cursor.StepInto());
    // The earlier StepOut from "r a a2" dropped a2, since only three positions are kept, so
    // StepInto has no child to bring back.
    EXPECT_EQ(Where(cursor), "r a -");

    // Into an element without a child position: before its first child.
    ASSERT_TRUE(cursor.StepInto());
    EXPECT_EQ(Where(cursor), "a - -");
    ASSERT_TRUE(cursor.FindElement());
    EXPECT_EQ(Where(cursor), "a a1 -");
}

TEST(XmlCursor, RewindAndRewindChildren) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<top><r><a/></r></top>", {"top", "r", "a"});
    ASSERT_TRUE(cursor.StepOut());
    EXPECT_EQ(Where(cursor), "top r a");
    // RewindChildren clears only the remembered child; Rewind returns all three positions to the
    // state of a freshly loaded document.
    cursor.RewindChildren();
    EXPECT_EQ(Where(cursor), "top r -");
    cursor.Rewind();
    EXPECT_EQ(Where(cursor), "#doc - -");
    EXPECT_TRUE(cursor.FindElement("top"));
}

TEST(XmlCursor, AppendElementPlacesByItsFlags) {
    constexpr std::string_view kDoc = "<top><r><a/><b><b1/></b><c/></r></top>";
    // asChild false inserts N among r's children next to the current element, while true inserts
    // it among the current r's children next to the remembered child. Reference says whether that
    // neighbour exists; without one, before puts N first and otherwise last.
    const struct {
        bool before, asChild, reference;
        const char* tree;  // the children of r afterwards
        const char* where; // positions afterwards
    } cases[] = {
        {false, false, true, "a b(b1) N c", "r N -"},
        {false, false, false, "a b(b1) c N", "r N -"},
        {true, false, true, "a N b(b1) c", "r N -"},
        {true, false, false, "N a b(b1) c", "r N -"},
        {false, true, true, "a b(b1) N c", "top r N"},
        {false, true, false, "a b(b1) c N", "top r N"},
        {true, true, true, "a N b(b1) c", "top r N"},
        {true, true, false, "N a b(b1) c", "top r N"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string("bBefore ") + (test.before ? "true" : "false") + ", bAsChild " +
                     (test.asChild ? "true" : "false") + ", reference " +
                     (test.reference ? "set" : "none"));
        CXmlCursor cursor;
        if (!test.asChild && test.reference) {
            // On b, with b1 remembered: appending beside b forgets b1.
            LoadAndWalk(cursor, kDoc, {"top", "r", "b", "b1"});
            ASSERT_TRUE(cursor.StepOut());
            ASSERT_EQ(Where(cursor), "r b b1");
        } else if (!test.asChild) {
            LoadAndWalk(cursor, kDoc, {"top", "r"});
            ASSERT_TRUE(cursor.StepInto());
            ASSERT_EQ(Where(cursor), "r - -");
        } else if (test.reference) {
            LoadAndWalk(cursor, kDoc, {"top", "r", "b"});
            ASSERT_TRUE(cursor.StepOut());
            ASSERT_EQ(Where(cursor), "top r b");
        } else {
            LoadAndWalk(cursor, kDoc, {"top", "r"});
            ASSERT_EQ(Where(cursor), "top r -");
        }
        // The empty text argument makes N a bare element in the dumps; afterwards N is current for
        // a sibling append but only the remembered child for a child append.
        EXPECT_TRUE(cursor.AppendElement("N", {}, test.before, test.asChild));
        EXPECT_EQ(Dump(cursor), std::string("top(r(") + test.tree + "))");
        EXPECT_EQ(Where(cursor), test.where);
    }
}

TEST(XmlCursor, AppendElementBuildsSiblingsInCallOrder) {
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument());
    // With the document node as parent and nothing current, AppendElement makes the root element,
    // which becomes current.
    ASSERT_TRUE(cursor.AppendElement("dataroot"));
    ASSERT_TRUE(cursor.StepInto());
    for (const char* name : {"visitor", "visit", "page"})
        ASSERT_TRUE(cursor.AppendElement(name, name == std::string_view("visit") ? "text" : ""));
    EXPECT_EQ(Where(cursor), "dataroot page -");
    EXPECT_EQ(Dump(cursor), R"(dataroot(visitor visit("text") page))");
    // An empty text makes an element without any child node.
    EXPECT_FALSE(cursor.Document()->document_element().child("page").first_child());
}

TEST(XmlCursor, AppendElementAsChildNeedsACurrentElement) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<root><a/></root>", {"root"});
    ASSERT_TRUE(cursor.StepInto());
    // Without a current element there is nothing to append under, so both sides fail and the tree
    // and positions are untouched.
    EXPECT_FALSE(cursor.AppendElement("N", "text", false, true));
    EXPECT_FALSE(cursor.AppendElement("N", "text", true, true));
    EXPECT_EQ(Dump(cursor), "root(a)");
    EXPECT_EQ(Where(cursor), "root - -");
}

TEST(XmlCursor, AppendElementAndSetAttributeMakeAnyBytesSafe) {
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument());
    // The nine bytes include an embedded NUL: controls come back as \xHH escapes, while '<', '&'
    // and '>' stay raw in the stored text, and the lone high byte becomes a two-byte sequence.
    ASSERT_TRUE(cursor.AppendElement("visit", std::string_view("caf\xE9\x01<&>\0", 9)));
    // In the attribute only ESC is escaped; the well-formed multi-byte sequence, the quotes and
    // the DEL byte are kept as given.
    ASSERT_TRUE(cursor.SetAttribute("agent", std::string_view("\x1B[31m \xC3\xA9 \"q\" \x7F")));
    EXPECT_EQ(cursor.GetAttribute("agent"), "\\x1B[31m \xC3\xA9 \"q\" \x7F");
    EXPECT_EQ(std::string(cursor.Document()->child("visit").text().get()),
              "caf\xC3\xA9\\x01<&>\\x00");
}

TEST(XmlCursor, AttributesReadAndReplace) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, R"(<root empty="" name="old"/>)", {"root"});
    // A missing attribute and an empty one both read as "", and names match case-sensitively, so
    // GetAttribute cannot tell absent from empty.
    EXPECT_EQ(cursor.GetAttribute("missing"), "");
    EXPECT_EQ(cursor.GetAttribute("empty"), "");
    EXPECT_EQ(cursor.GetAttribute("Name"), "");
    EXPECT_EQ(cursor.GetAttribute("name"), "old");

    // Setting an existing attribute replaces its value in place; the dump shows a single name
    // attribute, still after empty.
    EXPECT_TRUE(cursor.SetAttribute("name", "first"));
    EXPECT_TRUE(cursor.SetAttribute("name", "second"));
    EXPECT_EQ(cursor.GetAttribute("name"), "second");
    EXPECT_EQ(Dump(cursor), "root[empty= name=second]");

    const struct {
        std::int64_t number;
        const char* text;
    } numbers[] = {
        {-42, "-42"}, {0, "0"}, {2147483648LL, "2147483648"},
        {INT64_MAX, "9223372036854775807"}, {INT64_MIN, "-9223372036854775808"},
    };
    // The int64 overload writes plain decimal text across the full range, and each set replaces
    // the previous n, so the final dump holds only the last value.
    for (const auto& test : numbers) {
        SCOPED_TRACE(test.text);
        EXPECT_TRUE(cursor.SetAttribute("n", test.number));
        EXPECT_EQ(cursor.GetAttribute("n"), test.text);
    }
    EXPECT_EQ(Dump(cursor), "root[empty= name=second n=-9223372036854775808]");
    EXPECT_EQ(Where(cursor), "#doc root -");
}

TEST(XmlCursor, AttributesWithoutACurrentElement) {
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument("<root/>"));
    // With nothing current, the setters report failure by returning false, while GetAttribute has
    // no failure value and throws instead.
    EXPECT_FALSE(cursor.SetAttribute("a", "x"));
    EXPECT_FALSE(cursor.SetAttribute("n", std::int64_t{5}));
    try {
        (void)cursor.GetAttribute("a");
        FAIL() << "GetAttribute without a current element must throw";
    } catch (const CXmlError& error) {
        EXPECT_EQ(error.status(), E_POINTER_STATUS);
    }
    EXPECT_EQ(Dump(cursor), "root");
}

TEST(XmlCursor, MissingParentThrowsEPointer) {
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument("<root/>"));
    // An empty Position has no parent either; calls that work relative to the parent then throw
    // E_POINTER_STATUS instead of returning false, and the tree stays unchanged.
    cursor.SetPosition({});
    const struct {
        const char* what;
        std::function<void()> call;
    } calls[] = {
        {"FindElement", [&] { cursor.FindElement("root"); }},
        {"StepOut", [&] { cursor.StepOut(); }},
        {"AppendElement", [&] { cursor.AppendElement("x"); }},
    };
    for (const auto& test : calls) {
        SCOPED_TRACE(test.what);
        try {
            test.call();
            ADD_FAILURE() << "no exception";
        } catch (const CXmlError& error) {
            EXPECT_EQ(error.status(), E_POINTER_STATUS);
        }
    }
    EXPECT_EQ(Dump(cursor), "root");
}

TEST(XmlCursor, InitDocumentWithADeclarationOnlyLeavesAnEmptyDocument) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<old><a/></old>", {"old", "a"});
    // A successful load leaves the reason empty.
    EXPECT_EQ(cursor.GetParseError(), "");

    EXPECT_FALSE(cursor.InitDocument("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    const std::string reason = cursor.GetParseError();
    EXPECT_FALSE(reason.empty());
    // The reason must not end in a line break: its last character is neither CR nor LF.
    EXPECT_TRUE(reason.find_last_not_of("\r\n") == reason.size() - 1) << reason;
    EXPECT_EQ(Where(cursor), "#doc - -");
    EXPECT_EQ(Dump(cursor), "");

    // The conversion starts its document this way: the next element becomes the root.
    ASSERT_TRUE(cursor.AppendElement("dataroot"));
    EXPECT_EQ(Where(cursor), "#doc dataroot -");
    EXPECT_EQ(std::string(cursor.Document()->document_element().name()), "dataroot");

    // A later successful parse keeps the reason of the last rejected one.
    EXPECT_TRUE(cursor.InitDocument("<fresh/>"));
    EXPECT_EQ(cursor.GetParseError(), reason);
}

TEST(XmlCursor, InitDocumentRejectsMalformedTextAndResetsPositions) {
    const std::string_view rejected[] = {
        "<a>", "<a></b>", "not xml", "<!-- only a comment -->", "<a x=1/>", "<1a/>",
    };
    for (const std::string_view text : rejected) {
        SCOPED_TRACE(std::string(text));
        CXmlCursor cursor;
        LoadAndWalk(cursor, "<old><a/></old>", {"old", "a"});
        EXPECT_FALSE(cursor.InitDocument(text));
        EXPECT_FALSE(cursor.GetParseError().empty());
        EXPECT_EQ(Where(cursor), "#doc - -");
        EXPECT_EQ(Dump(cursor), "");
    }
}

TEST(XmlCursor, TextOutsideTheOneRootElementIsNotADocument) {
    TempDir dir;
    const std::string path = dir.File("visitors.xml").string();
    const std::string_view rejected[] = {
        // Two visitor logs glued together, as `cat a.xml b.xml` makes them.
        "<?xml version=\"1.0\"?>\n<dataroot/>\n<?xml version=\"1.0\"?>\n<dataroot/>\n",
        "<dataroot/><dataroot/>",
        "<dataroot/>trailing text",
        "leading text<dataroot/>",
        "<dataroot/><?xml version=\"1.0\"?>",
    };
    for (const std::string_view text : rejected) {
        SCOPED_TRACE(std::string(text));
        CXmlCursor cursor;
        EXPECT_FALSE(cursor.InitDocument(text));
        EXPECT_FALSE(cursor.GetParseError().empty());
        EXPECT_EQ(Dump(cursor), "");

        // The same text is written to a file, so LoadFile is held to the same one-root rule as
        // InitDocument.
        WriteBytes(path, text);
        CXmlCursor loader;
        EXPECT_FALSE(loader.LoadFile(path));
        EXPECT_FALSE(loader.GetParseError().empty());
        EXPECT_EQ(Dump(loader), "");
    }
}

TEST(XmlCursor, InitDocumentWithoutTextStartsANewDocument) {
    CXmlCursor cursor;
    LoadAndWalk(cursor, "<old><a/></old>", {"old", "a"});
    // Without text, InitDocument replaces the old tree with an empty document and succeeds.
    EXPECT_TRUE(cursor.InitDocument());
    EXPECT_EQ(Where(cursor), "#doc - -");
    EXPECT_EQ(Dump(cursor), "");
}

TEST(XmlCursor, LoadFileFailuresResetPositionsAndKeepTheReason) {
    TempDir dir;
    WriteBytes(dir.File("broken.xml"), "<dataroot><visitor></dataroot>");
    WriteBytes(dir.File("declaration.xml"), "<?xml version=\"1.0\"?>\n");
    WriteBytes(dir.File("empty.xml"), "");
    const struct {
        std::string path;
        const char* reason; // exact, or nullptr for any non-empty text
    } cases[] = {
        {dir.File("missing.xml").string(), "No such file or directory"},
        {dir.File("missing/dir/x.xml").string(), "No such file or directory"},
        {dir.Path().string(), "Is a directory"},
        {dir.File("broken.xml").string(), nullptr},
        {dir.File("declaration.xml").string(), nullptr},
        {dir.File("empty.xml").string(), nullptr},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path);
        CXmlCursor cursor;
        LoadAndWalk(cursor, "<old><a/></old>", {"old", "a"});
        EXPECT_FALSE(cursor.LoadFile(test.path));
        if (test.reason)
            EXPECT_EQ(cursor.GetParseError(), test.reason);
        else
            EXPECT_FALSE(cursor.GetParseError().empty());
        EXPECT_EQ(Where(cursor), "#doc - -");
        EXPECT_EQ(Dump(cursor), "");
        // The cursor stays usable: a new root can be made.
        EXPECT_TRUE(cursor.AppendElement("dataroot"));
        EXPECT_EQ(Dump(cursor), "dataroot");
    }
}

TEST(XmlCursor, SaveFileThenLoadFileGivesTheSameDocument) {
    TempDir dir;
    const std::string path = dir.File("visitors.xml").string();

    CXmlCursor writer;
    // The declaration-only text is rejected but leaves an empty, usable document, which is how the
    // writer starts before adding the root.
    EXPECT_FALSE(writer.InitDocument("<?xml version=\"1.0\"?>"));
    ASSERT_TRUE(writer.AppendElement("dataroot"));
    ASSERT_TRUE(writer.SetAttribute("totalVisitors", std::int64_t{2}));
    ASSERT_TRUE(writer.SetAttribute("url", "https://www.example.test/?a=1&b=<2>"));
    ASSERT_TRUE(writer.StepInto());
    ASSERT_TRUE(writer.AppendElement("visitor"));
    ASSERT_TRUE(writer.SetAttribute("host", "192.0.2.10"));
    ASSERT_TRUE(writer.SetAttribute("agent", "say \"hi\" & 'bye'\ttab\nline"));
    // A child append makes visit the remembered child while visitor stays current, so the
    // following bytes attribute lands on visitor.
    ASSERT_TRUE(writer.AppendElement("visit", "/index.html?x=<y>&z", false, true));
    ASSERT_TRUE(writer.SetAttribute("bytes", std::int64_t{5000000000}));
    // Appending a sibling after the first visitor clears the child position and makes the new
    // visitor current.
    ASSERT_TRUE(writer.AppendElement("visitor"));
    ASSERT_TRUE(writer.SetAttribute("host", std::string_view("h\xE9\x01")));
    ASSERT_TRUE(writer.AppendElement("visit", "caf\xC3\xA9 \xE2\x82\xAC", false, true));
    const auto before = writer.GetPosition();
    // SaveFile leaves the positions as they were.
    writer.SaveFile(path);
    EXPECT_EQ(Where(writer), "dataroot visitor visit");
    EXPECT_TRUE(before.current == writer.GetPosition().current);

    // The file is UTF-8 with no raw control character but line ends.
    const std::string bytes = ReadBytes(path);
    EXPECT_TRUE(IsValidUtf8(bytes));
    for (const char c : bytes)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r')
            << "control byte " << static_cast<int>(c);

    CXmlCursor reader;
    ASSERT_TRUE(reader.LoadFile(path));
    EXPECT_EQ(Where(reader), "#doc - -");
    // Equal dumps show every attribute value, including '&', '<', quotes, tab and newline, came
    // back unchanged through the file.
    EXPECT_EQ(Dump(reader), Dump(writer));
    ASSERT_TRUE(reader.FindElement("dataroot"));
    EXPECT_EQ(reader.GetAttribute("url"), "https://www.example.test/?a=1&b=<2>");
    ASSERT_TRUE(reader.StepInto());
    ASSERT_TRUE(reader.FindElement("visitor"));
    EXPECT_EQ(reader.GetAttribute("agent"), "say \"hi\" & 'bye'\ttab\nline");
    ASSERT_TRUE(reader.FindElement("visitor"));
    // The host was converted when it was set, so the escaped form is what was saved and what reads
    // back.
    EXPECT_EQ(reader.GetAttribute("host"), "h\xC3\xA9\\x01");
}

TEST(XmlCursor, ParseErrorsNameTheLine) {
    TempDir dir;
    const std::string path = dir.File("visitors.xml").string();
    const struct {
        std::string_view text;
        const char* reason;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\n<dataroot>\n<visitor agent=\"a & b\"/>\n</dataroot>\n",
         "'&' that does not start a reference (write it as '&amp;') at line 3"},
        {"<dataroot>\r\n\r\n\r\n<visitor></visits>\r\n</dataroot>",
         "end tag 'visits' does not match start tag 'visitor' at line 4"},
        {"<dataroot>\n<visitor host=\"a\">", "element 'visitor' is not closed at line 2"},
        {"", "no document element found at line 1"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.text));
        WriteBytes(path, test.text);
        CXmlCursor loader;
        EXPECT_FALSE(loader.LoadFile(path));
        EXPECT_EQ(loader.GetParseError(), test.reason);
        EXPECT_EQ(Dump(loader), "");

        CXmlCursor cursor;
        LoadAndWalk(cursor, "<old><a/></old>", {"old", "a"});
        // InitDocument is not called with the empty text, so that case checks LoadFile only.
        if (!test.text.empty()) {
            EXPECT_FALSE(cursor.InitDocument(test.text));
            EXPECT_EQ(cursor.GetParseError(), test.reason);
            EXPECT_EQ(Dump(cursor), "");
        }
    }
}

TEST(XmlCursor, WhitespaceOnlyTextSurvivesSaveAndLoad) {
    TempDir dir;
    const std::string path = dir.File("visitors.xml").string();
    CXmlCursor writer;
    ASSERT_TRUE(writer.InitDocument());
    ASSERT_TRUE(writer.AppendElement("dataroot"));
    ASSERT_TRUE(writer.StepInto());
    // Whitespace-only content must be written as text, and no indentation is added around
    // elements, as the exact byte search shows.
    ASSERT_TRUE(writer.AppendElement("agent", "   "));
    ASSERT_TRUE(writer.AppendElement("referrer", "\t"));
    writer.SaveFile(path);
    EXPECT_NE(ReadBytes(path).find("<agent>   </agent><referrer>\t</referrer>"), std::string::npos);

    CXmlCursor reader;
    ASSERT_TRUE(reader.LoadFile(path));
    EXPECT_EQ(Dump(reader), "dataroot(agent(\"   \") referrer(\"\t\"))");

    // Whitespace that lays out elements is not text.
    ASSERT_TRUE(reader.InitDocument(
        "<dataroot>\n  <visitor>\n    <agent> </agent>\n  </visitor>\n</dataroot>"));
    EXPECT_EQ(Dump(reader), "dataroot(visitor(agent(\" \")))");
}

TEST(XmlCursor, SaveFileFailureNamesThePathAndTheReason) {
    TempDir dir;
    const std::string path = dir.File("no-such-folder/visitors.xml").string();
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument("<dataroot/>"));
    // The error text must carry both the target path and the OS reason, and no file may be left at
    // the path.
    try {
        cursor.SaveFile(path);
        FAIL() << "saving into a missing folder must throw";
    } catch (const CXmlError& error) {
        const std::string what = error.what();
        EXPECT_NE(what.find(path), std::string::npos) << what;
        EXPECT_NE(what.find("No such file or directory"), std::string::npos) << what;
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(XmlCursor, LoadFileOutlineKeepsWhatLiesNoDeeperThanTheDepth) {
    struct Case {
        const char* name;
        std::string text;
        std::string outline; // Dump of the document loaded to depth 3
    };
    // Depth 3 keeps three levels of elements with their attributes but drops everything inside a
    // third-level element. Levels count by nesting, not by name, and '<' or '>' inside comments,
    // CDATA or instructions must not disturb the skipping.
    const Case cases[] = {
        {"content of the third level goes, its attributes stay",
         "<a><b x='1'><c y='2'><d>t</d>text<e/></c><c/></b></a>",
         "a(b[x=1](c[y=2] c))"},
        {"comments, CDATA and instructions deep down",
         "<a><b><c><!-- > --><![CDATA[<z>]]><?pi <y>?></c></b></a>", "a(b(c))"},
        {"the same name at several levels",
         "<c><c><c><c><c/></c></c></c></c>", "c(c(c))"},
        {"text and markup above the depth stay",
         "<?xml version=\"1.0\"?><!-- top --><a>one<b>two<c>gone</c></b></a>",
         "a(\"one\" b(\"two\" c))"},
        {"a shallow document is whole", "<a><b>t</b></a>", "a(b(\"t\"))"},
    };
    TempDir dir;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        WriteBytes(dir.File("doc.xml"), test.text);
        CXmlCursor cursor;
        ASSERT_TRUE(cursor.LoadFileOutline(dir.File("doc.xml").string(), 3)) << cursor.GetParseError();
        EXPECT_EQ(Dump(cursor), test.outline);
        // An outline load resets the positions just as a full load does.
        EXPECT_EQ(Where(cursor), "#doc - -");
    }
}

TEST(XmlCursor, LoadFileOutlineStillRefusesFaultsItLeavesOut) {
    TempDir dir;
    // The undefined entity lies below the kept depth, yet the load still fails and names its line.
    WriteBytes(dir.File("doc.xml"), "<a><b><c>\n<d>&bad;</d></c></b></a>");
    CXmlCursor cursor;
    EXPECT_FALSE(cursor.LoadFileOutline(dir.File("doc.xml").string(), 3));
    EXPECT_EQ(cursor.GetParseError(), "undefined entity '&bad;' at line 2");
    // After the failure the document holds no nodes at all.
    EXPECT_FALSE(cursor.Document()->first_child());
    EXPECT_FALSE(cursor.LoadFileOutline(dir.File("missing.xml").string(), 3));
    EXPECT_EQ(cursor.GetParseError(), "No such file or directory");
}
