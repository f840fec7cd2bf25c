/*
 * Compiles an Apache LogFormat string into a CLogFormat by walking it character by character and
 * feeding a LogFormatBuilder. Escapes and plain characters become literals. Each %-directive
 * becomes a field, whose target and rank DirectiveOf chooses, while %t becomes either a bracketed
 * logged date or a strftime-pattern date. The first error stops the walk and is returned as text
 * that names the directive and the one-based position of its '%'.
 */
#include "logformat/ApacheFormatCompiler.h"

#include <cctype>

#include "logformat/LogFormatBuilder.h"

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Directive {
    FieldTarget target;
    // Tells apart directives that fill the same target, as %h (0), %a (1) and %{c}a (2) do for the
    // host.
    int rank;
};

// What a directive letter with its argument (the text in braces) and its '<' or '>' gives the
// record; nothing for a letter the parser does not know.
std::optional<Directive> DirectiveOf(char letter, std::string_view argument, char direction) {
    switch (letter) {
    case 'h':
        return Directive{FieldTarget::Host, 0};
    case 'a':
        return Directive{FieldTarget::Host, argument == "c" ? 2 : 1};
    case 'u':
        return Directive{FieldTarget::User, 0};
    case 'r':
        return Directive{FieldTarget::Request, 0};
    case 'm':
        return Directive{FieldTarget::Method, 0};
    case 'U':
        return Directive{FieldTarget::UrlPath, 0};
    case 'q':
        return Directive{FieldTarget::Query, 0};
    case 'H':
        return Directive{FieldTarget::Protocol, 0};
    case 's':
        // The final status is the one the client got.
        return Directive{FieldTarget::Status, direction == '>' ? 0 : 1};
    case 'b':
    case 'B':
        return Directive{FieldTarget::Bytes, 0};
    case 'O':
        return Directive{FieldTarget::Bytes, 1};
    case 'v':
    case 'V':
        return Directive{FieldTarget::Server, 0};
    case 'i':
        // Only Referer and User-Agent fill fields; any other %{...}i is read and dropped, though
        // its key still goes to the builder below.
        if (EqualsIgnoringCase(argument, "Referer"))
            return Directive{FieldTarget::Referrer, 0};
        if (EqualsIgnoringCase(argument, "User-Agent"))
            return Directive{FieldTarget::Agent, 0};
        return Directive{FieldTarget::Ignored, 0};
    // Letters with no place in the record are still parsed, so the rest of the line stays aligned.
    case 'l':
    case 'A':
    case 'C':
    case 'D':
    case 'e':
    case 'f':
    case 'I':
    case 'k':
    case 'L':
    case 'n':
    case 'o':
    case 'p':
    case 'P':
    case 'R':
    case 'S':
    case 'T':
    case 'X':
        return Directive{FieldTarget::Ignored, 0};
    default:
        return std::nullopt;
    }
}

// The configuration's own escapes of its quoted string.
char Unescaped(char c) {
    switch (c) {
    case 't':
        return '\t';
    case 'n':
        return '\n';
    default:
        return c;
    }
}

} // namespace

std::variant<CLogFormat, std::string> CompileApacheFormat(std::string_view format) {
    LogFormatBuilder builder;
    std::size_t i = 0;
    while (i < format.size()) {
        // A backslash that ends the string is no escape and falls through as a literal.
        if (format[i] == '\\' && i + 1 < format.size()) {
            const char unescaped = Unescaped(format[i + 1]);
            // Example: "\t" adds one tab and "\"" adds one '"', since unknown escape letters stand
            // for themselves.
            builder.AddLiteral(std::string_view(&unescaped, 1));
            i += 2;
            continue;
        }
        if (format[i] != '%') {
            builder.AddLiteral(format.substr(i, 1));
            ++i;
            continue;
        }
        const std::size_t start = i++;
        // Errors report the one-based place of the '%', so "%z" at the start is position 1.
        const std::size_t position = start + 1;
        // Status conditions ("%!200,304u", "%400,501{Referer}i") only choose when Apache writes
        // "-" instead; the field is read the same.
        while (i < format.size() && (format[i] == '!' || format[i] == ',' ||
                                     std::isdigit(static_cast<unsigned char>(format[i]))))
            ++i;
        // '<' and '>' may come before or after the braces; the last one seen wins, as in "%>s".
        char direction = 0;
        while (i < format.size() && (format[i] == '<' || format[i] == '>'))
            direction = format[i++];
        std::string_view argument;
        if (i < format.size() && format[i] == '{') {
            // The argument runs to the first '}', so braces cannot nest.
            const std::size_t close = format.find('}', i);
            if (close == std::string_view::npos)
                return "unclosed '%{' at position " + std::to_string(position);
            argument = format.substr(i + 1, close - i - 1);
            i = close + 1;
        }
        while (i < format.size() && (format[i] == '<' || format[i] == '>'))
            direction = format[i++];
        // A '%' that ends the string, or is followed only by modifiers, has no letter.
        if (i == format.size())
            return "unknown directive '" + std::string(format.substr(start)) + "' at position " +
                   std::to_string(position);
        const char letter = format[i++];
        const std::string_view directive = format.substr(start, i - start);
        std::optional<std::string> error;
        if (letter == '%') {
            builder.AddLiteral("%");
        } else if (letter == 't' && argument.empty()) {
            // Plain %t is written inside square brackets, so the brackets are matched as literals
            // around the date.
            builder.AddLiteral("[");
            error = builder.AddField(FieldTarget::LoggedDate, 0, directive, position);
            builder.AddLiteral("]");
        } else if (letter == 't') {
            // A %{...}t argument is compiled as a strftime pattern; a bad pattern fails the whole
            // format.
            auto reader = StrftimeReader::Compile(argument);
            if (const auto* failure = std::get_if<std::string>(&reader))
                return *failure + " in '" + std::string(directive) + "' at position " +
                       std::to_string(position);
            error = builder.AddField(FieldTarget::PatternDate, 0, directive, position,
                                     std::get<StrftimeReader>(reader));
        } else if (const std::optional<Directive> known =
                       DirectiveOf(letter, argument, direction)) {
            // For %{...}i the header's key is passed along with the field; other letters pass an
            // empty key.
            error = builder.AddField(known->target, known->rank, directive, position, {},
                                     letter == 'i' ? HeaderKey(argument) : std::string());
        } else {
            return "unknown directive '" + std::string(directive) + "' at position " +
                   std::to_string(position);
        }
        if (error)
            return *error;
    }
    // Lines read with this format have their fields decoded by Apache's escaping rules.
    return builder.Finish(FieldEscaping::Apache);
}
