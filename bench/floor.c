/*
 * The floor for panelmsg's job: the same screen, built the plainest way and
 * sent in one write. Takes the lines as arguments (ASCII, at most 19, each at
 * most 74 characters): clear, then each row of the box whole at its place,
 * then the cursor to column 1 of row 24, hidden.
 */
#include "box.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    static char out[65536];
    size_t n = 0;
    struct box b = place_box(argc, argv);
    int lines = b.lines, width = b.width, height = b.height, col = b.col, row = b.row;
    n += sprintf(out + n, "\x1b[H\x1b[2J");
    for (int r = 0; r < height; r++) {
        n += sprintf(out + n, "\x1b[%d;%dH", row + r, col);
        const char *left = "\xe2\x95\x91", *fill = " ", *right = "\xe2\x95\x91";
        if (r == 0 || r == height - 1) {
            left = r == 0 ? "\xe2\x95\x94" : "\xe2\x95\x9a";
            right = r == 0 ? "\xe2\x95\x97" : "\xe2\x95\x9d";
            fill = "\xe2\x95\x90";
        }
        char inner[80];
        memset(inner, ' ', sizeof inner);
        int text = r - 2;
        if (text >= 0 && text < lines) {
            int len = (int)strlen(argv[text + 1]);
            memcpy(inner + (40 - (len - 1) / 2) - col - 1, argv[text + 1], len);
        }
        n += sprintf(out + n, "%s", left);
        for (int c = 0; c < width - 2; c++)
            n += sprintf(out + n, "%s", r == 0 || r == height - 1 ? fill : (char[]){inner[c], 0});
        n += sprintf(out + n, "%s", right);
    }
    n += sprintf(out + n, "\x1b[24;1H\x1b[?25l");
    return write(1, out, n) == (ssize_t)n ? 0 : 1;
}
