// Where the person's terminal's cursor stands, asked of the terminal
// itself: the report request ESC [ 6 n, answered ESC [ row ; col R where
// the keys are read (ttyin.h). Replies come back in the order the
// requests went, after everything written to the terminal before them; what
// the terminal sends meanwhile that is no reply is a key, kept for the
// keyboard.
#ifndef CONSOLE_CURSOR_H
#define CONSOLE_CURSOR_H

#include "ttyin.h"

#include <stdint.h>

enum : int {
    // A terminal that answers at all answers within this, even over a slow
    // link; past it, it is taken not to answer.
    MostReplyMs = 1000
};

// Sends a request to Fd, the person's terminal. FALSE when it could not be
// written, or when the keys are not read one at a time there (the reply
// would be echoed and held for a line end).
bool SendCursorQuery(int Fd);

// Reads the terminal for up to Ms: TRUE when the reply to the oldest
// request still awaited came, in *Cursor.
bool TakeCursorReply(int Ms, CursorPlaceType *Cursor);
// The same, but also ends when a key comes (kept, ttyin.h): the keyboard's
// wait for a key while a reply is still on its way, so that the reply is
// never read as keys. ReportCame, KeyCame, or NothingCame within Ms.
TerminalSentType TakeReplyOrKey(int Ms, CursorPlaceType *Cursor);

// Requests sent whose replies have not come yet.
int RepliesAwaited(void);

// How long a reply is waited for: twice the round trip and a margin, at
// most MostReplyMs, and that before the round trip is known.
int ReplyWaitMs(void);

// Takes the replies still awaited for lost (one that comes later is read
// as keys), and the terminal for one that does not answer: as after any
// request that went unanswered past the bound, it is asked nothing more in
// the run, and no wait is spent on it again.
void GiveUpReplies(void);
// On the way out: reads the replies still awaited, each for at most twice
// the round trip measured and a margin (MostReplyMs when none was) from
// when its request went, so that none reaches the shell after the program.
void TakeRepliesAwaited(void);

// Sends a request and waits up to TimeoutMs for its reply: FALSE when none
// came.
bool AskCursor(int Fd, int TimeoutMs, CursorPlaceType *Cursor);

#endif
