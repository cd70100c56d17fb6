// yesno: asks a question, takes only Y or N, and answers through the exit
// status: 0 for yes, 1 for no.
#include "args.h"
#include "keybd.h"
#include "prompt.h"

#include <errno.h>
#include <stdint.h>
#include <string.h>

namespace {

bool IsAnswer(int Key)
{
    return AnswerOf(Key) != NotAnAnswer;
}

// Key, or when it is a key that is no answer, the first answer among the
// keys already waiting with it: keys that come together (a paste, a slow
// link) were pressed together, none typed ahead of another. KeyTimedOut
// when none of them answers.
int FirstAnswerWith(int Key)
{
    while (Key >= 0 && !IsAnswer(Key)) {
        int32_t NoWait = 0;
        Key = ReadKeyWithin(&NoWait);
    }
    return Key;
}

// A person at the keyboard: the first Y or N pressed while the question
// waits.
int ReadKeyAnswer(void)
{
    int Key;
    do {
        DiscardTypeAhead();
        Key = FirstAnswerWith(getch());
    } while (!IsAnswer(Key) && Key != KeyEnd);
    return Key;
}

enum : int32_t { MsPerSecond = 1000, MostSeconds = 99999, MostQuestionBytes = 16384 };

// ReadKeyAnswer within LeftMs of TimeoutMs, the seconds left shown after
// the question and rewritten as each goes, erased before the echo: the
// key, KeyEnd, or KeyTimedOut. After a stop the question is asked again
// with the whole time.
int ReadKeyAnswerWithin(int32_t TimeoutMs, int32_t LeftMs)
{
    int32_t Left = LeftMs, Shown = 0;
    bool Again = false;
    int Key = KeyTimedOut;
    DiscardTypeAhead();
    while (Left > 0) {
        int32_t Seconds = (Left + MsPerSecond - 1) / MsPerSecond;
        if (Seconds != Shown) {
            char Number[12], Text[16] = "[";
            (void)NumberText(Seconds, Number);
            (void)strcat(strcat(Text, Number), "]");
            ShowCountdown(Text, Again, &Left);
            Shown = Seconds;
            Again = false;
        }
        // Until the next second shown (none, when showing it took that).
        int32_t Slice = Left - (Seconds - 1) * MsPerSecond;
        Slice = Slice > 0 ? Slice : 0;
        int32_t SliceLeft = Slice;
        Key = FirstAnswerWith(ReadKeyWithin(&SliceLeft));
        Left -= Slice - SliceLeft;
        if (Key == KeyResumed) {
            Left = TimeoutMs;
            Shown = 0;
            Again = true;
        } else if (IsAnswer(Key) || Key == KeyEnd) {
            break;
        } else if (Key != KeyTimedOut) {
            DiscardTypeAhead();
        }
        Key = KeyTimedOut;
    }
    int32_t NoTime = 0;
    ShowCountdown("", false, &NoTime);
    return Key;
}

// The options after the question.
struct OptionsType {
    int32_t TimeoutMs; // -1: none
    int Default;       // the key answered for nobody, as given; 0: none
    const char *Keys;  // the answer keys as given, or null: Y and N
    const char *Given; // --default as given, and its value
    const char *DefaultValue;
};

// The usage line, as options are spelled here.
const char *Usage(void)
{
    return PlatformRules() == WindowsConsoleRules ? "yesno QUESTION [/T SECONDS] [/D Y|N] [/C YN]"
                                                  : "yesno QUESTION [--timeout SECONDS] [--default y|n] [--keys YN]";
}

// One line on standard error: Arg (an option as given), What about it, and
// the usage.
void Refuse(const char *Arg, const char *What)
{
    char Shown[64];
    ShownAsAscii(Arg, Shown, sizeof Shown);
    const char *Parts[] = {"yesno: ", Shown, What, "; usage: ", Usage()};
    PrintReason(Parts, 5);
}

// choice's older spelling, /T:N,5 or /T:5 (the default, then the seconds),
// refused with the spelling taken here, so that a script written for
// choice is mended in one step and never waits on. FALSE when Arg is not
// spelled so.
bool RefuseOldSpelling(const char *Arg)
{
    if (Arg[0] != '/' || (Arg[1] != 'T' && Arg[1] != 't') || Arg[2] != ':')
        return false;
    const char *Seconds = Arg + 3;
    char Default[2] = {};
    if (Seconds[0] != 0 && Seconds[1] == ',') {
        Default[0] = Seconds[0];
        Seconds += 2;
    }
    char Value[16], Letter[4], What[64] = " is written /T ";
    ShownAsAscii(Seconds, Value, sizeof Value);
    ShownAsAscii(Default, Letter, sizeof Letter);
    (void)strcat(What, Value);
    if (Default[0] != 0)
        (void)strcat(strcat(What, " /D "), Letter);
    Refuse(Arg, strcat(What, " here"));
    return true;
}

// A whole number of seconds, 0 to MostSeconds, or -1.
int32_t SecondsOf(const char *Arg)
{
    int32_t Seconds = 0;
    if (*Arg == 0)
        return -1;
    for (; *Arg != 0; Arg++) {
        if (*Arg < '0' || *Arg > '9' || Seconds > MostSeconds / 10)
            return -1;
        Seconds = Seconds * 10 + (*Arg - '0');
    }
    return Seconds <= MostSeconds ? Seconds : -1;
}

// TRUE when Arg is one of the options below, with its value or without.
bool IsOurOption(const char *Arg)
{
    const char *Joined;
    return IsOption(Arg, "--timeout", "/T", &Joined) || IsOption(Arg, "--default", "/D", &Joined) ||
           IsOption(Arg, "--keys", "/C", &Joined);
}

// The one character of Value, when it is one of the answer keys: its code
// point, else 0.
int DefaultKey(const char *Value)
{
    if (Value == nullptr)
        return 0;
    // A key alone answers as a line would, and is written as typed.
    int Key = AnswerOfLine(Value);
    char Typed[KeyTextMax];
    if (Key == KeyEnd)
        return 0;
    KeyAsTyped(Key, Typed);
    return strcmp(Typed, Value) == 0 ? Key : 0;
}

// The arguments after the question: --timeout and --default (also /T and
// /D) are options; any other that looks like one is refused, and the rest
// are ignored. An option as the question, with more after it, is the
// options put first, refused too. FALSE, with the reason on standard
// error, for an unknown or a bad one.
bool ReadOptions(int argc, char *argv[], OptionsType *Options)
{
    Options->TimeoutMs = -1;
    Options->Default = 0;
    Options->Keys = nullptr;
    Options->Given = nullptr;
    if (argc > 2 && IsOurOption(argv[1])) {
        Refuse(argv[1], ": options come after the question");
        return false;
    }
    for (int i = 2; i < argc; i++) {
        const char *Arg = argv[i], *Joined;
        bool Timeout = IsOption(Arg, "--timeout", "/T", &Joined);
        bool Default = !Timeout && IsOption(Arg, "--default", "/D", &Joined);
        bool Keys = !Timeout && !Default && IsOption(Arg, "--keys", "/C", &Joined);
        if (!Timeout && !Default && !Keys) {
            // choice's old spelling is refused wherever /T is taken.
            if (RefuseOldSpelling(Arg))
                return false;
            if (!LooksLikeOption(Arg))
                continue;
            Refuse(Arg, " is no option");
            return false;
        }
        const char *Value = Joined != nullptr ? Joined : i + 1 < argc ? argv[++i] : nullptr;
        if (Timeout) {
            int32_t Seconds = Value != nullptr ? SecondsOf(Value) : -1;
            if (Seconds < 0) {
                Refuse(Arg, " takes a whole number of seconds, 0 to 99999");
                return false;
            }
            Options->TimeoutMs = Seconds * MsPerSecond;
        } else if (Keys) {
            const char *Why = SetAnswerKeys(Value != nullptr ? Value : "");
            if (Why != nullptr) {
                Refuse(Arg, Why);
                return false;
            }
            Options->Keys = Value;
        } else {
            Options->Given = Arg;
            Options->DefaultValue = Value;
        }
    }
    // The default is one of the keys, which may come after it.
    if (Options->Given != nullptr) {
        Options->Default = DefaultKey(Options->DefaultValue);
        if (Options->Default == 0) {
            Refuse(Options->Given, Options->Keys != nullptr ? " takes one of the keys" : " takes y or n");
            return false;
        }
    }
    return true;
}

// Help and the version, asked for by the only argument: true when one was.
bool AnswerSwitch(int argc, char *argv[], int *Status)
{
    SwitchType Switch = argc == 2 ? FindSwitch(argv[1]) : NoSwitch;
    const char *Text;
    if (Switch == HelpSwitch && PlatformRules() == WindowsConsoleRules)
        Text = "Usage: yesno QUESTION [/T SECONDS] [/D Y|N] [/C YN]\n"
               "Writes QUESTION? (Y/N): and waits for Y or N, which it echoes.\n"
               "A person at the console answers with a key. When standard input is\n"
               "redirected from a file or a pipe (yesno Go < answers.txt,\n"
               "echo y| yesno Go), its next line answers: y, yes, n or no.\n"
               "\n"
               "Options, after the question (also --timeout SECONDS, --default y|n):\n"
               "  /T SECONDS  answer with the default when nobody has answered within\n"
               "              SECONDS, 0 to 99999 (0: at once); the seconds left show\n"
               "              after the question. Without /D that is N.\n"
               "  /D Y|N      the answer when none comes in time, or none can be had\n"
               "              (input ends, a line that is no answer).\n"
               "  /C YN       two keys of your own, the first for yes: /C JN asks\n"
               "              QUESTION? (J/N): and takes J or N (also --keys JN).\n"
               "A timeout is nobody's answer: give /D Y only where yes is safe with\n"
               "nobody there.\n"
               "  yesno \"Copy the logs\" /T 10 /D Y\n"
               "\n"
               "Exit status (ERRORLEVEL): 0 for y or Y; 1 for n or N, for a line that\n"
               "is no answer, and when input ends; 2 for a bad option or a question of\n"
               "more than 16384 bytes; 130 for Ctrl-C or Ctrl-Break.\n";
    else if (Switch == HelpSwitch)
        Text = "Usage: yesno QUESTION [--timeout SECONDS] [--default y|n] [--keys YN]\n"
               "Writes QUESTION? (Y/N): and waits for Y or N, which it echoes.\n"
               "A person at the terminal answers with a key (in the background once fg\n"
               "brings yesno to the foreground); without a controlling terminal (cron,\n"
               "setsid) a whole line of standard input answers: y, yes, n or no.\n"
               "\n"
               "Options, after the question (also spelled --timeout=SECONDS,\n"
               "--default=y, and /T SECONDS /D Y as in a batch file):\n"
               "  --timeout SECONDS  answer with the default when nobody has answered\n"
               "                     within SECONDS, 0 to 99999 (0: at once); the\n"
               "                     seconds left show after the question. Without\n"
               "                     --default that is no.\n"
               "  --default y|n      the answer when none comes in time, or none can be\n"
               "                     had (input ends, a line that is no answer).\n"
               "  --keys YN          two keys of your own, the first for yes: --keys JN\n"
               "                     asks QUESTION? (J/N): and takes J or N (letters of\n"
               "                     any alphabet); --default then takes one of them.\n"
               "A timeout is nobody's answer: give --default y only where yes is safe\n"
               "with nobody there.\n"
               "  yesno \"Reboot now\" --timeout 30 --default n\n"
               "\n"
               "Exit status: 0 for y or Y; 1 for n or N, for a line that is no answer,\n"
               "and when input ends; 2 for a bad option or a question of more than\n"
               "16384 bytes; 128 + n when signal n ends it (130 for Ctrl-C).\n";
    else if (Switch == VersionSwitch)
        Text = "yesno " PANELMSG_VERSION "\n";
    else
        return false;
    *Status = PrintPlain(Text) == 0 ? 0 : 1;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const char *Question = argc > 1 ? argv[1] : "(null)";
    int Status;
    if (AnswerSwitch(argc, argv, &Status))
        return Status;
    OptionsType Options;
    if (!ReadOptions(argc, argv, &Options))
        return 2;
    // Longer, its shown form (each byte up to four) might not fit whole.
    if (strlen(Question) > MostQuestionBytes) {
        char Length[12], Most[12];
        const char *Parts[] = {"yesno: the question is ", NumberText(static_cast<int32_t>(strlen(Question)), Length),
                               " bytes long; a question may have ", NumberText(MostQuestionBytes, Most)};
        PrintReason(Parts, 4);
        return 2;
    }

    OpenKeyboard();
    // A question that could not be shown (standard output closed or full)
    // cannot be answered, and no answer is never a yes.
    if (AskQuestion(Question, AnswerTail()) != 0) {
        int Error = errno;
        CloseKeyboard();
        EndAfterFailedQuestion(Error);
        // Not ended by the broken pipe: the person is told why nothing was
        // asked.
        const char *Parts[] = {"yesno: the question could not be written: ", strerror(Error)};
        PrintReason(Parts, 2);
        return 1;
    }
    // A person at hand answers with a key; nobody, with a line of standard
    // input (keybd.h says when). The time, when one is given, runs from the
    // question shown.
    int Key;
    int32_t Left = Options.TimeoutMs;
    if (Left > 0)
        Left = Left > MsSinceAsked() ? Left - MsSinceAsked() : 0;
    if (Left < 0)
        Key = IsKeyboard() ? ReadKeyAnswer() : ReadAnswerLine();
    else
        Key = IsKeyboard() ? ReadKeyAnswerWithin(Options.TimeoutMs, Left) : ReadAnswerLineWithin(&Left);
    // The default answers for nobody, as if typed; a time run out without
    // one is a no, as is no answer at all.
    bool Typed = IsKeyboard() && IsAnswer(Key);
    if (Key == KeyTimedOut)
        Key = Options.Default != 0 ? Options.Default : NoKey();
    else if (Key == KeyEnd && Options.Default != 0)
        Key = Options.Default;

    // No answer is no yes; the line still ends. The echo goes at once; what
    // is left of a paste, or the Enter after the letter, goes nowhere, not
    // to the shell after us. An answer nobody typed waits for neither.
    char Echo[KeyTextMax + 1] = "";
    if (Key != KeyEnd)
        KeyAsTyped(Key, Echo);
    EchoAnswer(strcat(Echo, "\n"));
    if (Typed)
        DrainKeys();
    CloseKeyboard();
    return AnswerOf(Key) == AnswerYes ? 0 : 1;
}
