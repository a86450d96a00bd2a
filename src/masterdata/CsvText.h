#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

// Line and field splitting of the federation's semicolon files. Everything works on
// bytes: Windows-1252 texts pass unchanged, and NUL bytes are ordinary characters.

// Takes the next line from the front of `buffer`: everything up to and including the
// first line feed, or the whole rest when there is none. The empty buffer gives an
// empty line.
std::string_view NextLine(std::string_view& buffer);

// Splits a line at every semicolon (there is no quoting) and trims each field of blank,
// tab, carriage return, line feed, vertical tab and form feed. `fields` is cleared
// first and always receives at least one field. With `maxFields` the last field kept
// holds the rest of the line, so a line of millions of semicolons costs no memory.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields,
                 size_t maxFields = SIZE_MAX);

std::string_view TrimField(std::string_view text);

}  // namespace korvane
