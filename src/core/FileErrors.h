#pragma once

#include <string>

namespace korvane {

class UserPrompt;

// Failures of our own, told in the same messages as the errno values (far above them).
// A node that is neither a regular file, a FIFO nor a character device: it is never
// replaced.
inline constexpr int kNotAFileError = 0x10001;
// The output would replace the file that was read as the input.
inline constexpr int kSameAsInputError = 0x10002;
// The output is a FIFO or a device, which the window never writes into (a pipe without a
// reader would hold it up).
inline constexpr int kDeviceOutputError = 0x10003;

// German description of an errno value for the user; the system's own text for the
// values our table does not name. At most 255 bytes, never cut inside a character.
std::string ErrorText(int errnoValue);

// What failed; each has its own first line in the message.
enum class FileAction {
    Load,   // "Datei konnte nicht geladen werden:"
    Save,   // "Datei konnte nicht gespeichert werden:"
    Write,  // "Beim Schreiben der Datei ist ein Fehler aufgetreten:"
};

// The message text of a file error: its first line, the path, an empty line and the
// error description, lines separated by CR LF.
std::string FileErrorMessage(FileAction action, const std::string& path, int errnoValue);

// What a command that ran out of memory says (the window and korvane-cli).
std::string OutOfMemoryText();

// Shows FileErrorMessage under the heading "Dateifehler" with the exclamation icon.
void TellFileError(UserPrompt& prompt, FileAction action, const std::string& path, int errnoValue);

}  // namespace korvane
