/*
 * Starts a helper program with posix_spawnp, looking it up on PATH and passing the caller's
 * environment, then waits for it. Its result is true only when the helper exits normally with
 * status 0.
 */
#include "shell/ToolRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>

extern char** environ;

namespace korvane {

bool SpawnToolRunner::Run(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    // Standard input, output and error all go to /dev/null, so the helper neither reads from nor
    // writes to the program's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;

    int status = 0;
    // A wait interrupted by a signal is retried; any other waitpid error gives false.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // A helper ended by a signal or with a nonzero exit status counts as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace korvane
