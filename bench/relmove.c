/*
 * The byte count to beat: the same screen as floor.c, written by hand the
 * way a careful programmer would without a cost model. Each row starts with
 * an absolute move, and the blank inside of a row is crossed with a move
 * right instead of spaces. Same arguments as floor.c.
 */
#include "box.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

static size_t right(char *out, int n)
{
    return n > 0 ? (size_t)sprintf(out, "\x1b[%dC", n) : 0;
}

int main(int argc, char **argv)
{
    static char out[65536];
    size_t n = 0;
    struct box b = place_box(argc, argv);
    int lines = b.lines, width = b.width, height = b.height, col = b.col, row = b.row;
    n += sprintf(out + n, "\x1b[H\x1b[2J");
    for (int r = 0; r < height; r++) {
        n += sprintf(out + n, "\x1b[%d;%dH", row + r, col);
        if (r == 0 || r == height - 1) {
            n += sprintf(out + n, "%s", r == 0 ? "\xe2\x95\x94" : "\xe2\x95\x9a");
            for (int c = 0; c < width - 2; c++)
                n += sprintf(out + n, "\xe2\x95\x90");
            n += sprintf(out + n, "%s", r == 0 ? "\xe2\x95\x97" : "\xe2\x95\x9d");
            continue;
        }
        n += sprintf(out + n, "\xe2\x95\x91");
        int text = r - 2;
        if (text >= 0 && text < lines) {
            int len = (int)strlen(argv[text + 1]);
            int start = (40 - (len - 1) / 2) - col - 1;
            n += right(out + n, start);
            n += sprintf(out + n, "%s", argv[text + 1]);
            n += right(out + n, width - 2 - start - len);
        } else {
            n += right(out + n, width - 2);
        }
        n += sprintf(out + n, "\xe2\x95\x91");
    }
    n += sprintf(out + n, "\x1b[24H\x1b[?25l");
    return write(1, out, n) == (ssize_t)n ? 0 : 1;
}
