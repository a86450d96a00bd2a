/*
 * Converts between QString and the program's two kinds of text: record bytes in Windows-1252 and
 * program texts in UTF-8.
 */
#include "ui/adapters/QtText.h"

#include "core/Text.h"

namespace korvane {

QString QStringFromRecord(std::string_view cp1252) {
    // A stored reference shows as its character, by the rule every list and export uses.
    if (cp1252.find("&#") != std::string_view::npos) {
        const std::string utf8 = RecordToUtf8(cp1252);
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    // Every other byte maps to exactly one UTF-16 unit. The string is therefore sized to the byte
    // count up front and filled in place.
    QString s(static_cast<qsizetype>(cp1252.size()), Qt::Uninitialized);
    QChar* out = s.data();
    for (size_t i = 0; i < cp1252.size(); ++i) {
        out[i] =
            QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(cp1252[i]))));
    }
    return s;
}

std::string RecordFromQString(const QString& text) {
    // toStdString yields UTF-8, which Utf8ToCp1252 converts to record bytes.
    return Utf8ToCp1252(text.toStdString());
}

QString QStringFromProgram(std::string_view utf8) {
    QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    // For example, "a\r\nb" becomes "a\nb". A lone "\r" is left as it is.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace korvane
