#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "forms/HilfeThemen.h"
#include "forms/UiServices.h"

class QHelpEngineCore;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace korvane {

class UserPrompt;

// The guide's pages as the help collection holds them: every page, picture and style
// sheet is read from the help engine ("qthelp://" addresses).
class HilfeBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HilfeBrowser(const QHelpEngineCore& engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    const QHelpEngineCore& engine_;
};

// The guide as the window reads it: its pages in reading order with their titles, and
// its search.
struct HilfeInhalt {
    QString wurzel;  // "qthelp://<namespace>/<folder>/", before every page
    struct Seite {
        QString datei;  // "vorbereiten.html"
        QString titel;
    };
    std::vector<Seite> seiten;  // the first page, then in the order its links name them
    HilfeSuche suche;
};

// The window "Hilfe": on the left the search field with the list of pages (the contents
// while the field is empty, the pages found otherwise), on the right the page, with
// back, forward and the first page above it.
class HilfeFenster : public QWidget {
    Q_OBJECT
public:
    HilfeFenster(const QHelpEngineCore& engine, const HilfeInhalt& inhalt, QWidget* owner);

    // Shows `seite` ("fenster.html#suchen"); an unknown page shows the first one.
    void Zeige(const std::string& seite);
    HilfeBrowser* Browser() const { return browser_; }

private:
    void Suchen();
    void Oeffnen(int zeile);

    const HilfeInhalt& inhalt_;
    QLineEdit* suche_ = nullptr;
    QListWidget* seiten_ = nullptr;
    HilfeBrowser* browser_ = nullptr;
    std::vector<QString> gezeigt_;  // the page of each row of the list
    QString markieren_;             // the search word to find on the next page opened
};

// "Hilfe": reads the help collection at the first call and keeps it; opens the guide's
// window of the owner's window (one each) or brings it to the front.
class QtHilfe {
public:
    explicit QtHilfe(UserPrompt& prompt);
    ~QtHilfe();
    void Zeige(QWidget* owner, const std::string& collection, const std::string& seite);

private:
    // False after telling why the collection cannot be read.
    bool Lade(const std::string& collection);

    UserPrompt& prompt_;
    std::unique_ptr<QHelpEngineCore> engine_;
    std::unique_ptr<HilfeInhalt> inhalt_;
};

}  // namespace korvane
