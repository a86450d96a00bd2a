#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvane {

class CKVDoc;
struct Rankings;

// The section sheets as one PDF file per section, for e-mailing each club its own.
struct SektionsblattDatei {
    int sektionId = 0;
    std::string name;  // "Sektionsrangliste <Sektion>.pdf", UTF-8
};

// "Sektionsrangliste <name>.pdf" for a section name (UTF-8). Characters a file name cannot
// hold here or on the clubs' Windows machines (/ \ : * ? " < > | and control characters)
// become "_", leading dots and trailing dots or spaces go, and the name is cut (whole
// characters) so that the file name stays within 200 bytes.
std::string SektionsblattDateiname(std::string_view sektionUtf8);

// A PDF file name made from a print job's title (UTF-8) by the same rules: "Komplette
// Rangliste – Uster, 12/13.06.2024" gives "Komplette Rangliste – Uster, 12_13.06.2024.pdf".
std::string PdfDateiname(std::string_view titelUtf8);

// Every section in the print dialog's order, each with its file name; a name that two
// sections would share gets " (2)", " (3)", ... before ".pdf".
std::vector<SektionsblattDatei> SektionsblattDateien(const CKVDoc& doc);

// The files to write: those of the sections with shooters (a section without any would
// get a sheet without rows), and the names (UTF-8) of the sections left out, in the same
// order.
struct Sektionsblaetter {
    std::vector<SektionsblattDatei> dateien;
    std::vector<std::string> ohneSchuetzen;
};
Sektionsblaetter SektionsblaetterMitSchuetzen(const CKVDoc& doc, const Rankings& rankings);

}  // namespace korvane
