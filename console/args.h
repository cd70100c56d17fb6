// The command line's own switches (core/switches.cpp): --help and
// --version on every platform, and /? on Windows, where no file can be named
// so (the platform's file.cpp says). Anything else, -h included, is an
// argument like any other: a file named --help is ./--help.
#ifndef CONSOLE_ARGS_H
#define CONSOLE_ARGS_H

enum SwitchType { NoSwitch, HelpSwitch, VersionSwitch };

// What Arg, the only argument, asks for.
SwitchType FindSwitch(const char *Arg);

// TRUE when Arg is Word (upper case) in any case of its ASCII letters: the
// one comparison of the command line's words (con, CON and Con alike).
bool IsWordInAnyCase(const char *Arg, const char *Word);

// TRUE when Arg is the option Long (--timeout), alone or with its value
// joined by = as GNU tools take it (--timeout=5: *Joined then points at
// the value, else it is null), or Slash ("/T") in any case, as choice
// spells it, on every platform, so that one command line serves them all.
bool IsOption(const char *Arg, const char *Long, const char *Slash, const char **Joined);

// Whose rules the programs live by, for what their help says and how
// options are spelled: a terminal's (POSIX), or the Windows console's,
// where the platform's own programs spell options with a slash (choice /T
// 10 /D Y) and cmd's errorlevel reads the status.
enum PlatformRulesType { TerminalRules, WindowsConsoleRules };
PlatformRulesType PlatformRules(void);

// TRUE when Arg, a word after the question, looks like an option (it starts
// with -, or on Windows with /): one that is none is refused, not ignored,
// so that a misspelt option never leaves a script waiting.
bool LooksLikeOption(const char *Arg);

#endif
