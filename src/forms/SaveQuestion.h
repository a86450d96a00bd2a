#pragma once

#include <string>

namespace korvane {

class UserPrompt;

enum class SaveAnswer { Save, Discard, Cancel };

// The question before changes that are not saved yet are left: the question icon with
// "Ja" (save, the default), "Nein" (discard) and "Abbrechen" (stay); closing the box
// counts as "Abbrechen". `heading` and `text` are UTF-8 program texts.
SaveAnswer AskToSave(UserPrompt& prompt, const std::string& heading, const std::string& text);

}  // namespace korvane
