#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "core/Clock.h"
#include "network/DownloadProgress.h"
#include "network/ProgressTexts.h"

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace korvane {

// The download progress window. The HTTP client calls Start, Init, Progress and End on
// the thread that runs the download; each call becomes a signal that the window
// carries out on the user-interface thread, so the window and the main window keep
// painting while the worker receives. Without a button: the download cannot be
// cancelled. A window closed by the user is gone; later calls then do nothing.
class CDlgDownloading : public QObject, public DownloadProgress {
    Q_OBJECT

public:
    // `parent` owns and centres the window; null: the active window at Start.
    explicit CDlgDownloading(QWidget* parent = nullptr,
                             const Clock& clock = SystemClock::Instance());
    ~CDlgDownloading() override;

    void Start(const DownloadRequest& request) override;
    void Init(const DownloadRequest& request) override;
    void Progress(int64_t received) override;
    void End() override;

    // The open window, or null.
    QDialog* Window() const { return window_; }

signals:
    void started(const QString& url, const QString& destination, int total, quint64 tick);
    void initialised(const QString& url, const QString& destination, int total);
    void progressed(qint64 received, quint64 tick);
    void ended();

private:
    void OnStarted(const QString& url, const QString& destination, int total, quint64 tick);
    void OnInitialised(const QString& url, const QString& destination, int total);
    void OnProgressed(qint64 received, quint64 tick);
    void OnEnded();
    void CreateWindow();
    void DispatchWhenOnOwnThread();

    QPointer<QWidget> parent_;
    const Clock& clock_;
    QPointer<QDialog> window_;
    QLabel* values_ = nullptr;
    QLabel* status_ = nullptr;
    QProgressBar* bar_ = nullptr;
    ProgressTexts texts_;
};

}  // namespace korvane
