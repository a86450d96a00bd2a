/*
 * Drives the station dialog end to end over loopback. A competition document and an undo history
 * feed a WindowStationHost whose record callback keeps each step name. The dialog is then started
 * on a random local port, and a test station joins with the code the dialog shows and enters a
 * result. The test checks the document, the history steps, the station list and the refusal after
 * "Trennen". Station calls go through OffThread, so the Qt event loop that serves the dialog keeps
 * turning while the station's blocking request waits.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <future>
#include <random>

#include "forms/UndoHistory.h"
#include "support/StationLoopback.h"
#include "ui/app/WindowStationHost.h"
#include "ui/dialogs/DlgStationen.h"

namespace korvane {
namespace {

// Runs `work` on a thread of its own (a station's browser) while the window's event loop
// goes on, and returns its result.
template <class F>
auto OffThread(F work) {
    auto future = std::async(std::launch::async, std::move(work));
    // qWaitFor keeps the event loop running while it polls the future with a zero timeout. Without
    // that, the host on this thread could never answer the station's request. The limit is 20
    // seconds; past it the expectation fails and get() still waits for the work to end.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        20000));
    return future.get();
}

// The host's dialog on loopback: started, a station joins with the code it shows and
// enters a result that becomes one step of the window's history; "Trennen" refuses the
// station's next request.
TEST(DlgStationenTest, StationJoinsEntersAndIsDisconnected) {
    CKVDoc doc;
    test::MakeStationCompetition(doc, 2, 8);
    UndoHistory history;
    history.Reset(doc);
    std::vector<std::string> steps;
    WindowStationHost host(
        doc,
        [&](const std::string& name) -> std::optional<uint64_t> {
            // A refused record gives nullopt, so no step is kept. Otherwise the step number is the
            // count of steps so far, 1 for the first result.
            if (!history.Record(doc, name)) return std::nullopt;
            steps.push_back(name);
            return steps.size();
        },
        [](uint64_t) { return true; }, [] { return true; }, nullptr);
    CDlgStationen dlg(nullptr, host);
    dlg.show();
    auto* netz = dlg.findChild<QComboBox*>(QStringLiteral("netzwerk"));
    auto* port = dlg.findChild<QSpinBox*>(QStringLiteral("port"));
    auto* start = dlg.findChild<QPushButton*>(QStringLiteral("btnStartStop"));
    ASSERT_TRUE(netz && port && start);
    netz->setCurrentIndex(netz->findData(QStringLiteral("127.0.0.1")));
    // A free port: another test may hold one.
    std::mt19937 rng(std::random_device{}());
    // Up to 20 tries, each on a port from 20000 to 59999 (rng() % 40000 gives 0..39999). A start
    // that fails leaves Running() false, so the loop picks another port.
    for (int i = 0; i < 20 && !dlg.Running(); ++i) {
        port->setValue(20000 + static_cast<int>(rng() % 40000));
        start->click();
    }
    ASSERT_TRUE(dlg.Running());
    const QString adresse = dlg.findChild<QLabel*>(QStringLiteral("adresse"))->text();
    EXPECT_EQ(adresse, QStringLiteral("http://127.0.0.1:%1/").arg(port->value()));
    EXPECT_FALSE(dlg.findChild<QLabel*>(QStringLiteral("qrCode"))->pixmap().isNull());
    const QString codeText = dlg.findChild<QLabel*>(QStringLiteral("code"))->text();
    // The join code is taken as the label's first six characters, and every one must be a digit.
    const std::string code = codeText.left(6).toStdString();
    ASSERT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;

    test::TestStation station("127.0.0.1", port->value());
    EXPECT_TRUE(OffThread([&] { return station.Join("Tisch 1", code); }));
    const std::string saved = OffThread([&] { return station.Enter(5000, 77, false); });
    EXPECT_NE(saved.find("\"gespeichert\""), std::string::npos) << saved;
    EXPECT_EQ(doc.FindSchuetzeByLizenz(5000)->punkte, 77);
    // The step name shows which shooter the entry for licence 5000 reached.
    EXPECT_EQ(steps, std::vector<std::string>{"Resultat von Tisch 1: Name0 Lea"});

    auto* liste = dlg.findChild<QTreeWidget*>(QStringLiteral("stationen"));
    QTest::qWait(1100);  // the list follows once a second
    ASSERT_EQ(liste->topLevelItemCount(), 1);
    EXPECT_EQ(liste->topLevelItem(0)->text(0), QStringLiteral("Tisch 1"));
    EXPECT_TRUE(liste->topLevelItem(0)->text(2).startsWith(QStringLiteral("Name0 Lea: 77")));
    if (const char* folder = std::getenv("KORVANE_GRAB"))
        dlg.grab().save(QString::fromUtf8(folder) + QStringLiteral("/stationen-dialog.png"));

    liste->setCurrentItem(liste->topLevelItem(0));
    dlg.findChild<QPushButton*>(QStringLiteral("btnTrennen"))->click();
    // The status column reads "getrennt" at once, without waiting for the once-a-second refresh.
    EXPECT_EQ(liste->topLevelItem(0)->text(3), QStringLiteral("getrennt"));
    const std::string refused = OffThread([&] { return station.Enter(5001, 80, false); });
    EXPECT_NE(refused.find("getrennt"), std::string::npos) << refused;
    // The refused entry leaves licence 5001 at 0 points.
    EXPECT_EQ(doc.FindSchuetzeByLizenz(5001)->punkte, 0) << refused;

    // The same button stops the server that it started.
    start->click();
    EXPECT_FALSE(dlg.Running());
}

}  // namespace
}  // namespace korvane
