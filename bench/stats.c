/*
 * Medians and ratios of medians from the rounds ptybench writes (a line of
 * names, then one line of times per round), each with its 95 % interval
 * from a bootstrap: the rounds are drawn again with replacement, whole, so
 * that the commands of one round stay together as they ran, 2000 times,
 * and the interval is the middle 95 % of what the draws give.
 *
 *   stats FILE NAME...         per NAME: median low high
 *   stats FILE A/B...          per pair: ratio-of-medians low high
 *
 * The draws come from a fixed seed: the same file gives the same figures.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MaxCommands = 32, MaxRuns = 10000, Draws = 2000 };

static char names[MaxCommands][64];
static double times[MaxCommands][MaxRuns];
static int commands, rounds;

static uint64_t seed = 0x9e3779b97f4a7c15u;

static uint32_t next_random(void)
{
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return (uint32_t)(seed >> 32);
}

/* The k-th smallest of values[0..n), which it reorders (quickselect). */
static double select_kth(double *values, int n, int k)
{
    int low = 0, high = n - 1;
    while (low < high) {
        double pivot = values[(low + high) / 2];
        int i = low, j = high;
        while (i <= j) {
            while (values[i] < pivot)
                i++;
            while (values[j] > pivot)
                j--;
            if (i <= j) {
                double kept = values[i];
                values[i++] = values[j];
                values[j--] = kept;
            }
        }
        if (k <= j)
            high = j;
        else if (k >= i)
            low = i;
        else
            break;
    }
    return values[k];
}

static double median(double *values, int n)
{
    double upper = select_kth(values, n, n / 2);
    return n % 2 ? upper : (select_kth(values, n / 2, n / 2 - 1) + upper) / 2;
}

static int compare_double(const void *a, const void *b)
{
    double x = *(const double *)a, y = *(const double *)b;
    return (x > y) - (x < y);
}

static int index_of(const char *name)
{
    for (int c = 0; c < commands; c++)
        if (strcmp(names[c], name) == 0)
            return c;
    fprintf(stderr, "stats: no command %s\n", name);
    exit(2);
}

static void read_rounds(const char *path)
{
    FILE *in = fopen(path, "r");
    if (in == NULL) {
        perror(path);
        exit(2);
    }
    char line[4096];
    if (fgets(line, sizeof line, in) == NULL)
        exit(2);
    for (char *word = strtok(line, " \n"); word != NULL && commands < MaxCommands; word = strtok(NULL, " \n"))
        snprintf(names[commands++], sizeof names[0], "%s", word);
    while (rounds < MaxRuns) {
        int c = 0;
        while (c < commands && fscanf(in, "%lf", &times[c][rounds]) == 1)
            c++;
        if (c < commands)
            break;
        rounds++;
    }
    fclose(in);
}

/* The figure for a pair (b >= 0: a ratio) or a name, from the rounds in
 * pick[0..rounds). */
static double figure(int a, int b, const int *pick)
{
    static double x[MaxRuns], y[MaxRuns];
    for (int r = 0; r < rounds; r++) {
        x[r] = times[a][pick[r]];
        y[r] = b >= 0 ? times[b][pick[r]] : 0;
    }
    double top = median(x, rounds);
    return b >= 0 ? top / median(y, rounds) : top;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: stats FILE NAME|A/B...\n");
        return 2;
    }
    read_rounds(argv[1]);
    if (rounds < 2) {
        fprintf(stderr, "stats: too few rounds in %s\n", argv[1]);
        return 2;
    }
    static int pick[MaxRuns];
    static double drawn[Draws];
    for (int i = 2; i < argc; i++) {
        char name[128];
        snprintf(name, sizeof name, "%s", argv[i]);
        char *slash = strchr(name, '/');
        if (slash != NULL)
            *slash = 0;
        int a = index_of(name), b = slash != NULL ? index_of(slash + 1) : -1;
        for (int r = 0; r < rounds; r++)
            pick[r] = r;
        double whole = figure(a, b, pick);
        for (int d = 0; d < Draws; d++) {
            for (int r = 0; r < rounds; r++)
                pick[r] = (int)(next_random() % (uint32_t)rounds);
            drawn[d] = figure(a, b, pick);
        }
        qsort(drawn, Draws, sizeof *drawn, compare_double);
        printf("%s %.4f %.4f %.4f\n", argv[i], whole, drawn[Draws / 40], drawn[Draws - 1 - Draws / 40]);
    }
    return 0;
}
