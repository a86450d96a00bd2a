/*
 * Shows the program's guide from a Qt help collection in a window of its own, with a page list, a
 * full-text search and back and forward. QtHilfe::Lade opens the collection once and reads every
 * HTML page of its first registered documentation. It orders those pages with Lesefolge and fills
 * a HilfeInhalt with the root address, the titles and the search index; the engine and that
 * content then live as long as the QtHilfe. HilfeFenster reads only that shared content and,
 * through HilfeBrowser, the engine, which serves each page, picture and style sheet.
 * QtHilfe::Zeige reuses the guide window that is already a direct child of the owner, or makes
 * one, and moves it to the page asked for.
 */
#include "ui/app/HilfeFenster.h"

#include <algorithm>
#include <map>

#include <QFile>
#include <QHBoxLayout>
#include <QHelpEngineCore>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/UserPrompt.h"
#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

// Only files with this suffix are listed from the collection, so pictures and style sheets never
// become pages or search entries.
constexpr const char* kHilfeDateiendung = "html";

// The first page, then every page its links name, in their order; pages no link names
// follow as the collection lists them.
std::vector<QString> Lesefolge(const QString& erste, const QString& html,
                               const std::vector<QString>& alle) {
    // Built by a single rule: a file is added at most once and only if the collection lists it.
    std::vector<QString> folge;
    // Links to files the collection lacks, and links named a second time, add nothing, so the
    // result never holds a page twice.
    const auto aufnehmen = [&folge, &alle](const QString& datei) {
        if (std::find(alle.begin(), alle.end(), datei) != alle.end() &&
            std::find(folge.begin(), folge.end(), datei) == folge.end())
            folge.push_back(datei);
    };
    aufnehmen(erste);
    // Static, so the pattern is compiled once. The excluded characters keep out addresses with a
    // scheme (one with ':') and anchor-only links. A link with an anchor, such as
    // "fenster.html#suchen", still matches up to ".html" and counts by its file.
    static const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+\\.html)"));
    // Only the first page's own links are followed, not the links of the pages they name. Example:
    // alle = {a.html, b.html, c.html, erste}, and the first page links c.html, a.html#x, c.html;
    // the order becomes erste, c.html, a.html, b.html.
    for (auto it = link.globalMatch(html); it.hasNext();) aufnehmen(it.next().captured(1));
    // Pages that no link names keep the collection's order at the end, so every listed page
    // appears exactly once.
    for (const QString& datei : alle) aufnehmen(datei);
    return folge;
}

}  // namespace

HilfeBrowser::HilfeBrowser(const QHelpEngineCore& engine, QWidget* parent)
    : QTextBrowser(parent), engine_(engine) {
    setObjectName(QStringLiteral("hilfeSeite"));
    // Every link, external ones included, is handled by setSource in this browser and so by
    // loadResource, and is not handed to the system's URL opener.
    setOpenExternalLinks(false);
}

// Relative names are resolved against the page shown. Any qthelp address is served from the
// engine; every other scheme falls back to QTextBrowser's own loading with the name as given.
QVariant HilfeBrowser::loadResource(int type, const QUrl& name) {
    // The style sheet's link comes as written on the page.
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() != QLatin1String("qthelp")) return QTextBrowser::loadResource(type, name);
    // Whatever fileData returns is shown as the resource, an empty array included.
    const QByteArray data = engine_.fileData(url);
    // A style sheet is taken as text only; pages and pictures as their bytes.
    if (type == QTextDocument::StyleSheetResource) return QString::fromUtf8(data);
    return data;
}

// A Qt::Window child of the owner is a separate top-level window that Qt deletes together with the
// owner, and that QtHilfe::Zeige can find again among the owner's children.
HilfeFenster::HilfeFenster(const QHelpEngineCore& engine, const HilfeInhalt& inhalt, QWidget* owner)
    : QWidget(owner, Qt::Window), inhalt_(inhalt) {
    setObjectName(QStringLiteral("hilfeFenster"));
    setWindowTitle(QStringLiteral("Hilfe"));

    // Flat auto-raise buttons; the text passes through QStringFromProgram like the other program
    // texts.
    auto knopf = [this](const char* text, const char* name) {
        auto* b = new QToolButton(this);
        b->setText(QStringFromProgram(text));
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        return b;
    };
    QToolButton* zurueck = knopf("Zurück", "btnZurueck");
    QToolButton* vorwaerts = knopf("Vorwärts", "btnVorwaerts");
    QToolButton* inhaltKnopf = knopf("Inhalt", "btnInhalt");

    suche_ = new QLineEdit(this);
    suche_->setObjectName(QStringLiteral("hilfeSuche"));
    suche_->setPlaceholderText(QStringLiteral("Suchen"));
    suche_->setClearButtonEnabled(true);
    seiten_ = new QListWidget(this);
    seiten_->setObjectName(QStringLiteral("hilfeSeiten"));
    browser_ = new HilfeBrowser(engine, this);

    auto* links = new QWidget(this);
    auto* linksLayout = new QVBoxLayout(links);
    linksLayout->setContentsMargins(0, 0, 0, 0);
    linksLayout->addWidget(suche_);
    linksLayout->addWidget(seiten_);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(links);
    splitter->addWidget(browser_);
    // Only the page side grows with the window; 220 and 680 are the starting widths of list and
    // page.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 680});

    auto* leiste = new QHBoxLayout;
    leiste->addWidget(zurueck);
    leiste->addWidget(vorwaerts);
    leiste->addWidget(inhaltKnopf);
    leiste->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(leiste);
    layout->addWidget(splitter, 1);

    connect(zurueck, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(vorwaerts, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // The back and forward buttons are enabled only while the browser's history has a step in that
    // direction.
    connect(browser_, &QTextBrowser::backwardAvailable, zurueck, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, vorwaerts, &QToolButton::setEnabled);
    // The Inhalt button goes through Zeige, so it shows the first page by its known name.
    connect(inhaltKnopf, &QToolButton::clicked, this, [this] { Zeige(kHilfeInhalt); });
    // Both start disabled, before any page is in the history.
    zurueck->setEnabled(false);
    vorwaerts->setEnabled(false);
    // Every keystroke rebuilds the list from the search.
    connect(suche_, &QLineEdit::textChanged, this, &HilfeFenster::Suchen);
    // Return opens row 0, which is the first hit or the first contents entry. When nothing was
    // found, gezeigt_ is empty and Oeffnen ignores the row.
    connect(suche_, &QLineEdit::returnPressed, this, [this] { Oeffnen(0); });
    // Activation and a single click both open the row.
    connect(seiten_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Oeffnen(seiten_->row(item)); });
    connect(seiten_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Oeffnen(seiten_->row(item)); });
    // After a navigation that changes the source, the pending search word is found from the top of
    // the page and then forgotten, so that later link clicks do not search.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        if (markieren_.isEmpty()) return;
        browser_->moveCursor(QTextCursor::Start);
        browser_->find(markieren_);
        markieren_.clear();
    });

    // Fills the list with the contents before the window is shown, since the search field is still
    // empty.
    Suchen();
    resize(920, 660);
}

// Only the file part before '#' is checked. An anchor on a known page is kept, so
// "fenster.html#suchen" opens at that anchor, while an unknown file falls back to the first page.
void HilfeFenster::Zeige(const std::string& seite) {
    QString ziel = QStringFromProgram(seite);
    const QString datei = ziel.section(QLatin1Char('#'), 0, 0);
    const bool bekannt =
        std::any_of(inhalt_.seiten.begin(), inhalt_.seiten.end(),
                    [&datei](const HilfeInhalt::Seite& s) { return s.datei == datei; });
    if (!bekannt) ziel = QString::fromLatin1(kHilfeInhalt);
    // wurzel ends with '/', so the page name is appended directly.
    browser_->setSource(QUrl(inhalt_.wurzel + ziel));
}

// The list and gezeigt_ are rebuilt together, so row n of the list always opens gezeigt_[n].
void HilfeFenster::Suchen() {
    seiten_->clear();
    gezeigt_.clear();
    const std::string text = RecordFromQString(suche_->text());
    std::vector<HilfeSuche::Treffer> treffer = inhalt_.suche.Suche(text);
    // A field holding only spaces counts as empty and shows the full contents in reading order.
    if (suche_->text().trimmed().isEmpty()) {
        for (const HilfeInhalt::Seite& s : inhalt_.seiten) {
            seiten_->addItem(s.titel);
            gezeigt_.push_back(s.datei);
        }
        return;
    }
    for (const HilfeSuche::Treffer& t : treffer) {
        seiten_->addItem(QStringFromRecord(t.titel));
        gezeigt_.push_back(QStringFromRecord(t.datei));
    }
    if (treffer.empty()) {
        auto* leer = new QListWidgetItem(QStringLiteral("Keine Seite gefunden"), seiten_);
        // With no flags the row can be neither selected nor activated. It has no entry in
        // gezeigt_, so Oeffnen would ignore it anyway.
        leer->setFlags(Qt::NoItemFlags);
    }
}

void HilfeFenster::Oeffnen(int zeile) {
    // Rows outside gezeigt_, such as the no-result row or row 0 of an empty list, do nothing.
    if (zeile < 0 || zeile >= static_cast<int>(gezeigt_.size())) return;
    // The page opens at the first place of the search's first word.
    markieren_ = suche_->text().simplified().section(QLatin1Char(' '), 0, 0);
    browser_->setSource(QUrl(inhalt_.wurzel + gezeigt_[static_cast<size_t>(zeile)]));
    // When the source did change, the sourceChanged handler has already found the word and cleared
    // markieren_, so this branch runs only when the same page was opened again.
    if (!markieren_.isEmpty()) {
        // The same page again: no change of source, so it is found here.
        browser_->moveCursor(QTextCursor::Start);
        browser_->find(markieren_);
        markieren_.clear();
    }
}

QtHilfe::QtHilfe(UserPrompt& prompt) : prompt_(prompt) {}

// Defaulted here, where QHelpEngineCore is a complete type, so the unique_ptr can delete it; the
// header only declares the class.
QtHilfe::~QtHilfe() = default;

bool QtHilfe::Lade(const std::string& collection) {
    // One collection for the program's life: the windows read from its engine.
    if (engine_) return true;
    // decodeName turns the path, given in the local 8-bit encoding, into a QString.
    auto engine = std::make_unique<QHelpEngineCore>(QFile::decodeName(collection.c_str()));
    // The collection is opened read only.
    engine->setReadOnly(true);
    QStringList namen;
    // A failed setup leaves namen empty. A file that cannot be read and a collection without
    // documentation therefore end in the same message, which includes the engine's error text.
    if (engine->setupData()) namen = engine->registeredDocumentations();
    if (namen.isEmpty()) {
        prompt_.Tell("Hilfe",
                     "Die Hilfe kann nicht gelesen werden:\r\n" + collection + "\r\n\r\n" +
                         RecordFromQString(engine->error()) +
                         "\r\n\r\nBitte installieren Sie Korvane neu.",
                     PromptIcon::Error);
        // Nothing is kept on failure, so the next call tries to load again.
        return false;
    }
    auto inhalt = std::make_unique<HilfeInhalt>();
    std::vector<QString> alle;
    std::map<QString, QString> html;
    for (const QUrl& url :
         engine->files(namen.first(), QString(), QString::fromLatin1(kHilfeDateiendung))) {
        if (inhalt->wurzel.isEmpty())
            inhalt->wurzel = url.toString(QUrl::RemovePath) +
                             url.path().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/');
        // Only the last path segment names the page; it is the name that links, Zeige and the
        // search results use.
        const QString datei = url.path().section(QLatin1Char('/'), -1);
        alle.push_back(datei);
        // Each page's HTML is kept by name for the reading order and for reading the titles.
        html[datei] = QString::fromUtf8(engine->fileData(url));
    }
    // If the collection lacks the first page, operator[] yields an empty text and the order is
    // just the collection's own.
    for (const QString& datei : Lesefolge(QString::fromLatin1(kHilfeInhalt),
                                          html[QString::fromLatin1(kHilfeInhalt)], alle)) {
        // A QTextDocument parses each page once, for its title and for the plain text that the
        // search indexes.
        QTextDocument seite;
        seite.setHtml(html[datei]);
        const QString titel = seite.metaInformation(QTextDocument::DocumentTitle);
        inhalt->seiten.push_back({datei, titel});
        inhalt->suche.Seite(RecordFromQString(datei), RecordFromQString(titel),
                            RecordFromQString(seite.toPlainText()));
    }
    // engine_ is set only after everything has been read; from then on, every call to Lade returns
    // at once.
    engine_ = std::move(engine);
    inhalt_ = std::move(inhalt);
    return true;
}

void QtHilfe::Zeige(QWidget* owner, const std::string& collection, const std::string& seite) {
    // Without a loaded collection nothing opens; Lade has already told the user why.
    if (!Lade(collection)) return;
    // Only a direct child of the owner counts, so each owner has at most one guide window. A null
    // owner gives a new top-level window on every call.
    auto* fenster =
        owner ? owner->findChild<HilfeFenster*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!fenster) fenster = new HilfeFenster(*engine_, *inhalt_, owner);
    fenster->Zeige(seite);
    // show, raise and activateWindow bring an existing window to the front as well.
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

}  // namespace korvane
