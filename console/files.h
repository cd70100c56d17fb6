// The message file: opened by name for reading, as bytes, with no
// translation of line ends or of Ctrl-Z (the reader applies the text rules
// itself). Read with read() and closed with close().
#ifndef CONSOLE_FILES_H
#define CONSOLE_FILES_H

// A descriptor for the file Name (UTF-8), or -1 with errno set.
int fileopen(const char *Name);

#endif
