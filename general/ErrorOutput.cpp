/*
 * Formats the arguments as vfprintf does, straight to standard error, then adds the newline.
 */
#include "general/ErrorOutput.h"

#include <cstdarg>
#include <cstdio>

void WriteErrorLine(const char* format, ...) {
    std::va_list arguments{};
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}
