#include "cli/CliLoad.h"

#include <cstdio>

namespace korvane::cli {

bool LoadForCli(FileContext& context, const ConsolePrompt& prompt, const std::string& path) {
    int before = prompt.Count();
    if (LoadFile(context, path)) return true;
    if (prompt.Count() == before)
        std::fprintf(stderr, "Dateifehler\nDie Datei ist leer:\n%s\n", path.c_str());
    return false;
}

}  // namespace korvane::cli
