/*
 * Tests the print font against the Liberation Sans files. The first test checks that the
 * FontMetrics width table gives the advance stored in each file, for printable Latin-1 and the
 * further characters listed. The second checks that the Qt fonts made for the Small and Title
 * roles come from those files, with italic only for Title. The third checks that a missing folder
 * yields an error that names the file path and the package. The fixture creates one offscreen
 * QGuiApplication for the suite, because QRawFont and QFont need a GUI application.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRawFont>
#include <string>

#include "printing/FontMetrics.h"
#include "printing/qt/PrintFont.h"
#include "printing/qt/QtPageCanvas.h"

namespace korvane {
namespace {

class PrintFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // These are static because QGuiApplication requires argc and argv to stay valid for as
        // long as it exists.
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        // An offscreen platform is set only when none is given, so tests run without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        // The application is created once and never deleted, so later suites in the same process
        // reuse it.
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

// The advance of a character in the font file, in 1/2048 em.
double FileAdvance(const QRawFont& font, char32_t cp) {
    const QString text = QString::fromUcs4(&cp, 1);
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    // Returns -1 when the character maps to more than one glyph or to glyph 0, which is the
    // missing-glyph entry. A missing character then can never match a real width.
    if (glyphs.size() != 1 || glyphs.front() == 0) return -1;
    return font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics).front().x();
}

TEST_F(PrintFontTest, TheWidthTableIsThatOfTheLoadedFile) {
    // LoadPrintFont returns no value on success and an error text otherwise. The message calls it
    // again only when the assertion fails.
    ASSERT_FALSE(LoadPrintFont()) << *LoadPrintFont();
    // The title is italic and measured with the upright widths: both files have them.
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSans-Italic.ttf"}) {
        // Loading at pixel size 2048 makes the design-metric advance come out in 1/2048 em.
        const QRawFont font(QString::fromStdString(PrintFontFolder() + "/" + file), 2048,
                            QFont::PreferNoHinting);
        ASSERT_TRUE(font.isValid()) << file;
        std::u32string characters;
        for (char32_t cp = 0x20; cp < 0x100; ++cp)
            if ((cp < 0x7f || cp > 0x9f) && cp != 0xad) characters += cp;
        characters +=
            U"\u0152\u0153\u0160\u0161\u0178\u017d\u017e\u0192\u02c6\u02dc\u2013\u2014"
            U"\u2018\u2019\u201a\u201c\u201d\u201e\u2020\u2021\u2022\u2026\u2030\u2039"
            U"\u203a\u20ac\u2122";
        for (char32_t cp : characters) {
            // 2048 of a character measure its advance times the role's height exactly.
            const QString one = QString::fromUcs4(&cp, 1);
            const std::string text = one.repeated(2048).toStdString();
            const int height = FontHeight(FontRole::Row);
            EXPECT_EQ(MeasureText(FontRole::Row, text), FileAdvance(font, cp) * height)
                << file << " U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

TEST_F(PrintFontTest, ThePrintedFontsComeFromTheLoadedFiles) {
    ASSERT_FALSE(LoadPrintFont());
    EXPECT_EQ(PrintFontFamily(), QStringLiteral("Liberation Sans"));
    for (FontRole role : {FontRole::Small, FontRole::Title}) {
        const QRawFont used = QRawFont::fromFont(QtPageCanvas::MakeFont(role, 10.0));
        EXPECT_EQ(used.familyName(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(used.style(), role == FontRole::Title ? QFont::StyleItalic : QFont::StyleNormal);
    }
}

TEST_F(PrintFontTest, AMissingFileIsNamedWithThePackageThatBringsIt) {
    const std::optional<std::string> fehler = LoadPrintFontFrom("/nonexistent/fonts");
    // A folder that does not exist must give an error, not an empty result.
    ASSERT_TRUE(fehler);
    EXPECT_NE(fehler->find("/nonexistent/fonts/LiberationSans-Regular.ttf"), std::string::npos);
    EXPECT_NE(fehler->find("fonts-liberation2"), std::string::npos);
}

}  // namespace
}  // namespace korvane
