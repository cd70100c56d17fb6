/*
 * The floor for panelmsg's job: a static program without a C library that
 * writes the bytes panelmsg sends for one message, kept in it (the file
 * named by FLOOR_BYTES, made by run.sh from what panelmsg sent), in one
 * write, and exits. What it costs is the kernel's: the fork, the exec of a
 * file with one page of code and data, the write, the exit. Built with
 *   cc -O2 -static -nostdlib -fno-pie -no-pie -fno-stack-protector
 *      -DFLOOR_BYTES='"bytes.h"' floor.c
 * for x86-64, i386, arm64 or armhf.
 */
#include FLOOR_BYTES /* static const unsigned char bytes[] = {...}; */

static long sys_call3(long number, long a, long b, long c)
{
    long result;
#if defined(__x86_64__)
    __asm__ volatile("syscall" : "=a"(result) : "a"(number), "D"(a), "S"(b), "d"(c) : "rcx", "r11", "memory");
#elif defined(__i386__)
    __asm__ volatile("int $0x80" : "=a"(result) : "a"(number), "b"(a), "c"(b), "d"(c) : "memory");
#elif defined(__aarch64__)
    register long x8 __asm__("x8") = number, x0 __asm__("x0") = a, x1 __asm__("x1") = b, x2 __asm__("x2") = c;
    __asm__ volatile("svc 0" : "+r"(x0) : "r"(x8), "r"(x1), "r"(x2) : "memory");
    result = x0;
#elif defined(__arm__)
    register long r7 __asm__("r7") = number, r0 __asm__("r0") = a, r1 __asm__("r1") = b, r2 __asm__("r2") = c;
    __asm__ volatile("svc 0" : "+r"(r0) : "r"(r7), "r"(r1), "r"(r2) : "memory");
    result = r0;
#else
#error "no system calls for this architecture"
#endif
    return result;
}

#if defined(__x86_64__)
enum { Write = 1, Exit = 60 };
#elif defined(__i386__) || defined(__arm__)
enum { Write = 4, Exit = 1 };
#else
enum { Write = 64, Exit = 93 };
#endif

void _start(void)
{
    long sent = sys_call3(Write, 1, (long)bytes, (long)sizeof bytes);
    sys_call3(Exit, sent == (long)sizeof bytes ? 0 : 1, 0, 0);
    for (;;) {
    }
}
