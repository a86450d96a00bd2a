#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "core/UserPrompt.h"

class QWidget;
class QMessageBox;

namespace korvane {

inline constexpr const char* kAppTitle = "Korvane";

// Message boxes as QMessageBox: title bar "Korvane", the heading as the main text, the
// longer text below it, one icon, German buttons and the stated default button.
class QtUserPrompt : public UserPrompt {
public:
    explicit QtUserPrompt(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    PromptResult Show(const PromptMessage& message) override;
    std::optional<std::string> Input(const InputRequest& request) override;

    // Builds the box without running it (the caller owns it); Show runs exec() on it.
    static std::unique_ptr<QMessageBox> BuildBox(const PromptMessage& message, QWidget* owner);

private:
    QWidget* Parent() const;

    QPointer<QWidget> owner_;
};

}  // namespace korvane
