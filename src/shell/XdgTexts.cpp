/*
 * Builds the texts the desktop integration writes: the application entry, the desktop launcher and
 * the MIME package. DesktopEntryText fills the template's placeholder with the quoted program
 * path, and ShortcutText assembles a launcher line by line. Both pass paths through
 * QuoteExecArgument, which applies Exec quoting first and then the string-value escapes of
 * EscapeValue.
 */
#include "shell/XdgTexts.h"

#include "shell/XdgTemplates.h"

namespace korvane {
namespace {

// The escapes of a string value of a desktop entry.
std::string EscapeValue(const std::string& text) {
    // Every other byte is copied as is, so UTF-8 sequences pass through unchanged.
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // A single percent sign would start a field code.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    // The two layers stack. For example, a"b becomes "a\"b" after Exec quoting, then "a\\"b" once
    // EscapeValue doubles the backslash.
    return EscapeValue(quoted);
}

std::string DesktopEntryText(const std::string& programPath) {
    return Replace(xdgtemplates::kDesktopEntry, "@KORVANE_EXEC@", QuoteExecArgument(programPath));
}

std::string ShortcutText(const std::string& target, const std::string& description) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           EscapeValue(description) +
           "\n"
           "Exec=" +
           QuoteExecArgument(target) +
           "\n"
           "Icon=korvane\n"
           "Terminal=false\n";
}

std::string MimePackageText() {
    return xdgtemplates::kMimePackage;
}

}  // namespace korvane
