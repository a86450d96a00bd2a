#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/UserPrompt.h"

namespace korvane::fuzz {

// Answers every box with its default button and shows nothing.
class SilentPrompt : public UserPrompt {
public:
    PromptResult Show(const PromptMessage& m) override {
        return {m.defaultAnswer, m.checkBoxChecked};
    }
    std::optional<std::string> Input(const InputRequest&) override { return std::nullopt; }
};

// A broken promise of the code under test: the fuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// Splits the input at its first NUL byte (the second part empty without one), so
// that one input can carry two texts.
inline std::pair<std::string_view, std::string_view> SplitAtNul(std::string_view data) {
    size_t nul = data.find('\0');
    if (nul == std::string_view::npos) return {data, {}};
    return {data.substr(0, nul), data.substr(nul + 1)};
}

}  // namespace korvane::fuzz
