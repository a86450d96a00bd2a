/*
 * Implements the console prompt: each message is counted and printed as a heading line and a text
 * line, its answer comes from the scripted answer fixed at construction, and text input is never
 * given.
 */
#include "cli/ConsolePrompt.h"

namespace korvane::cli {

std::string WithoutCarriageReturns(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

PromptResult ConsolePrompt::Show(const PromptMessage& message) {
    ++count_;
    std::fprintf(out_, "%s\n%s\n", WithoutCarriageReturns(message.heading).c_str(),
                 WithoutCarriageReturns(message.text).c_str());
    PromptResult r;
    switch (message.buttons) {
        case PromptButtons::Ok:
            r.answer = PromptAnswer::Ok;
            break;
        case PromptButtons::YesNo:
            // A YesNo question has no Cancel, so any scripted answer other than Yes becomes No
            // here.
            r.answer = answer_ == PromptAnswer::Yes ? PromptAnswer::Yes : PromptAnswer::No;
            break;
        case PromptButtons::YesNoCancel:
            r.answer = answer_;
            break;
    }
    // The check box is returned as the message set it, since no user can change it.
    r.checkBoxChecked = message.checkBoxChecked;
    return r;
}

std::optional<std::string> ConsolePrompt::Input(const InputRequest&) {
    return std::nullopt;
}

}  // namespace korvane::cli
