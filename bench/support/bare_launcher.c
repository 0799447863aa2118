/*
 * The least a command-line program that reads one value through `defaults` can do: start (fully
 * static, so the dynamic loader has nothing to do), run its arguments as a command with the
 * output passed through, and wait for it. The command-line benchmark times it to show how close
 * to a bare `defaults read` any such program can come on the machine at hand.
 */
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: bare_launcher PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    pid_t child = 0;
    if (posix_spawn(&child, argv[1], NULL, NULL, argv + 1, environ) != 0) {
        perror("posix_spawn");
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        perror("waitpid");
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
