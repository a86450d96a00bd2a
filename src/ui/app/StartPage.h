#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QGroupBox;
class QVBoxLayout;

namespace korvane {

// What the start page's choices do; the main window fills them.
struct StartPageActions {
    std::function<void()> neuesWettschiessen;
    std::function<void()> beispiel;
    std::function<void()> oeffnen;
    std::function<void(const std::string& path)> letzteDatei;
};

// The main window's centre before anything is open: a new competition in guided steps,
// the sample competition, a file, and the files opened last. Every choice is a button
// reached with Tab and run with Return or the space bar.
class StartPage : public QWidget {
    Q_OBJECT
public:
    StartPage(StartPageActions actions, QWidget* parent = nullptr);

    // The files opened last, most recent first; none hides their group.
    void ShowRecent(const std::vector<std::string>& paths);

private:
    StartPageActions actions_;
    QGroupBox* recentBox_ = nullptr;
    QVBoxLayout* recentList_ = nullptr;
};

}  // namespace korvane
