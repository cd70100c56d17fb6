/*
 * Runs commands, each time under a fresh 80 by 25 pseudo-terminal that is
 * its controlling terminal, and reports for each the spread of the CPU time
 * it took and the median of its wall time, page faults and peak memory.
 *
 *   ptybench RUNS -- NAME [VAR=VALUE...] CMD ARGS... -- NAME ... ...
 *   ptybench once CMD ARGS...      one run; exits with the command's status
 *   ptybench ask RUNS PROMPT -- NAME CMD ARGS... -- ...
 *                                  questions: the median time from the start
 *                                  to PROMPT on the terminal, and from a key
 *                                  typed then to the end
 *
 * The commands take turns run by run, each round in an order of its own
 * (A, C, B, then B, A, C, ...: shuffled from a fixed seed), so that a change
 * in the machine's load falls on all of them alike and none always follows
 * the same one, whose traces in the caches it would meet. VAR=VALUE words
 * before the command are set in its environment (as env(1) would, without a
 * second program). CPU time is user and system time from wait4. Peak memory
 * is the program's own VmHWM, read from /proc as it exits (stopped there by
 * ptrace, in runs of their own, untimed), not ru_maxrss, which counts the
 * forked image of this harness too. Each line of the report is:
 *   NAME cpu-median cpu-p10 cpu-p90 wall-median faults-median peak-KiB-median
 * with times in microseconds.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { MaxCommands = 32, MaxRuns = 4000 };

struct sample {
    double cpu_us, wall_us;
    long faults, peak_kib;
};

struct command {
    const char *name;
    char **env;   /* VAR=VALUE words, up to argv */
    char **argv;
    struct sample *runs;
};

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

/* VmHWM of a process stopped as it exits, in KiB. */
static long peak_of(pid_t pid)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *status = fopen(path, "r");
    long kib = -1;
    if (status == NULL)
        return -1;
    while (fgets(line, sizeof line, status) != NULL)
        if (strncmp(line, "VmHWM:", 6) == 0)
            kib = strtol(line + 6, NULL, 10);
    fclose(status);
    return kib;
}

/* Starts argv, with the VAR=VALUE words from env up to argv set, on a fresh
 * 80 by 25 pseudo-terminal that is its controlling terminal; *master is the
 * terminal's other end. Traced, it stops for ptrace before the exec. */
static pid_t start_on_pty(char **env, char **argv, int traced, int *master)
{
    int slave;
    struct winsize size = {25, 80, 0, 0};
    if (openpty(master, &slave, NULL, NULL, &size) != 0) {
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
        close(*master);
        if (slave > 2)
            close(slave);
        for (char **e = env; e != NULL && e < argv; e++)
            putenv(*e);
        if (traced) {
            ptrace(PTRACE_TRACEME, 0, NULL, NULL);
            raise(SIGSTOP);
        }
        execvp(argv[0], argv);
        _exit(127);
    }
    close(slave);
    return pid;
}

/* One run; returns the wait status and fills *s. Traced, it is stopped as
 * it exits for its peak memory, and only that is filled. */
static int run_once(char **env, char **argv, struct sample *s, int traced)
{
    int master;
    double start = now_us();
    pid_t pid = start_on_pty(env, argv, traced, &master);
    if (traced) {
        int status;
        long peak = -1;
        fcntl(master, F_SETFL, O_NONBLOCK);
        waitpid(pid, &status, 0); /* the stop before exec */
        ptrace(PTRACE_SETOPTIONS, pid, NULL, (void *)(long)(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        ptrace(PTRACE_CONT, pid, NULL, NULL);
        char drain[65536];
        for (;;) {
            /* the terminal is read while it runs, so that no write blocks */
            while (read(master, drain, sizeof drain) > 0) {
            }
            if (waitpid(pid, &status, WNOHANG) != pid) {
                usleep(100);
                continue;
            }
            if (WIFEXITED(status) || WIFSIGNALED(status))
                break;
            if (WIFSTOPPED(status) && status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
                peak = peak_of(pid);
            int pass = WIFSTOPPED(status) && WSTOPSIG(status) != SIGTRAP ? WSTOPSIG(status) : 0;
            ptrace(PTRACE_CONT, pid, NULL, (void *)(long)pass);
        }
        close(master);
        s->peak_kib = peak;
        return status;
    }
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
    double end = now_us();
    close(master);
    if (s != NULL) {
        s->wall_us = end - start;
        s->cpu_us = usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 +
                    usage.ru_stime.tv_usec;
        s->faults = usage.ru_minflt + usage.ru_majflt;
    }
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

/* One question: the microseconds to Prompt, and from the key to the end. */
static void ask_once(char **env, char **argv, const char *prompt, double *to_prompt, double *to_end)
{
    int master;
    double start = now_us();
    pid_t pid = start_on_pty(env, argv, 0, &master);
    char seen[4096];
    size_t used = 0;
    *to_prompt = *to_end = -1;
    while (used < sizeof seen - 1) {
        ssize_t got = read(master, seen + used, sizeof seen - 1 - used);
        if (got <= 0)
            break;
        used += (size_t)got;
        seen[used] = 0;
        if (strstr(seen, prompt) != NULL) {
            *to_prompt = now_us() - start;
            break;
        }
    }
    /* The key once the program waits for it: a person's key comes later
     * than any program takes to get there. */
    usleep(20000);
    double key = now_us();
    if (write(master, "y", 1) != 1)
        exit(2);
    char drain[4096];
    while (read(master, drain, sizeof drain) > 0) {
    }
    int status;
    waitpid(pid, &status, 0);
    *to_end = now_us() - key;
    close(master);
}

/* The commands from argv[from] on: each "--" starts one, its name, its
 * VAR=VALUE words, then its argv up to the next "--". Returns how many. */
static int parse_commands(int argc, char **argv, int from, int runs, struct command *commands)
{
    int count = 0;
    for (int i = from; i < argc && count < MaxCommands;) {
        int end = i + 1;
        while (end < argc && strcmp(argv[end], "--") != 0)
            end++;
        if (end - i >= 3) {
            struct command *c = &commands[count++];
            c->name = argv[i + 1];
            c->env = argv + i + 2;
            c->argv = c->env;
            while (c->argv < argv + end - 1 && strchr(*c->argv, '=') != NULL && **c->argv != '/')
                c->argv++;
            c->runs = calloc((size_t)runs, sizeof *c->runs);
        }
        argv[i] = NULL; /* ends the argv of the command before */
        i = end;
    }
    return count;
}

int main(int argc, char **argv)
{
    if (argc >= 5 && strcmp(argv[1], "ask") == 0) {
        int runs = atoi(argv[2]);
        const char *prompt = argv[3];
        if (runs < 1 || runs > MaxRuns)
            return 2;
        static struct command commands[MaxCommands];
        int count = parse_commands(argc, argv, 4, runs, commands);
        for (int r = 0; r < runs; r++)
            for (int c = 0; c < count; c++)
                ask_once(commands[c].env, commands[c].argv, prompt, &commands[c].runs[r].cpu_us, &commands[c].runs[r].wall_us);
        double *a = calloc((size_t)runs, sizeof *a), *b = calloc((size_t)runs, sizeof *b);
        for (int c = 0; c < count; c++) {
            for (int r = 0; r < runs; r++) {
                a[r] = commands[c].runs[r].cpu_us;
                b[r] = commands[c].runs[r].wall_us;
            }
            qsort(a, runs, sizeof *a, compare_double);
            qsort(b, runs, sizeof *b, compare_double);
            printf("%s %.1f %.1f\n", commands[c].name, a[runs / 2], b[runs / 2]);
        }
        return 0;
    }
    if (argc >= 3 && strcmp(argv[1], "once") == 0) {
        int status = run_once(NULL, argv + 2, NULL, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (argc < 4 || strcmp(argv[2], "--") != 0) {
        fprintf(stderr, "usage: ptybench RUNS -- NAME [VAR=VALUE...] CMD ARGS... [-- NAME ...]\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    if (runs < 1 || runs > MaxRuns) {
        fprintf(stderr, "ptybench: 1 <= RUNS <= %d\n", MaxRuns);
        return 2;
    }
    static struct command commands[MaxCommands];
    int count = parse_commands(argc, argv, 2, runs, commands);
    int order[MaxCommands];
    srand(19);
    for (int r = 0; r < runs; r++) {
        for (int c = 0; c < count; c++)
            order[c] = c;
        for (int c = count - 1; c > 0; c--) {
            int other = rand() % (c + 1), kept = order[c];
            order[c] = order[other];
            order[other] = kept;
        }
        for (int i = 0; i < count; i++)
            run_once(commands[order[i]].env, commands[order[i]].argv, &commands[order[i]].runs[r], 0);
    }
    enum { PeakRuns = 5 };
    for (int r = 0; r < PeakRuns && r < runs; r++)
        for (int c = 0; c < count; c++)
            run_once(commands[c].env, commands[c].argv, &commands[c].runs[r], 1);
    double *cpu = calloc((size_t)runs, sizeof *cpu), *wall = calloc((size_t)runs, sizeof *wall);
    long *faults = calloc((size_t)runs, sizeof *faults), *peak = calloc((size_t)runs, sizeof *peak);
    for (int c = 0; c < count; c++) {
        for (int r = 0; r < runs; r++) {
            cpu[r] = commands[c].runs[r].cpu_us;
            wall[r] = commands[c].runs[r].wall_us;
            faults[r] = commands[c].runs[r].faults;
            peak[r] = r < 5 ? commands[c].runs[r].peak_kib : 0;
        }
        qsort(cpu, runs, sizeof *cpu, compare_double);
        qsort(wall, runs, sizeof *wall, compare_double);
        qsort(faults, runs, sizeof *faults, compare_long);
        int peaks = runs < 5 ? runs : 5;
        qsort(peak, peaks, sizeof *peak, compare_long);
        printf("%s %.1f %.1f %.1f %.1f %ld %ld\n", commands[c].name, cpu[runs / 2], cpu[runs / 10],
               cpu[runs - 1 - runs / 10], wall[runs / 2], faults[runs / 2], peak[peaks / 2]);
    }
    return 0;
}
