/*
 * Runs commands, each time under a fresh 80 by 25 pseudo-terminal that is
 * its controlling terminal, and reports the median wall time per run and the
 * median peak memory.
 *
 *   ptybench RUNS BATCHES -- NAME CMD ARGS... -- NAME CMD ARGS... ...
 *   ptybench once CMD ARGS...      one run; exits with the command's status
 *
 * Commands take turns batch by batch (A, B, C, A, B, C, ...), so that a
 * change in the machine's load falls on all of them alike. Each line of the
 * report is: NAME median-microseconds-per-run median-peak-KiB.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxCommands = 32, MaxBatches = 201 };

struct command {
    const char *name;
    char **argv;
    double batch_us[MaxBatches];
    long peak_kib[MaxBatches];
};

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* One run; returns the wait status, and the peak memory in *peak_kib. */
static int run_once(char **argv, long *peak_kib)
{
    int master, slave;
    struct winsize size = {25, 80, 0, 0};
    if (openpty(&master, &slave, NULL, NULL, &size) != 0) {
        perror("openpty");
        exit(2);
    }
    pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        exit(2);
    }
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        if (slave > 2)
            close(slave);
        execvp(argv[0], argv);
        _exit(127);
    }
    close(slave);
    char buf[65536];
    for (;;) { /* read until the terminal's last writer is gone */
        ssize_t got = read(master, buf, sizeof buf);
        if (got > 0)
            continue;
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
    int status;
    struct rusage usage;
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    close(master);
    *peak_kib = usage.ru_maxrss;
    return status;
}

static int compare_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static int compare_long(const void *a, const void *b)
{
    long x = *(const long *)a, y = *(const long *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv)
{
    if (argc >= 3 && strcmp(argv[1], "once") == 0) {
        long peak;
        int status = run_once(argv + 2, &peak);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (argc < 5 || strcmp(argv[3], "--") != 0) {
        fprintf(stderr, "usage: ptybench RUNS BATCHES -- NAME CMD ARGS... [-- NAME CMD ARGS...]\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    int batches = atoi(argv[2]);
    if (runs < 1 || batches < 1 || batches > MaxBatches) {
        fprintf(stderr, "ptybench: RUNS >= 1 and 1 <= BATCHES <= %d\n", MaxBatches);
        return 2;
    }
    static struct command commands[MaxCommands];
    int count = 0;
    /* Each "--" starts a command: its name, then its argv up to the next "--". */
    for (int i = 3; i < argc && count < MaxCommands;) {
        int end = i + 1;
        while (end < argc && strcmp(argv[end], "--") != 0)
            end++;
        if (end - i >= 3) {
            commands[count].name = argv[i + 1];
            commands[count].argv = argv + i + 2;
            count++;
        }
        argv[i] = NULL; /* ends the argv of the command before */
        i = end;
    }
    for (int b = 0; b < batches; b++) {
        for (int c = 0; c < count; c++) {
            long peaks[1024];
            int kept = runs < 1024 ? runs : 1024;
            double start = now_us();
            for (int r = 0; r < runs; r++) {
                long peak;
                run_once(commands[c].argv, &peak);
                if (r < kept)
                    peaks[r] = peak;
            }
            commands[c].batch_us[b] = (now_us() - start) / runs;
            qsort(peaks, kept, sizeof peaks[0], compare_long);
            commands[c].peak_kib[b] = peaks[kept / 2];
        }
    }
    for (int c = 0; c < count; c++) {
        qsort(commands[c].batch_us, batches, sizeof(double), compare_double);
        qsort(commands[c].peak_kib, batches, sizeof(long), compare_long);
        printf("%s %.1f %ld\n", commands[c].name, commands[c].batch_us[batches / 2],
               commands[c].peak_kib[batches / 2]);
    }
    return 0;
}
