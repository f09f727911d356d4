// jobshell program [args...]: starts the program as a shell with job
// control starts a foreground job, in a process group of its own that owns
// the terminal, so that Ctrl-Z and SIGTSTP really stop it. Waits through its
// stops and ends as the program ended.
#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    // Giving the terminal away from the background is otherwise stopped.
    signal(SIGTTOU, SIG_IGN);
    const pid_t job = fork();
    if (job < 0) return 2;
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(STDIN_FILENO, getpid());
        signal(SIGTTOU, SIG_DFL);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(job, &status, WUNTRACED);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return 2;
        if (!WIFSTOPPED(status)) break;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Killed: the same signal ends this process, as a shell shows it.
    const int sig = WTERMSIG(status);
    signal(sig, SIG_DFL);
    kill(getpid(), sig);
    return 128 + sig;
}
