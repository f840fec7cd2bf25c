/*
 * Runs one shared table of visitor-log texts through FindWellFormednessFault and checks that it
 * finds the first fault and that fault's line. Each table entry is either well-formed (no reason)
 * or carries part of the expected reason and the 1-based line where the fault sits. The same table
 * drives three tests. One checks the fault and its line. One checks that every text passing the
 * check also loads into a CXmlCursor. One checks that the external xmllint tool, where installed,
 * takes and refuses the same texts, except for entries marked as refused here by choice. Two
 * smaller tests follow: one checks that a reference to an undeclared entity is kept as written,
 * and one checks how LineAt counts line ends.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "TestFiles.h"
#include "xml/XmlCursor.h"
#include "xml/XmlWellFormed.h"

namespace {

using namespace std::string_literals;

// A visitor log whose third line is body.
std::string Doc(std::string_view body) {
    return "<?xml version=\"1.0\"?>\n<dataroot>\n" + std::string(body) + "\n</dataroot>\n";
}

// text as UTF-16 (ASCII only), big- or little-endian.
std::string Utf16(std::string_view text, bool bigEndian) {
    std::string out;
    // Each ASCII byte is paired with a zero byte, with the zero first for big-endian; for example
    // "<d" big-endian gives "\0<\0d". The "\0"s literal is a one-byte std::string holding a zero,
    // whereas a plain "\0" would be read as an empty C string and the zero would be lost.
    for (const char c : text)
        out += bigEndian ? "\0"s + c : c + "\0"s;
    return out;
}

// A start tag with count distinct attributes and then a repeat of the fourth.
std::string ManyAttributes(int count, bool repeat) {
    // Attributes are named a0 to a(count-1), each valued with its own index, and the tag is
    // self-closing; for example, count 2 without a repeat gives <visitor a0="0" a1="1"/>. The
    // repeat only duplicates a name when count is above 3, so that a3 already exists; with 40 it
    // comes after 36 more distinct attributes.
    std::string tag = "<visitor";
    for (int i = 0; i < count; ++i)
        tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return tag + (repeat ? " a3=\"again\"/>" : "/>");
}

// Tells AgreesWithXmllint what to expect from xmllint for an entry. Agrees means xmllint's verdict
// must equal this check's. AcceptsButWeDoNot marks texts that XML permits but this check refuses,
// where xmllint must accept.
enum class Xmllint {
    Agrees,           // xmllint --noout accepts and rejects the same
    AcceptsButWeDoNot // XML allows it; a visitor log does not
};

// One table entry. text is a std::string rather than a view so that it can hold bytes read from a
// file and literals with embedded NULs or UTF-16 zero bytes.
struct Case {
    const char* name;
    std::string text;
    const char* reason; // a part of the fault's reason; nullptr when text is well-formed
    // The 1-based line of the fault, compared exactly; entries that are well-formed give 0, which
    // is never read.
    std::size_t line;
    Xmllint xmllint = Xmllint::Agrees;
};

// The table is built once on the first call and shared by three tests. The worked example is read
// from the test data directory at that moment. Literals such as "<a\xC3\x97" "b/>" are split in
// two because a hex escape would otherwise take the following hex digit into itself. Cases with an
// embedded NUL use the s suffix so the text is not cut at the zero byte.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Well-formed.
        {"worked example", ReadBytes(TALLYVANE_TEST_DATA "/worked_example.xml"), nullptr, 0},
        {"smallest", "<d/>", nullptr, 0},
        {"full declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<d/>\r\n", nullptr, 0},
        {"lower-case utf-8", "<?xml version='1.0' encoding='utf-8'?><d/>", nullptr, 0},
        {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><d/>", nullptr, 0},
        {"ascii", "<?xml version=\"1.0\" encoding=\"ascii\"?><d/>", nullptr, 0},
        {"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<d/>", nullptr, 0},
        {"byte order mark, no declaration", "\xEF\xBB\xBF<d/>", nullptr, 0},
        {"comments and instructions around the root",
         "<?xml version=\"1.0\"?>\n<!-- a - b -->\n<?xml-stylesheet href=\"a.css\"?>\n\n"
         "<d><!----><?pi?><?pi with data ?></d>\n<!-- end -->\n<?end?>\n",
         nullptr, 0},
        {"CDATA", Doc("<a><![CDATA[ <not a tag> & ]] ]> ]]></a>"), nullptr, 0},
        {"character references to allowed characters",
         Doc("<a t=\"&#9;&#xA;&#xd;\">&#x20;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;&#233;</a>"),
         nullptr, 0},
        {"predefined entities",
         Doc("<a t=\"&quot;&apos;&lt;&gt;&amp;\">&amp;&lt;&gt;&quot;&apos;</a>"), nullptr, 0},
        {"DOCTYPE with a name only", "<?xml version=\"1.0\"?>\n<!DOCTYPE dataroot>\n<dataroot/>",
         nullptr, 0},
        {"DOCTYPE with a SYSTEM id that is not fetched",
         "<!DOCTYPE d SYSTEM \"http://example.invalid/visitors.dtd\">\n<d/>", nullptr, 0},
        {"DOCTYPE with a PUBLIC id",
         "<!DOCTYPE d PUBLIC \"-//Example//Visitors//EN\" 'visitors.dtd'><d/>", nullptr, 0},
        {"DOCTYPE with declarations but no entities",
         "<!DOCTYPE d [\n<!ELEMENT d EMPTY>\n<!ELEMENT e ANY >\n<!ELEMENT f (#PCDATA)>\n"
         "<!ELEMENT g ( #PCDATA | e |f )*>\n<!ELEMENT h (e, (f | g)*, (e)+, h?)>\n"
         "<!ATTLIST d a CDATA #IMPLIED b ID #REQUIRED\n c (x|1|-y) #IMPLIED n NOTATION ( n ) "
         "#IMPLIED>\n"
         "<!ATTLIST e>\n<!NOTATION n SYSTEM \"x>y\">\n<!NOTATION p PUBLIC '-//p//EN'>\n"
         "<!NOTATION q PUBLIC \"it's\" 'q.dtd'>\n<!-- c -->\n<?pi?>\n]>\n<d/>",
         nullptr, 0},
        {"multi-line attribute values", "<d a=\"line one\nline two\r\nthree\"\n   b='\t'/>",
         nullptr, 0},
        {"quotes inside the other quotes", Doc("<a t='say \"hi\"' u=\"it's\"/>"), nullptr, 0},
        {"'>' and ']' in text and values", Doc("<a t=\"a>b]]>\">1 > 0, x[1]] y</a>"), nullptr, 0},
        {"UTF-8 in names, values and text",
         "<caf\xC3\xA9 n\xC3\xA9=\"\xE2\x82\xAC \xF0\x9F\x98\x80\">\xE4\xB8\xAD</caf\xC3\xA9>",
         nullptr, 0},
        {"name characters",
         Doc("<_a.b-1 x_y=\"\" Z9=\"\" \xC3\x80\xC2\xB7\xCC\x80\xE2\x80\xBF=\"\" "
             "\xF0\x90\x80\x80\xF3\xAF\xBF\xBF=\"\" \xEF\xA4\x80\xE2\x80\x8C=\"\"></_a.b-1   >"),
         nullptr, 0},
        {"undeclared entity an external subset may declare",
         "<!DOCTYPE dataroot SYSTEM \"visitors.dtd\"><dataroot>&foo;</dataroot>", nullptr, 0},
        {"undeclared entity in a value, PUBLIC subset, standalone=\"no\"",
         "<?xml version=\"1.0\" standalone=\"no\"?>\n"
         "<!DOCTYPE d PUBLIC \"-//x//EN\" \"x.dtd\" [<!ELEMENT d ANY>]>\n<d a=\"&foo;\"/>",
         nullptr, 0},
        {"whitespace-only text", Doc("<agent>   </agent>\t\r\n<referrer>\n</referrer>"), nullptr,
         0},
        {"many attributes", Doc(ManyAttributes(40, false)), nullptr, 0},

        // Bytes that are not UTF-8, or characters XML forbids.
        {"Latin-1 byte", Doc("<a>caf\xE9</a>"), "invalid UTF-8 byte sequence", 3},
        {"overlong '/'", Doc("<a>\xC0\xAF</a>"), "invalid UTF-8 byte sequence", 3},
        {"overlong three bytes", Doc("<a t=\"\xE0\x80\xAF\"/>"), "invalid UTF-8 byte sequence", 3},
        {"surrogate", Doc("<a>\xED\xA0\x80</a>"), "invalid UTF-8 byte sequence", 3},
        {"beyond U+10FFFF", Doc("<a>\xF4\x90\x80\x80</a>"), "invalid UTF-8 byte sequence", 3},
        {"lone continuation byte", Doc("<a>\x80</a>"), "invalid UTF-8 byte sequence", 3},
        {"sequence cut by markup", Doc("<a>\xE2\x82</a>"), "invalid UTF-8 byte sequence", 3},
        {"sequence cut by the end", "<d/>\n<!-- \xE2\x82", "invalid UTF-8 byte sequence", 2},
        {"invalid UTF-8 in a name", Doc("<a\xFF/>"), "invalid UTF-8 byte sequence", 3},
        {"U+0001", Doc("<a>\x01</a>"), "character U+0001 is not allowed", 3},
        {"escape in an attribute", Doc("<a t=\"\x1B[31m\"/>"), "character U+001B is not allowed",
         3},
        {"NUL", Doc("<a>\0</a>"s), "character U+0000 is not allowed", 3},
        {"control in a comment", Doc("<!-- \x7F ok \x0C -->"), "character U+000C is not allowed",
         3},
        {"U+FFFE", Doc("<a>\xEF\xBF\xBE</a>"), "character U+FFFE is not allowed", 3},
        {"U+FFFF", Doc("<a t=\"\xEF\xBF\xBF\"/>"), "character U+FFFF is not allowed", 3},
        {"&#1;", Doc("<a>&#1;</a>"), "character reference '&#1;' is not allowed", 3},
        {"&#27;", Doc("<a t=\"&#27;\"/>"), "character reference '&#27;' is not allowed", 3},
        {"&#xFFFE;", Doc("<a>&#xFFFE;</a>"), "character reference '&#xFFFE;' is not allowed", 3},
        {"&#0;", Doc("<a>&#0;</a>"), "character reference '&#0;' is not allowed", 3},
        {"surrogate reference", Doc("<a>&#xD800;</a>"), "'&#xD800;' is not allowed", 3},
        {"reference beyond U+10FFFF", Doc("<a>&#x110000;</a>"), "'&#x110000;' is not allowed", 3},
        {"reference too large for any integer", Doc("<a>&#99999999999999999999;</a>"),
         "is not allowed", 3},
        {"reference without digits", Doc("<a>&#x;</a>"), "malformed character reference", 3},
        {"reference without ';'", Doc("<a>&#65 </a>"), "malformed character reference", 3},

        // References.
        {"bare '&' in text", Doc("<a>fish & chips</a>"), "'&' that does not start a reference", 3},
        {"bare '&' in a query string", Doc("<a href=\"/?a=1&b=2\"/>"),
         "'&' that does not start a reference", 3},
        {"'&' at the end of the text", "<d>&", "'&' that does not start a reference", 1},
        {"undefined entity", Doc("<a>&nbsp;</a>"), "undefined entity '&nbsp;'", 3},
        {"undefined entity in a value", Doc("<a t=\"&copy;\"/>"), "undefined entity '&copy;'", 3},
        {"entity names are case-sensitive", Doc("<a>&AMP;</a>"), "undefined entity '&AMP;'", 3},

        // Names: NameStartChar and NameChar.
        {"U+00D7 in an element name",
         Doc("<a\xC3\x97"
             "b/>"),
         "character U+00D7 is not allowed in a name", 3},
        {"U+0085 in an attribute name", Doc("<a b\xC2\x85=\"1\"/>"),
         "character U+0085 is not allowed in a name", 3},
        {"U+2000 in the DOCTYPE name", "<!DOCTYPE d\xE2\x80\x80>\n<d/>",
         "character U+2000 is not allowed in a name", 1},
        {"U+2028 in an instruction target", Doc("<?pi\xE2\x80\xA8?>"),
         "character U+2028 is not allowed in a name", 3},
        {"U+F0000 in a name", Doc("<a\xF3\xB0\x80\x80/>"),
         "character U+F0000 is not allowed in a name", 3},
        {"U+00B7 starting a name",
         Doc("<\xC2\xB7"
             "a/>"),
         "'<' that does not start a tag", 3},

        // Tags and attributes.
        {"'<' in an attribute value", Doc("<a title=\"x<y\"/>"), "'<' in an attribute value", 3},
        {"duplicate attribute", Doc("<visitor host=\"a\" visits=\"1\" host=\"b\"/>"),
         "attribute 'host' repeated on 'visitor'", 3},
        {"duplicate attribute among many", Doc(ManyAttributes(40, true)),
         "attribute 'a3' repeated on 'visitor'", 3},
        {"attribute without quotes", Doc("<a x=1/>"), "attribute value without quotes", 3},
        {"attribute without a value", Doc("<a x/>"), "attribute without a value", 3},
        {"attributes without space between", Doc("<a x=\"1\"y=\"2\"/>"),
         "malformed start tag of 'a'", 3},
        {"name starting with a digit", "<1a/>", "'<' that does not start a tag", 1},
        {"name starting with '-'", Doc("<a -x=\"1\"/>"), "malformed start tag of 'a'", 3},
        {"'<' in text", Doc("<a>a < b</a>"), "'<' that does not start a tag", 3},
        {"']]>' in text", Doc("<a>]]></a>"), "']]>' in text", 3},
        {"mismatched end tag", Doc("<visitor></visits>"),
         "end tag 'visits' does not match start tag 'visitor'", 3},
        {"end tag without a name", Doc("<a></>"), "malformed end tag", 3},
        {"truncated", "<dataroot>\n<visitor host=\"a\">", "element 'visitor' is not closed", 2},
        {"truncated in a start tag", "<dataroot>\n<visitor host=\"a", "start tag is not closed", 2},

        // Comments, CDATA and processing instructions.
        {"'--' inside a comment", Doc("<!-- a -- b -->"), "'--' inside a comment", 3},
        {"comment ending '--->'", Doc("<!-- a --->"), "'--' inside a comment", 3},
        {"comment not closed", "<d/>\n<!-- never closed ->", "comment is not closed", 2},
        {"CDATA not closed", Doc("<![CDATA[ x ]]"), "CDATA section is not closed", 3},
        {"instruction not closed", "<d/><?pi", "processing instruction is not closed", 1},
        {"instruction target run into its data", Doc("<?pi\"x\"?>"),
         "malformed processing instruction", 3},
        {"instruction without a target", Doc("<? x ?>"), "processing instruction without a target",
         3},
        {"'xml' in another case", "<?XML version=\"1.0\"?><d/>", "reserved processing instruction",
         1},

        // The declaration.
        {"declaration after a comment", "<!-- c -->\n<?xml version=\"1.0\"?>\n<d/>",
         "XML declaration not at the start of the document", 2},
        {"declaration after a space", " <?xml version=\"1.0\"?><d/>",
         "XML declaration not at the start of the document", 1},
        {"declaration after a line end", "\n<?xml version=\"1.0\"?><d/>",
         "XML declaration not at the start of the document", 2},
        {"declaration in the root", Doc("<?xml version=\"1.0\"?>"),
         "XML declaration not at the start of the document", 3},
        {"two visitor logs glued together",
         "<?xml version=\"1.0\"?>\n<d/>\n<?xml version=\"1.0\"?>\n<d/>\n",
         "XML declaration not at the start of the document", 3},
        {"declaration without a version", "<?xml encoding=\"UTF-8\"?><d/>",
         "XML declaration without a version", 1},
        {"version 2.0", "<?xml version=\"2.0\"?><d/>", "unsupported XML version", 1},
        {"standalone maybe", "<?xml version=\"1.0\" standalone=\"maybe\"?><d/>",
         "standalone must be 'yes' or 'no'", 1},
        {"encoding before version", "<?xml encoding=\"UTF-8\" version=\"1.0\"?><d/>",
         "XML declaration without a version", 1},
        {"declaration not closed", "<?xml version=\"1.0\"\n<d/>", "malformed XML declaration", 2},

        // The top level.
        {"empty", "", "no document element found", 1},
        {"only a declaration and a comment", "<?xml version=\"1.0\"?>\n<!-- only -->\n",
         "no document element found", 3},
        {"text after the root", "<d/>\ntrailing text", "text outside the root element", 2},
        {"text before the root", "leading text<d/>", "text outside the root element", 1},
        {"CDATA outside the root", "<d/><![CDATA[x]]>", "text outside the root element", 1},
        {"second root", "<d/>\n<d/>", "more than one root element", 2},
        {"end tag at the top level", "<d/></d>", "end tag without a start tag", 1},
        {"DOCTYPE after the root", "<d/>\n<!DOCTYPE d>", "DOCTYPE after the root element", 2},
        {"two DOCTYPEs", "<!DOCTYPE d>\n<!DOCTYPE d>\n<d/>", "a second DOCTYPE", 2},
        {"DOCTYPE inside the root", Doc("<!DOCTYPE d>"), "'<!' in an element starts neither", 3},

        // Markup declarations.
        {"'[' in an element declaration's name",
         "<!DOCTYPE dataroot [\n<!ELEMENT dataroo[t ANY>\n]>\n<dataroot/>",
         "malformed element declaration", 2},
        {"content keyword in lower case", "<!DOCTYPE d [<!ELEMENT d any>]><d/>",
         "malformed element declaration", 1},
        {"mixed content without '*'", "<!DOCTYPE d [\n<!ELEMENT d (#PCDATA|a)>]><d/>",
         "malformed element declaration", 2},
        {"choice and sequence in one group", "<!DOCTYPE d [<!ELEMENT d (a, b | c)>]><d/>",
         "malformed element declaration", 1},
        {"empty content group", "<!DOCTYPE d [<!ELEMENT d ()>]><d/>",
         "malformed element declaration", 1},
        {"deep content model left open",
         "<!DOCTYPE d [<!ELEMENT d " + std::string(100000, '(') + "a" + std::string(99999, ')') +
             ">]><d/>",
         "malformed element declaration", 1},
        {"unknown attribute type", "<!DOCTYPE d [<!ATTLIST d a cdata #IMPLIED>]><d/>",
         "malformed attribute-list declaration", 1},
        {"attribute without a default declaration", "<!DOCTYPE d [<!ATTLIST d a CDATA>]><d/>",
         "malformed attribute-list declaration", 1},
        {"attribute definitions run together",
         "<!DOCTYPE d [<!ATTLIST d a CDATA #IMPLIEDb ID #REQUIRED>]><d/>",
         "malformed attribute-list declaration", 1},
        {"notation without an id", "<!DOCTYPE d [<!NOTATION n>]><d/>",
         "malformed notation declaration", 1},
        {"'{' in a public id", "<!DOCTYPE d PUBLIC \"-//x{\" \"y\"><d/>",
         "malformed public identifier", 1},
        {"UTF-8 in a notation's public id",
         "<!DOCTYPE d [\n<!NOTATION n PUBLIC \"caf\xC3\xA9\">]><d/>", "malformed public identifier",
         2},

        // An encoding declared ASCII.
        {"UTF-8 in text of a US-ASCII document",
         "<?xml version=\"1.0\" encoding=\"US-ASCII\"?>\n<d>\ncaf\xC3\xA9</d>",
         "byte 0xC3 is not ASCII, but the declared encoding is 'US-ASCII'", 3},
        {"UTF-8 in a comment of an ascii document",
         "<?xml version=\"1.0\" encoding=\"ascii\"?>\n<d/>\n<!-- \xE2\x82\xAC -->",
         "byte 0xE2 is not ASCII", 3},
        {"UTF-8 in a name of an ASCII document with a byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<caf\xC3\xA9/>",
         "byte 0xC3 is not ASCII", 2},

        // Refused by choice: entity declarations, encodings other than UTF-8.
        {"entity declaration",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE d [\n<!ENTITY a \"x\">\n]>\n<d>&a;</d>",
         "entity declarations are not supported", 3, Xmllint::AcceptsButWeDoNot},
        {"nested entities",
         "<!DOCTYPE d [<!ELEMENT d ANY><!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
         "<d>&b;</d>",
         "entity declarations are not supported", 1, Xmllint::AcceptsButWeDoNot},
        {"external entity",
         "<!DOCTYPE d [\n<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n<d a=\"1\"/>",
         "entity declarations are not supported", 2, Xmllint::AcceptsButWeDoNot},
        {"parameter entity", "<!DOCTYPE d [<!ENTITY % p \"<!ELEMENT d ANY>\">]><d/>",
         "entity declarations are not supported", 1, Xmllint::AcceptsButWeDoNot},
        {"attribute default",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE dataroot [\n<!ATTLIST visitor visits CDATA "
         "\"7\">\n]>\n"
         "<dataroot><visitor/></dataroot>",
         "default value of attribute 'visits' is not supported", 3, Xmllint::AcceptsButWeDoNot},
        {"fixed attribute value", "<!DOCTYPE d [<!ATTLIST d a CDATA #FIXED 'v'>]><d/>",
         "default value of attribute 'a' is not supported", 1, Xmllint::AcceptsButWeDoNot},
        {"ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<d/>",
         "encoding 'ISO-8859-1' is not supported; a visitor log is UTF-8", 1,
         Xmllint::AcceptsButWeDoNot},
        {"windows-1252", "<?xml version=\"1.0\"\n encoding=\"windows-1252\"?>\n<d/>",
         "encoding 'windows-1252' is not supported", 2, Xmllint::AcceptsButWeDoNot},
        {"UTF-16 with a byte order mark", "\xFF\xFE"s + Utf16("<d/>", false),
         "UTF-16 is not supported; a visitor log is UTF-8", 1, Xmllint::AcceptsButWeDoNot},
        {"UTF-16 without a byte order mark", Utf16("<?xml version=\"1.0\"?><d/>", true),
         "UTF-16 is not supported", 1, Xmllint::AcceptsButWeDoNot},
    };
    // The returned reference stays valid for the rest of the program because it refers to the
    // static.
    return cases;
}

} // namespace

// For each entry, a well-formed text must give no fault at all. Any other text must give a fault
// whose reason contains the entry's fragment and whose line equals the entry's line.
TEST(XmlWellFormed, FindsTheFirstFaultAndItsLine) {
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        // An empty optional means no fault was found; otherwise the fault carries a reason string
        // and a line.
        const std::optional<XmlFault> fault = FindWellFormednessFault(test.text);
        if (!test.reason) {
            // gtest evaluates the streamed operands only when the expectation fails, which here
            // means fault holds a value, so fault->reason is read only when there is a fault to
            // show.
            EXPECT_FALSE(fault) << fault->reason << " at line " << fault->line;
            continue;
        }
        // The ASSERT ends the whole test on a missing fault, skipping the remaining entries. This
        // keeps the two checks below from dereferencing an empty optional.
        ASSERT_TRUE(fault);
        // The match is on a substring, so a fragment can omit the parts of the reason that vary.
        // For example, "is not allowed" matches the reason given for the reference with twenty
        // digits.
        EXPECT_NE(fault->reason.find(test.reason), std::string::npos) << fault->reason;
        EXPECT_EQ(fault->line, test.line) << fault->reason;
    }
}

// What passes the check must not then be refused by the DOM, or its reason would have no line
// of its own.
TEST(XmlWellFormed, WellFormedTextsLoadIntoACursor) {
    // Only well-formed entries are loaded; the entries with faults are covered by the test above.
    for (const Case& test : Cases()) {
        if (test.reason)
            continue;
        SCOPED_TRACE(test.name);
        // A fresh cursor for each entry, so no state from an earlier document carries over.
        CXmlCursor cursor;
        // InitDocument reports failure by returning false, and GetParseError supplies the text
        // shown alongside the failure.
        EXPECT_TRUE(cursor.InitDocument(test.text)) << cursor.GetParseError();
    }
}

// The table's verdicts are XML's own, but for the marked choices: xmllint, where it is
// installed, must take and refuse the same texts.
TEST(XmlWellFormed, AgreesWithXmllint) {
    // The shell's command -v exits non-zero when no xmllint is on the PATH, and the test is then
    // skipped rather than failed.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    TempDir dir;
    // One file path is reused, and each entry overwrites the file before xmllint reads it.
    const std::string path = dir.File("case.xml").string();
    for (const Case& test : Cases()) {
        SCOPED_TRACE(test.name);
        // The entry's bytes go to the file, so xmllint reads them from disk; no shell quoting of
        // the text is involved.
        WriteBytes(path, test.text);
        // --nonet: a DOCTYPE's external id must not be fetched; timeout: never hang on a case.
        const int status = std::system(
            ("timeout 30 xmllint --noout --nonet '" + path + "' </dev/null >/dev/null 2>&1")
                .c_str());
        // std::system returns a wait status. A shell killed by a signal fails here instead of
        // being read as a verdict. A case stopped by timeout exits normally with a non-zero code,
        // so it counts as a refusal.
        ASSERT_TRUE(WIFEXITED(status));
        // xmllint exits with 0 when the file parses and with a non-zero code on any parse error;
        // --noout only suppresses the echo of the document.
        const bool xmllintAccepts = WEXITSTATUS(status) == 0;
        const bool weAccept = test.reason == nullptr;
        // Traced case by case: an entry accepted here expects xmllint to accept. An entry refused
        // with Agrees expects xmllint to refuse. An entry refused with AcceptsButWeDoNot expects
        // xmllint to accept, as with the entity declarations and the UTF-16 texts.
        EXPECT_EQ(xmllintAccepts, weAccept || test.xmllint == Xmllint::AcceptsButWeDoNot);
    }
}

// An entity that an external subset may declare is neither fetched nor expanded: the analysis
// reads the reference as it is written.
TEST(XmlWellFormed, KeepsAReferenceToAnUndeclaredEntityAsWritten) {
    // The document names an external subset that is never read, so &foo; stays undeclared and yet,
    // as the table's entry of the same kind shows, the text counts as well-formed.
    CXmlCursor cursor;
    ASSERT_TRUE(cursor.InitDocument("<!DOCTYPE dataroot SYSTEM \"visitors.dtd\">\n"
                                    "<dataroot><visitor host=\"&foo;\">&foo;</visitor></dataroot>"))
        << cursor.GetParseError();
    // The cursor starts above the root, so the root is found first and StepInto is needed before
    // its child element can be found.
    ASSERT_TRUE(cursor.FindElement("dataroot"));
    ASSERT_TRUE(cursor.StepInto());
    ASSERT_TRUE(cursor.FindElement("visitor"));
    // The attribute value comes back with the ampersand and the name unchanged, not expanded to
    // anything and not emptied.
    EXPECT_EQ(cursor.GetAttribute("host"), "&foo;");
    // The element text of visitor keeps the reference as written in the same way.
    EXPECT_EQ(cursor.GetText(), "&foo;");
}

// LineAt turns a byte offset into a 1-based line number. "\r\n" counts as one line end, and a lone
// "\r" or "\n" counts as one each. An offset equal to the text's length is accepted.
TEST(XmlWellFormed, LineAtCountsEveryKindOfLineEnd) {
    // Each entry gives a text, a byte offset into it, and the line that offset must fall on.
    const struct {
        std::string_view text;
        std::size_t offset;
        std::size_t line;
    } cases[] = {
        {"", 0, 1},       {"abc", 3, 1},     {"a\nb", 2, 2},   {"a\r\nb", 3, 2},
        {"a\r\nb", 2, 1}, {"a\rb\rc", 4, 3}, {"\n\n\n", 3, 4}, {"a\r", 2, 2},
    };
    for (const auto& test : cases) {
        // The text is copied into a std::string for the trace, which then shows which entry
        // failed.
        SCOPED_TRACE(std::string(test.text));
        EXPECT_EQ(LineAt(test.text, test.offset), test.line);
    }
}
