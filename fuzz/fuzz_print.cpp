// A data file that loads, printed as every selection of the print dialog (the section
// sheet for each of the first sections), as every tree node's list and as certificates
// in both formats, into the recording canvas: no crash, and the sheets drawn are the
// sheets counted beforehand.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "FuzzDocument.h"
#include "FuzzSupport.h"
#include "lists/RanglistenZeilen.h"
#include "lists/Urkunden.h"
#include "printing/PrintJob.h"
#include "printing/RecordingCanvas.h"
#include "printing/UrkundenLayout.h"

using namespace korvane;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::UseZurichTime();
    return 0;
}

namespace {

// The printable bottom of A4 on a common printer, in the layouts' units.
constexpr int kBottom = 2770;

void Print(const CKVDoc& doc, const Rankings& rankings, const std::vector<PrintPage>& pages) {
    if (pages.empty()) return;
    const int counted = CountSheets(doc, rankings, pages, kBottom);
    RecordingCanvas canvas(nullptr, kBottom);
    PrintPages(doc, rankings, pages, canvas);
    fuzz::Check(canvas.PageCount() == counted, "the sheets drawn are not the sheets counted");
}

void PrintCertificates(const CKVDoc& doc, const Rankings& rankings, UrkundenWahl wahl) {
    for (UrkundenFormat format : {UrkundenFormat::A4, UrkundenFormat::A5}) {
        wahl.format = format;
        const std::vector<Urkunde> urkunden = UrkundenFor(doc, rankings, wahl);
        RecordingCanvas canvas(nullptr, kBottom);
        PrintUrkunden(doc, urkunden, wahl, canvas);
        fuzz::Check(canvas.PageCount() == UrkundenBlaetter(urkunden.size(), format),
                    "the certificate sheets drawn are not the sheets counted");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CKVDoc doc;
    if (!fuzz::LoadSmallDocument(doc, data, size)) return 0;
    const Rankings rankings = ComputeRankings(doc);
    for (int code = auswahl::kErste; code <= auswahl::kLetzte; ++code) {
        if (code == auswahl::kEinzelSektion) {
            for (size_t i = 0; i < doc.SektionCount() && i < 3; ++i)
                Print(doc, rankings, SelectionPages(doc, rankings, code, doc.SektionAt(i).id));
            // A section that is not there.
            Print(doc, rankings, SelectionPages(doc, rankings, code, -12345));
        } else {
            Print(doc, rankings, SelectionPages(doc, rankings, code, 0));
        }
    }
    std::vector<NodeCode> nodes(std::begin(node::kRanglisten), std::end(node::kRanglisten));
    nodes.push_back(node::kAlleSektionen);
    for (size_t i = 0; i < doc.SektionCount() && i < 3; ++i)
        nodes.push_back(SektionNode(doc.SektionAt(i).id));
    for (NodeCode code : nodes) Print(doc, rankings, NodePages(doc, rankings, code));
    PrintCertificates(doc, rankings, {UrkundenSatz::Alle});
    PrintCertificates(doc, rankings, {UrkundenSatz::ErsteJeKurs, 2});
    if (doc.SektionCount() > 0)
        PrintCertificates(doc, rankings, {UrkundenSatz::Sektion, 0, doc.SektionAt(0).id});
    return 0;
}
