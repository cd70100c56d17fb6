// The fast paths: ways through that skip work for the commonest text (runs
// of printable ASCII, a frame's characters, a character sent again), each
// beside the general way it shortens. Each must give what the general way
// gives, byte for byte; the tests turn them off to hold them to it.
#ifndef CONSOLE_FASTPATHS_H
#define CONSOLE_FASTPATHS_H

extern bool UseFastPaths; // true but in those tests

#endif
