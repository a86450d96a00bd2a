#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

namespace korvane {

// printf into a std::string (program texts and record texts alike). Numbers are
// written as in the "C" locale ("75.000"), whatever the process locale is.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list args);

// The integer text rule: leading blanks skipped, optional sign, decimal digits, the
// rest ignored; no digits give 0. Values beyond 32 bits wrap like the platform's atoi
// would not: they are clamped to the int range.
int ParseIntText(std::string_view text);

// Windows-1252 record bytes -> UTF-8 program text.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 program text -> Windows-1252 record bytes. A character that Windows-1252
// cannot hold becomes the text of its decimal character reference ("&#8364;" style,
// at least three digits), as the data-file reader stores it.
std::string Utf8ToCp1252(std::string_view utf8);

// Record bytes -> UTF-8 program text with the decimal character references that
// Utf8ToCp1252 and the data-file reader store turned back into their characters: those
// of characters above 255, and "&#128;", which the data file stores as the euro sign.
// A reference to a character up to 255 ("&#60;", "&#0;") stays text as typed. The
// window, the command-line tool, printing and the exports all show texts by this rule.
std::string RecordToUtf8(std::string_view record);

// Unicode code point of a Windows-1252 byte (0 for the five unassigned bytes, which
// map to themselves).
char32_t Cp1252ToUnicode(unsigned char byte);
// Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t cp);

// The code point of the UTF-8 sequence at s[i] (i < s.size()); `i` moves past it. A
// broken sequence gives U+FFFD and moves past the bytes that belong to it.
char32_t NextUtf8(std::string_view s, size_t& i);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Appends the text of a decimal character reference ("&#8364;"), at least three digits
// ("&#038;"), the form in which record texts hold what Windows-1252 cannot.
void AppendCharReference(std::string& out, char32_t cp);

// Replaces every occurrence of `from` in text[begin..] by `to`, left to right; a
// replacement is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to, size_t begin = 0);

// ASCII helpers: only 'A'..'Z' and 'a'..'z' change case; every other byte (Windows-1252
// letters, UTF-8 sequences) stays as it is.
char LowerAscii(char c);
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Record texts compared without case the way a user reads them: besides A..Z, the
// Windows-1252 letters with a case pair (umlauts and accented letters, Š, Œ, Ž, Ÿ) match
// their other case ("MÜLLER" equals "müller"); "ß" and "ss" stay different.
unsigned char LowerCp1252(unsigned char c);
bool EqualsNoCaseRecord(std::string_view a, std::string_view b);

// The text without the characters of `chars` at either end.
inline constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
std::string_view Trim(std::string_view text, std::string_view chars = kWhiteSpace);

// The folder part of a path up to and including its last separator ('/' or '\'),
// or the empty text without one.
std::string FolderOf(std::string_view path);
// The part after the last separator.
std::string FileNameOf(std::string_view path);

}  // namespace korvane
