/*
 * Renders a print job into a PDF held in memory and hands the bytes to the atomic file writer.
 * RenderPdf builds the buffer, PDF writer, painter and canvas in a nested scope, so the PDF is
 * finished before its bytes are read.
 */
#include "printing/qt/PdfExport.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/AtomicFile.h"
#include "printing/qt/QtPageCanvas.h"

namespace korvane {

namespace {

constexpr double kMarginMm = 5.0;

QPageLayout PdfLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                       QPageLayout::Millimeter);
}

}  // namespace

std::string RenderPdf(const std::function<void(PageCanvas&)>& draw, const std::string& title) {
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(PdfLayout());
        writer.setTitle(QString::fromStdString(title));
        writer.setCreator(QStringLiteral("Korvane"));
        // At 600 dpi the canvas scale is 600 / 254 ≈ 2.36 device pixels per tenth of a millimetre.
        writer.setResolution(600);
        QPainter painter(&writer);
        QtPageCanvas canvas(painter, writer);
        draw(canvas);
        // Ending the painter completes the PDF in the buffer; the writer and buffer are then
        // destroyed at the closing brace, before the bytes are copied out.
        painter.end();
    }
    return bytes.toStdString();
}

int WritePdf(const std::string& path, const std::function<void(PageCanvas&)>& draw,
             const std::string& title, FileKind kind) {
    return WriteFileAtomically(path, RenderPdf(draw, title), nullptr, kind);
}

}  // namespace korvane
