/*
 * Runs commands, each time under a fresh 80 by 25 pseudo-terminal that is
 * its controlling terminal, as a person's terminal would start them.
 *
 *   ptybench time RUNS PEAKS OUT -- NAME [VAR=VALUE...] CMD ARGS... -- ...
 *       RUNS timed runs of each; OUT gets their CPU times (a line of names,
 *       then a line per round); prints per command
 *         NAME cpu-median wall-median faults-median peak-KiB-median
 *       with peak memory the median over PEAKS further runs
 *   ptybench ask RUNS ECHO END -- NAME PROMPT KEY CMD ARGS... -- ...
 *       questions: KEY is typed 20 ms after PROMPT shows; ECHO and END get
 *       the times from the key to the screen's first change after it (the
 *       echo, or the cursor gone from the dialog) and to the command's end;
 *       prints per command NAME to-prompt-median. The terminal is libvterm's,
 *       which answers what it is asked (where the cursor is) as a terminal
 *       does
 *   ptybench once CMD ARGS...       one run; exits with the command's status
 *   ptybench capture FILE CMD ARGS... one run, its bytes as sent into FILE
 *
 * The commands take turns run by run, each round in an order of its own
 * (A, C, B, then B, A, C, ...: shuffled from a fixed seed), so that a change
 * in the machine's load falls on all of them alike and none always follows
 * the same one, whose traces in the caches it would meet; a round's times
 * are one sample of each, which stats.c resamples whole. VAR=VALUE words
 * before the command are set in its environment (as env(1) would, without a
 * second program). CPU time is user and system time from wait4. Peak memory
 * is the program's own VmHWM, read from /proc as it exits (stopped there by
 * ptrace, in untimed runs), not ru_maxrss, which counts the forked image of
 * this harness too. Times are in microseconds.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

enum { MaxCommands = 32, MaxRuns = 10000 };

struct sample {
    double cpu_us, wall_us;
    long faults, peak_kib;
};

struct command {
    const char *name, *prompt, *key; /* prompt and key for questions */
    char **env;                      /* VAR=VALUE words, up to argv */
    char **argv;
    struct sample *runs;
};

static double now_us(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static void fail(const char *what)
{
    perror(what);
    exit(2);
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
 * terminal's other end. Traced, it stops for ptrace before the exec; raw,
 * the terminal passes its output on unchanged. */
static pid_t start_on_pty(char **env, char **argv, int traced, int raw, int *master)
{
    int slave;
    struct winsize size = {25, 80, 0, 0};
    if (openpty(master, &slave, NULL, NULL, &size) != 0)
        fail("openpty");
    if (raw) {
        struct termios mode;
        tcgetattr(slave, &mode);
        mode.c_oflag &= ~(tcflag_t)OPOST;
        tcsetattr(slave, TCSANOW, &mode);
    }
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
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

/* Reads the terminal until its last writer is gone; into out when given. */
static void drain(int master, FILE *out)
{
    char buf[65536];
    for (;;) {
        ssize_t got = read(master, buf, sizeof buf);
        if (got > 0) {
            if (out != NULL)
                fwrite(buf, 1, (size_t)got, out);
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        break;
    }
}

/* The peak memory of one traced run, stopped as it exits. */
static long peak_run(char **env, char **argv)
{
    int master, status;
    long peak = -1;
    pid_t pid = start_on_pty(env, argv, 1, 0, &master);
    fcntl(master, F_SETFL, O_NONBLOCK);
    waitpid(pid, &status, 0); /* the stop before exec */
    ptrace(PTRACE_SETOPTIONS, pid, NULL, (void *)(long)(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
    ptrace(PTRACE_CONT, pid, NULL, NULL);
    char buf[65536];
    for (;;) {
        /* the terminal is read while it runs, so that no write blocks */
        while (read(master, buf, sizeof buf) > 0) {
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
    return peak;
}

/* One timed run; returns the wait status and fills *s when given. */
static int timed_run(char **env, char **argv, struct sample *s, FILE *capture)
{
    int master, status;
    struct rusage usage;
    double start = now_us();
    pid_t pid = start_on_pty(env, argv, 0, capture != NULL, &master);
    drain(master, capture);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    double end = now_us();
    close(master);
    if (s != NULL) {
        s->wall_us = end - start;
        s->cpu_us =
            usage.ru_utime.tv_sec * 1e6 + usage.ru_utime.tv_usec + usage.ru_stime.tv_sec * 1e6 + usage.ru_stime.tv_usec;
        s->faults = usage.ru_minflt + usage.ru_majflt;
    }
    return status;
}

/* One question: fills the times to the prompt, from the key to the next
 * output, and from the key to the command's end (-1 for what never came). */
static void answer(const char *bytes, size_t length, void *master)
{
    if (write(*(int *)master, bytes, length) != (ssize_t)length)
        fail("write");
}

/* What the screen shows: its text, then where the cursor is. */
static size_t screen_text(VTerm *terminal, char *text, size_t size)
{
    VTermRect all = {0, 25, 0, 80};
    VTermPos cursor;
    size_t length = vterm_screen_get_text(vterm_obtain_screen(terminal), text, size - 16, all);
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &cursor);
    return length + (size_t)snprintf(text + length, 16, "@%d,%d", cursor.row, cursor.col);
}

/* A question's times: to PROMPT, and from the key to the first change on
 * the screen, its text or its cursor (what the person sees it do), and to
 * the end. An empty KEY is none typed: the times then run from the prompt.
 * A NAME that ends in @silent runs on a terminal that never answers a
 * cursor report (a serial line, a minimal terminal). */
static void ask_once(const struct command *c, double *to_prompt, double *to_echo, double *to_end)
{
    static char before[16384], now[16384];
    size_t before_length = 0;
    int master;
    /* The terminal made before the clock starts: on the one CPU of the
     * runs, its making would count against the command. */
    VTerm *terminal = vterm_new(25, 80);
    vterm_set_utf8(terminal, 1);
    size_t name_length = strlen(c->name);
    int silent = name_length > 7 && strcmp(c->name + name_length - 7, "@silent") == 0;
    if (!silent)
        vterm_output_set_callback(terminal, answer, &master);
    vterm_screen_reset(vterm_obtain_screen(terminal), 1);
    vterm_screen_enable_altscreen(vterm_obtain_screen(terminal), 1);
    double start = now_us(), key = 0;
    pid_t pid = start_on_pty(c->env, c->argv, 0, 0, &master);
    char seen[65536];
    size_t used = 0;
    *to_prompt = *to_echo = *to_end = -1;
    for (;;) {
        /* The key once the program waits for it: a person's key comes
         * later than any program takes to get there. */
        struct pollfd p = {master, POLLIN, 0};
        int ready = poll(&p, 1, *to_prompt >= 0 && key == 0 ? 20 : 5000);
        if (ready == 0 && *to_prompt >= 0 && key == 0 && *c->key != 0) {
            before_length = screen_text(terminal, before, sizeof before);
            key = now_us();
            if (write(master, c->key, strlen(c->key)) != (ssize_t)strlen(c->key))
                fail("write");
            continue;
        }
        char buf[4096];
        ssize_t got = ready > 0 ? read(master, buf, sizeof buf) : -1;
        double came = now_us(); /* before the terminal's own work on it */
        if (got <= 0)
            break;
        vterm_input_write(terminal, buf, (size_t)got);
        if (key > 0 && *to_echo < 0) {
            size_t length = screen_text(terminal, now, sizeof now);
            if (length != before_length || memcmp(now, before, length) != 0)
                *to_echo = came - key;
        }
        if (*to_prompt < 0 && used + (size_t)got < sizeof seen) {
            memcpy(seen + used, buf, (size_t)got);
            used += (size_t)got;
            seen[used] = 0;
            if (memmem(seen, used, c->prompt, strlen(c->prompt)) != NULL) {
                *to_prompt = came - start;
                if (*c->key == 0) { /* nobody types: the clock runs from here */
                    before_length = screen_text(terminal, before, sizeof before);
                    key = came;
                }
            }
        }
    }
    int status;
    waitpid(pid, &status, 0);
    if (key > 0)
        *to_end = now_us() - key;
    close(master);
    vterm_free(terminal);
}

/* The commands from argv[from] on: each "--" starts one, its name (with a
 * prompt and a key for questions), its VAR=VALUE words, then its argv up to
 * the next "--". Returns how many. */
static int parse_commands(int argc, char **argv, int from, int question, int runs, struct command *commands)
{
    int count = 0, fixed = question ? 3 : 1;
    for (int i = from; i < argc && count < MaxCommands;) {
        int end = i + 1;
        while (end < argc && strcmp(argv[end], "--") != 0)
            end++;
        if (end - i >= 2 + fixed) {
            struct command *c = &commands[count++];
            c->name = argv[i + 1];
            c->prompt = question ? argv[i + 2] : NULL;
            c->key = question ? argv[i + 3] : NULL;
            c->env = argv + i + 1 + fixed;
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

/* A fresh order of count commands for each round, from a fixed seed. */
static void shuffle(int *order, int count)
{
    for (int c = 0; c < count; c++)
        order[c] = c;
    for (int c = count - 1; c > 0; c--) {
        int other = rand() % (c + 1), kept = order[c];
        order[c] = order[other];
        order[other] = kept;
    }
}

static int compare_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static double median(double *values, int n)
{
    qsort(values, (size_t)n, sizeof *values, compare_double);
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

/* The rounds into path: a line of names, then one line per round. */
static void write_rounds(const char *path, const struct command *commands, int count, int runs, int field)
{
    FILE *out = fopen(path, "w");
    if (out == NULL)
        fail(path);
    for (int c = 0; c < count; c++)
        fprintf(out, "%s%c", commands[c].name, c + 1 < count ? ' ' : '\n');
    for (int r = 0; r < runs; r++)
        for (int c = 0; c < count; c++) {
            const struct sample *s = &commands[c].runs[r];
            double v = field == 0 ? s->cpu_us : field == 1 ? s->wall_us : (double)s->faults;
            fprintf(out, "%.1f%c", v, c + 1 < count ? ' ' : '\n');
        }
    if (fclose(out) != 0)
        fail(path);
}

static int runs_of(const char *word)
{
    int runs = atoi(word);
    if (runs < 1 || runs > MaxRuns) {
        fprintf(stderr, "ptybench: 1 <= RUNS <= %d\n", MaxRuns);
        exit(2);
    }
    return runs;
}

static double *column(const struct command *c, int runs, int field, double *into)
{
    for (int r = 0; r < runs; r++)
        into[r] = field == 0   ? c->runs[r].cpu_us
                  : field == 1 ? c->runs[r].wall_us
                  : field == 2 ? (double)c->runs[r].faults
                               : (double)c->runs[r].peak_kib;
    return into;
}

int main(int argc, char **argv)
{
    static struct command commands[MaxCommands];
    int order[MaxCommands];
    srand(19);
    if (argc >= 3 && strcmp(argv[1], "once") == 0) {
        int status = timed_run(NULL, argv + 2, NULL, NULL);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (argc >= 4 && strcmp(argv[1], "capture") == 0) {
        FILE *out = fopen(argv[2], "wb");
        if (out == NULL)
            fail(argv[2]);
        int status = timed_run(NULL, argv + 3, NULL, out);
        if (fclose(out) != 0)
            fail(argv[2]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (argc >= 6 && strcmp(argv[1], "ask") == 0) {
        int runs = runs_of(argv[2]);
        int count = parse_commands(argc, argv, 5, 1, runs, commands);
        double *prompt = calloc((size_t)runs, sizeof *prompt);
        double(*to_prompt)[MaxRuns] = calloc((size_t)count, sizeof *to_prompt);
        for (int r = 0; r < runs; r++) {
            shuffle(order, count);
            for (int i = 0; i < count; i++) {
                struct sample *s = &commands[order[i]].runs[r];
                ask_once(&commands[order[i]], &to_prompt[order[i]][r], &s->cpu_us, &s->wall_us);
            }
        }
        write_rounds(argv[3], commands, count, runs, 0);
        write_rounds(argv[4], commands, count, runs, 1);
        for (int c = 0; c < count; c++) {
            memcpy(prompt, to_prompt[c], (size_t)runs * sizeof *prompt);
            printf("%s %.1f\n", commands[c].name, median(prompt, runs));
        }
        return 0;
    }
    if (argc < 6 || strcmp(argv[1], "time") != 0 || strcmp(argv[5], "--") != 0) {
        fprintf(stderr, "usage: ptybench time RUNS PEAKS OUT -- NAME [VAR=VALUE...] CMD ARGS... [-- NAME ...]\n");
        return 2;
    }
    int runs = runs_of(argv[2]), peaks = runs_of(argv[3]);
    int count = parse_commands(argc, argv, 5, 0, runs > peaks ? runs : peaks, commands);
    for (int r = 0; r < runs; r++) {
        shuffle(order, count);
        for (int i = 0; i < count; i++)
            timed_run(commands[order[i]].env, commands[order[i]].argv, &commands[order[i]].runs[r], NULL);
    }
    write_rounds(argv[4], commands, count, runs, 0);
    for (int r = 0; r < peaks; r++) {
        shuffle(order, count);
        for (int i = 0; i < count; i++)
            commands[order[i]].runs[r].peak_kib = peak_run(commands[order[i]].env, commands[order[i]].argv);
    }
    double *values = calloc((size_t)(runs > peaks ? runs : peaks), sizeof *values);
    for (int c = 0; c < count; c++) {
        double cpu = median(column(&commands[c], runs, 0, values), runs);
        double wall = median(column(&commands[c], runs, 1, values), runs);
        double faults = median(column(&commands[c], runs, 2, values), runs);
        double peak = median(column(&commands[c], peaks, 3, values), peaks);
        printf("%s %.1f %.1f %.0f %.0f\n", commands[c].name, cpu, wall, faults, peak);
    }
    return 0;
}
