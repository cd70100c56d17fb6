// The console's own code page: its output code page, or the system's OEM
// code page when the program has no console, as cmd's own `type` and
// `echo >` use them.
#include "chars.h"
#include "encode.h"
#include "platform.h"

#include <windows.h>

namespace {

const UINT Utf8CodePage = 65001;
const UINT DosCodePage = 437; // read by the table every platform has

UINT CodePage(void)
{
    static UINT Page = 0;
    if (Page == 0) {
        Page = GetConsoleOutputCP();
        if (Page == 0)
            Page = GetOEMCP();
    }
    return Page;
}

} // namespace

EncodingType ConsoleEncoding(void)
{
    return CodePage() == Utf8CodePage ? EncodingUtf8 : EncodingConverted;
}

bool HasOwnCodePage(void)
{
    return CodePage() != Utf8CodePage && CodePage() != DosCodePage;
}

uint32_t DecodeFromCodePage(const unsigned char *S, int32_t *Length)
{
    int Taken = IsDBCSLeadByteEx(CodePage(), S[0]) && S[1] != 0 ? 2 : 1;
    WCHAR Units[2];
    int Got = MultiByteToWideChar(CodePage(), MB_ERR_INVALID_CHARS, reinterpret_cast<const char *>(S), Taken, Units, 2);
    *Length = Taken;
    if (Got == 1)
        return Units[0];
    if (Got == 2 && IsHighSurrogate(Units[0]) && IsLowSurrogate(Units[1]))
        return JoinSurrogates(Units[0], Units[1]);
    return 0xFFFD;
}

int16_t EncodeToCodePage(uint32_t Char, char *Out)
{
    uint16_t Units[2];
    int Count = EncodeUtf16(Char, Units);
    if (CodePage() == Utf8CodePage)
        return static_cast<int16_t>(WideCharToMultiByte(CodePage(), 0, reinterpret_cast<LPCWCH>(Units), Count, Out,
                                                        EncodedMax, nullptr, nullptr));
    // No best fit: a character the code page lacks is none, not a look-alike.
    BOOL Missing = FALSE;
    int Length = WideCharToMultiByte(CodePage(), WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(Units), Count, Out,
                                     EncodedMax, nullptr, &Missing);
    return static_cast<int16_t>(Missing ? 0 : Length);
}

bool HasEightBitControls(void)
{
    return false;
}

bool ArgumentsInCodePage(void)
{
    return false;
}
