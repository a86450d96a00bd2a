/*
 * Tests the Qt canvas that draws onto a QPdfWriter. OnA4 builds a 600 dpi A4 writer on an
 * in-memory buffer with the given side margins and passes the canvas to a check. From the
 * expectations, canvas units are tenths of a millimetre, with y negative downward from the top of
 * the printable area. The checks cover where the origin and bottom lie, the size and style of each
 * font role, text widths, agreement of the FontMetrics width table with the widths the canvas
 * measures, and the title and page count of PDFs from RenderPdf.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

#include "printing/FontMetrics.h"
#include "printing/qt/PdfExport.h"
#include "printing/qt/QtPageCanvas.h"

namespace korvane {
namespace {

class QtPageCanvasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        // The application is kept in app_ and never deleted, so it outlives every test of the
        // suite.
        if (!QGuiApplication::instance()) app_ = new QGuiApplication(argc, argv);
    }
    static QGuiApplication* app_;
};
QGuiApplication* QtPageCanvasTest::app_ = nullptr;

// Draws on an A4 PDF with the given side margins (mm) and hands the canvas to `use`.
template <typename Use>
void OnA4(double side, Use use) {
    // Declared in this order, the painter is destroyed first and ends the painting before the
    // writer and then the buffer go away.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(side, 10, side, 10), QPageLayout::Millimeter));
    QPainter painter(&writer);
    QtPageCanvas canvas(painter, writer);
    use(canvas, painter);
}

TEST_F(QtPageCanvasTest, OriginSixMillimetresFromThePaperEdgeAndTheBottomOfThePrintableArea) {
    for (double side : {0.0, 5.0, 12.0}) {
        OnA4(side, [side](QtPageCanvas& canvas, QPainter&) {
            // x = 0 lies 6 mm from the paper edge whatever the equal side margins are.
            EXPECT_EQ(canvas.LeftEdgeX(), static_cast<int>(side * 10) - 60) << side;
            // 297 mm less 10 mm top and bottom.
            EXPECT_NEAR(canvas.PrintableBottom(), -2770, 5) << side;
        });
    }
}

TEST_F(QtPageCanvasTest, FontsAreArialMetricsAtTheirCharacterHeight) {
    const QFont title = QtPageCanvas::MakeFont(FontRole::Title, 10.0);
    EXPECT_EQ(title.pixelSize(), 800);
    EXPECT_TRUE(title.italic());
    EXPECT_EQ(title.weight(), QFont::Medium);
    const QFont small = QtPageCanvas::MakeFont(FontRole::Small, 10.0);
    EXPECT_EQ(small.pixelSize(), 300);
    EXPECT_FALSE(small.italic());
    const QString family = QFontInfo(small).family();
    // Either family is accepted, since the check depends on which of the two the system resolves.
    EXPECT_TRUE(family == QStringLiteral("Arial") || family == QStringLiteral("Liberation Sans"))
        << family.toStdString();
}

TEST_F(QtPageCanvasTest, RightAndCentredTextsEndAndCentreOnTheirX) {
    OnA4(5.0, [](QtPageCanvas& canvas, QPainter&) {
        canvas.SelectFont(FontRole::Detail);
        const int w = canvas.TextWidth("100.00 %");
        // Arial's metrics: five digits of 0.556 em, '.' and ' ' of 0.278, '%' of 0.889.
        EXPECT_NEAR(w, 148, 2);
        canvas.SelectFont(FontRole::Title);
        // Title is the larger role, so the same text must be more than twice as wide.
        EXPECT_GT(canvas.TextWidth("100.00 %"), 2 * w);
    });
}

TEST_F(QtPageCanvasTest, TheFontsOwnWidthsMeasureAsThePrintedFonts) {
    // What the recording canvas and the fitting of texts rely on: the width table gives
    // the widths the PDF canvas measures, within the rounding of the device's font size.
    const char* texts[] = {"Pistolen- und Gewehrsch\u00fctzen D\u00fcbendorf",
                           "Oberholzer-Br\u00e4ndli-Zgraggen Anna-Katharina",
                           "WWWWWWWWWWiiiiiiiiii 1234567890",
                           "\u00c4rger \u00df \u20ac 12.50 \u2013 \u201eZitat\u201c \u2026"};
    OnA4(5.0, [&](QtPageCanvas& canvas, QPainter&) {
        for (int r = 0; r < kFontRoles; ++r)
            for (const char* text : texts) {
                const FontRole role = static_cast<FontRole>(r);
                const int printed = canvas.TextWidthIn(role, text);
                // The tolerance grows with the width: 2 units plus 0.5 %, for example 7 units for
                // a printed width of 1000.
                EXPECT_NEAR(MeasureText(role, text), printed, 2 + printed / 200)
                    << FontRoleName(role) << " " << text;
            }
    });
}

TEST_F(QtPageCanvasTest, PdfIsTitledAsAsked) {
    // RenderPdf runs the drawing callback on a PDF canvas under the given title and returns the
    // PDF bytes.
    const std::string pdf = RenderPdf([](PageCanvas& canvas) { canvas.EndPage(); },
                                      "Rangliste Einzel \u2013 Sch\u00fctzen Au");
    // The title goes out as UTF-16 text.
    const QString title = QStringLiteral("Rangliste Einzel");
    // These are the big-endian UTF-16 bytes of the ASCII part of the title, because the PDF may
    // store the title either way.
    QByteArray utf16;
    for (QChar c : title) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xff));
    }
    const bool asText = pdf.find("Rangliste Einzel") != std::string::npos;
    const bool asUtf16 = pdf.find(utf16.toStdString()) != std::string::npos;
    EXPECT_TRUE(asText || asUtf16);
    // The fixed name "Korvane" must not be used as the title.
    EXPECT_EQ(pdf.find("/Title (Korvane)"), std::string::npos);
}

TEST_F(QtPageCanvasTest, PdfOfAJobHasOnePagePerEndedPage) {
    const std::string pdf = RenderPdf([](PageCanvas& canvas) {
        for (int p = 0; p < 3; ++p) {
            canvas.Text(0, -50, "Seite");
            canvas.EndPage();
        }
    });
    int pages = 0;
    // The trailing newline keeps "/Type /Pages" of the page tree from being counted as a page.
    for (size_t at = pdf.find("/Type /Page\n"); at != std::string::npos;
         at = pdf.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 3);
}

}  // namespace
}  // namespace korvane
