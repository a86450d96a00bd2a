/*
 * Turns an errno value or one of the program's own error codes into the German text shown to the
 * user. ErrorText looks the value up in a fixed table and falls back to strerror cut to a byte
 * limit; FileErrorMessage joins a heading chosen by the action, the path and that text, and
 * TellFileError shows the result through a UserPrompt.
 */
#include "core/FileErrors.h"

#include <cerrno>
#include <cstring>

#include "core/Text.h"
#include "core/UserPrompt.h"

namespace korvane {

namespace {

struct ErrorName {
    int value;
    const char* text;
};

// The errors a user meets when reading, writing or replacing a file. The program's
// texts are German whatever the system's language is.
constexpr ErrorName kErrorTexts[] = {
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EACCES, "Zugriff verweigert"},
    {EPERM, "Vorgang nicht erlaubt"},
    {ENOSPC, "Kein Speicherplatz mehr auf dem Datenträger"},
    {EDQUOT, "Speicherkontingent überschritten"},
    {EROFS, "Das Dateisystem ist schreibgeschützt"},
    {EISDIR, "Ist ein Ordner"},
    {ENOTDIR, "Ist kein Ordner"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {EFBIG, "Datei zu groß"},
    {ENODEV, "Gerät nicht vorhanden"},
    {ENXIO, "Gerät oder Adresse nicht vorhanden"},
    {EEXIST, "Die Datei existiert bereits"},
    {EIO, "Ein-/Ausgabefehler"},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {ELOOP, "Zu viele Ebenen symbolischer Verknüpfungen"},
    {EBUSY, "Gerät oder Ressource belegt"},
    {ETXTBSY, "Die Datei wird gerade verwendet"},
    {ENOMEM, "Nicht genügend Arbeitsspeicher"},
    {EINVAL, "Ungültiges Argument"},
    {EXDEV, "Verschieben auf ein anderes Dateisystem nicht möglich"},
    {EAGAIN, "Vorübergehend nicht verfügbar"},
    {EOVERFLOW, "Wert zu groß für den Datentyp"},
    {EPIPE, "Der Empfänger hat die Pipe geschlossen"},
    {kNotAFileError,
     "Ist keine gewöhnliche Datei; nur Dateien, Pipes und Zeichengeräte werden beschrieben"},
    {kSameAsInputError, "Ist die geladene Datei selbst; sie wird nicht überschrieben"},
    {kDeviceOutputError,
     "Ist keine gewöhnliche Datei, sondern eine Pipe oder ein Gerät; bitte eine Datei wählen"},
};

// Byte limit of a system error text, kept by ErrorText's cut.
constexpr size_t kMaxErrorText = 255;

}  // namespace

std::string ErrorText(int errnoValue) {
    // The table is searched first, so these values read in German under any locale; the first
    // entry with the value is used.
    for (const ErrorName& e : kErrorTexts)
        if (e.value == errnoValue) return e.text;
    // strerror's text follows the system's language, unlike the table's.
    std::string text = std::strerror(errnoValue);
    if (text.size() > kMaxErrorText) {
        size_t cut = kMaxErrorText;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

std::string FileErrorMessage(FileAction action, const std::string& path, int errnoValue) {
    const char* lead = "";
    switch (action) {
        case FileAction::Load:
            lead = "Datei konnte nicht geladen werden:";
            break;
        case FileAction::Save:
            lead = "Datei konnte nicht gespeichert werden:";
            break;
        case FileAction::Write:
            lead = "Beim Schreiben der Datei ist ein Fehler aufgetreten:";
            break;
    }
    return Format("%s\r\n%s\r\n\r\n%s", lead, path.c_str(), ErrorText(errnoValue).c_str());
}

void TellFileError(UserPrompt& prompt, FileAction action, const std::string& path, int errnoValue) {
    // Heading and icon are fixed; only the body varies with action, path and error.
    prompt.Tell("Dateifehler", FileErrorMessage(action, path, errnoValue), PromptIcon::Exclamation);
}

std::string OutOfMemoryText() {
    return "Der Befehl wurde abgebrochen: Der Arbeitsspeicher reicht dafür nicht aus. "
           "Speichern Sie Ihre Arbeit unter einem neuen Namen und prüfen Sie sie.";
}

}  // namespace korvane
