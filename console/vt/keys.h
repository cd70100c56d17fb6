// Splits the bytes a terminal sends into keys.
//
// A key is a single byte (a character), or a whole sequence: an escape
// sequence for a key that produces no character (cursor and function keys,
// Alt with a key, a lone Escape), or a character beyond ASCII, in UTF-8 or,
// where the console has a code page of its own, one byte of it (a
// multi-byte character of such a code page is no key). A key comes out as
// its character's code point, or as 0 when it produces none, so it never
// passes for a letter.
#ifndef CONSOLE_KEYS_H
#define CONSOLE_KEYS_H

#include <stdint.h>

enum : int32_t {
    KeyMore = -2, // the key goes on: feed the next byte
    KeyNone = 0,  // a key that produces no character
    // A key's sequence leaves the terminal in one write, but over a slow link
    // (ssh across the world, a busy serial line) its bytes may arrive a
    // round trip apart. 250 ms holds those together and is still shorter
    // than the pause a person leaves between a lone Escape and the next key.
    KeyGapMs = 250 // a key's bytes arrive closer together than this
};

struct KeyStateType {
    bool CodePage;     // set by the reader: bytes above 0x7F are the console's code page
    int16_t Stage;     // where in a sequence the bytes so far have left us
    int16_t Remaining; // continuation bytes still due in a UTF-8 character
    uint32_t Char;     // the UTF-8 character so far
    bool Alt;          // the character came after an Escape: Alt with a key
};

// Takes the next byte of the input; returns KeyMore, or the key now complete.
int32_t KeyStep(KeyStateType *State, unsigned char Byte);

// No byte came within KeyGapMs: ends the key begun, which produced no character.
int32_t KeyTimeout(KeyStateType *State);

#endif
