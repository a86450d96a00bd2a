#pragma once

#include <optional>
#include <string>

namespace korvane {

enum class PromptIcon { Information, Question, Exclamation, Error };
enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

// One message box. The title bar always shows the application title; heading and
// text are UTF-8 program texts and keep their "\r\n" as given.
struct PromptMessage {
    std::string heading;
    std::string text;
    PromptIcon icon = PromptIcon::Information;
    PromptButtons buttons = PromptButtons::Ok;
    PromptAnswer defaultAnswer = PromptAnswer::Ok;
    std::string checkBoxText;  // e.g. "Nicht mehr fragen"; empty: no check box
    bool checkBoxChecked = false;
    bool wide = false;
};

struct PromptResult {
    PromptAnswer answer = PromptAnswer::Ok;
    bool checkBoxChecked = false;
};

// The one input box: window title, label text, preset value; OK and Cancel.
struct InputRequest {
    std::string title;
    std::string text;
    std::string preset;
    PromptIcon icon = PromptIcon::Question;
};

// Every message the logic shows goes through this seam.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;
    virtual PromptResult Show(const PromptMessage& message) = 0;
    // The text entered, or nullopt on Cancel.
    virtual std::optional<std::string> Input(const InputRequest& request) = 0;

    // Convenience for a message with an OK button.
    void Tell(const std::string& heading, const std::string& text, PromptIcon icon) {
        PromptMessage m;
        m.heading = heading;
        m.text = text;
        m.icon = icon;
        Show(m);
    }

    // Convenience for a question with Yes and No; true when the answer is Yes.
    bool Ask(const std::string& heading, const std::string& text,
             PromptAnswer defaultAnswer = PromptAnswer::Yes,
             PromptIcon icon = PromptIcon::Question) {
        PromptMessage m;
        m.heading = heading;
        m.text = text;
        m.icon = icon;
        m.buttons = PromptButtons::YesNo;
        m.defaultAnswer = defaultAnswer;
        return Show(m).answer == PromptAnswer::Yes;
    }
};

}  // namespace korvane
