#pragma once

#include <string>

class QWidget;

namespace korvane {

// How long a notice stays in the status bar.
inline constexpr int kStatusNoticeMs = 15'000;

// Says in the status bar of the owner's main window what a command wrote and where
// ("PDF gespeichert: /home/…/Ranglisten.pdf"), for a while; nothing when the owner has no
// main window. `was` and `path` are program texts (UTF-8).
void ShowWritten(QWidget* owner, const std::string& was, const std::string& path);

}  // namespace korvane
