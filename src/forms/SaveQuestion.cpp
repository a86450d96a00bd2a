/*
 * Maps a Yes/No/Cancel question to SaveAnswer: Yes saves, No discards, and every other answer
 * cancels.
 */
#include "forms/SaveQuestion.h"

#include "core/UserPrompt.h"

namespace korvane {

SaveAnswer AskToSave(UserPrompt& prompt, const std::string& heading, const std::string& text) {
    PromptMessage m;
    m.heading = heading;
    m.text = text;
    m.icon = PromptIcon::Question;
    m.buttons = PromptButtons::YesNoCancel;
    m.defaultAnswer = PromptAnswer::Yes;
    switch (prompt.Show(m).answer) {
        case PromptAnswer::Yes:
            return SaveAnswer::Save;
        case PromptAnswer::No:
            return SaveAnswer::Discard;
        default:
            return SaveAnswer::Cancel;
    }
}

}  // namespace korvane
