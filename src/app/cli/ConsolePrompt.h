#pragma once

#include <cstdio>
#include <string>

#include "core/UserPrompt.h"

namespace korvane::cli {

// Messages of the engine printed as "heading" and "text" lines; questions get the
// scripted answer. Line ends "\r\n" are printed as plain line feeds.
class ConsolePrompt : public UserPrompt {
public:
    explicit ConsolePrompt(FILE* out = stderr, PromptAnswer answer = PromptAnswer::No)
        : out_(out), answer_(answer) {}

    PromptResult Show(const PromptMessage& message) override;
    std::optional<std::string> Input(const InputRequest& request) override;
    int Count() const { return count_; }

private:
    FILE* out_;
    PromptAnswer answer_;
    int count_ = 0;
};

std::string WithoutCarriageReturns(std::string text);

}  // namespace korvane::cli
