// Splits the bytes a terminal sends into keys.
//
// A key is a single byte (a character), or a whole sequence for a key that
// produces no character: an escape sequence (cursor and function keys, Alt
// with a key, a lone Escape) or a multi-byte UTF-8 character. Such a key
// comes out as 0, so it never passes for a letter.
#ifndef CONSOLE_KEYS_H
#define CONSOLE_KEYS_H

#include <stdint.h>

enum : int16_t {
    KeyMore = -2, // the key goes on: feed the next byte
    KeyNone = 0,  // a key that produces no character
    // A key's sequence leaves the terminal in one write, but over a slow link
    // (ssh across the world, a busy serial line) its bytes may arrive a
    // round trip apart. 250 ms holds those together and is still shorter
    // than the pause a person leaves between a lone Escape and the next key.
    KeyGapMs = 250 // a key's bytes arrive closer together than this
};

struct KeyStateType {
    int16_t Stage;     // where in a sequence the bytes so far have left us
    int16_t Remaining; // continuation bytes still due in a UTF-8 character
};

// Takes the next byte of the input; returns KeyMore, or the key now complete.
int16_t KeyStep(KeyStateType *State, unsigned char Byte);

// No byte came within KeyGapMs: ends the key begun, which produced no character.
int16_t KeyTimeout(KeyStateType *State);

#endif
