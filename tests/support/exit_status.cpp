/*
 * Turns the status from waitpid into an exit code or a signal number, and words or compares the
 * result.
 */
#include "exit_status.h"

#include <sys/wait.h>

ExitStatus ExitFromWaitStatus(int status) {
    ExitStatus result;
    if (WIFEXITED(status)) {
        result.exited = true;
        result.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    return result;
}

std::string DescribeExit(const std::optional<ExitStatus>& status) {
    if (!status) return "still running";
    if (status->exited) return "exit code " + std::to_string(status->code);
    return "killed by signal " + std::to_string(status->signal);
}

bool ExitedWith(const std::optional<ExitStatus>& status, int code) {
    // Death by a signal leaves code at -1, so exited is checked too and asking for -1 does not
    // match.
    return status && status->exited && status->code == code;
}
