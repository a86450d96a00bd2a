#include "ui/app/StartPage.h"

#include <array>

#include <QCommandLinkButton>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/adapters/QtText.h"

namespace korvane {

namespace {

// A command link measures its wrapped description anew at every question of the layout, and
// while the window first shows the layout asks each button the same few widths over and
// over (a fifth of the start's work went there). The button keeps its last answers until
// its font or style changes; its texts are set once, when it is made.
class StartButton final : public QCommandLinkButton {
public:
    using QCommandLinkButton::QCommandLinkButton;

    int heightForWidth(int width) const override {
        for (const Answer& a : answers_)
            if (a.width == width) return a.height;
        Answer& a = answers_[next_++ % answers_.size()];
        a = {width, QCommandLinkButton::heightForWidth(width)};
        return a.height;
    }

    QSize sizeHint() const override {
        if (!hint_.isValid()) hint_ = QCommandLinkButton::sizeHint();
        return hint_;
    }

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Forget();
        QCommandLinkButton::changeEvent(e);
    }

private:
    struct Answer {
        int width = -1;
        int height = 0;
    };
    void Forget() {
        answers_ = {};
        hint_ = QSize();
    }
    mutable std::array<Answer, 4> answers_{};
    mutable size_t next_ = 0;
    mutable QSize hint_;
};

QCommandLinkButton* ChoiceButton(QWidget* parent, const char* name, const char* text,
                                 const char* description) {
    auto* b = new StartButton(QStringFromProgram(text), QStringFromProgram(description), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Return runs the button that has the focus, as in a dialog.
    b->setAutoDefault(true);
    return b;
}

}  // namespace

StartPage::StartPage(StartPageActions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("startseite"));
    setProperty("helpAnchor", QStringLiteral("startseite"));

    auto* title = new QLabel(QStringFromProgram("Willkommen bei Korvane"), this);
    title->setObjectName(QStringLiteral("startTitel"));
    QFont big = title->font();
    if (big.pointSizeF() > 0) big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    title->setFont(big);
    auto* intro = new QLabel(QStringFromProgram("Das Jugendwettschiessen des Bezirks vorbereiten, "
                                                "durchführen und auswerten. Was möchten Sie tun?"),
                             this);
    intro->setWordWrap(true);

    QCommandLinkButton* neu = ChoiceButton(
        this, "btnNeuesWettschiessen", "Neues Wettschiessen...",
        "Bezirk, durchführenden Verein, Datum, Kranzlimiten und die teilnehmenden Sektionen "
        "Schritt für Schritt festlegen und das Wettschiessen speichern.");
    QCommandLinkButton* beispiel = ChoiceButton(
        this, "btnBeispiel", "Beispiel öffnen",
        "Ein fertig ausgewertetes Wettschiessen zum Ausprobieren. Es wird als Kopie ohne "
        "Dateinamen geöffnet; das Beispiel selbst bleibt, wie es ist.");
    QCommandLinkButton* oeffnen =
        ChoiceButton(this, "btnOeffnen", "Datei öffnen...",
                     "Ein gespeichertes Wettschiessen (Datei mit der Endung .krv) öffnen.");
    connect(neu, &QPushButton::clicked, this, [this] { actions_.neuesWettschiessen(); });
    connect(beispiel, &QPushButton::clicked, this, [this] { actions_.beispiel(); });
    connect(oeffnen, &QPushButton::clicked, this, [this] { actions_.oeffnen(); });

    recentBox_ = new QGroupBox(QStringFromProgram("Zuletzt geöffnet"), this);
    recentBox_->setObjectName(QStringLiteral("zuletztGeoeffnet"));
    recentList_ = new QVBoxLayout(recentBox_);
    recentBox_->hide();

    // A column of readable width in the middle of the window.
    auto* column = new QWidget(this);
    column->setMaximumWidth(560);
    auto* choices = new QVBoxLayout(column);
    choices->addWidget(title);
    choices->addWidget(intro);
    choices->addSpacing(12);
    choices->addWidget(neu);
    choices->addWidget(beispiel);
    choices->addWidget(oeffnen);
    choices->addSpacing(12);
    choices->addWidget(recentBox_);

    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(column, 1);
    centre->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addLayout(centre);
    layout->addStretch(2);

    setFocusProxy(neu);
}

void StartPage::ShowRecent(const std::vector<std::string>& paths) {
    // Later: the button of the entry that was chosen may still be at work.
    while (QLayoutItem* item = recentList_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    int n = 0;
    for (const std::string& path : paths) {
        const QFileInfo file(QStringFromProgram(path));
        auto* b = new StartButton(file.fileName(), file.absolutePath(), recentBox_);
        b->setObjectName(QStringLiteral("startLetzteDatei%1").arg(++n));
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, path] { actions_.letzteDatei(path); });
        recentList_->addWidget(b);
    }
    recentBox_->setVisible(!paths.empty());
}

}  // namespace korvane
