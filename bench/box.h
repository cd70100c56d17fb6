/*
 * Where the box of the benchmark writers goes on 80 by 25: the lines are the
 * arguments (ASCII, at most 19, each at most 74 characters).
 */
#ifndef BENCH_BOX_H
#define BENCH_BOX_H

#include <string.h>

struct box {
    int lines, width, height, col, row;
};

static struct box place_box(int argc, char **argv)
{
    struct box b = {argc - 1, 0, 0, 0, 0};
    int longest = 0;
    for (int i = 1; i < argc; i++)
        if ((int)strlen(argv[i]) > longest)
            longest = (int)strlen(argv[i]);
    b.width = longest + 6;
    b.height = b.lines + 4;
    b.col = 40 - (b.width - 1) / 2;
    b.row = 12 - (b.height - 1) / 2;
    return b;
}

#endif
