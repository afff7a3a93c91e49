/*
 * Sends text to standard error or standard output through one helper that flushes after each
 * write; the formatted variants build the whole text first and then use the same helper.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

void Write(std::FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

// Formats the arguments whole, however long the line, and writes it.
void WriteFormatted(std::FILE* stream, const char* format, va_list args)
{
    va_list copy;
    // The measuring pass uses up its va_list, so it works on a copy and leaves args for the real
    // pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0)
        return;
    // The count from vsnprintf excludes the closing zero, hence the extra byte, which is not
    // written out.
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    Write(stream, std::string(buffer.data(), static_cast<size_t>(n)));
}

}  // namespace

void Log(const std::string& text)
{
    Write(stderr, text);
}

void LogFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(stderr, format, args);
    va_end(args);
}

void LogToOutput(const std::string& text)
{
    Write(stdout, text);
}

void LogToOutputFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteFormatted(stdout, format, args);
    va_end(args);
}
