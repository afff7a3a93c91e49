#ifndef PLATFORM_LOG_H
#define PLATFORM_LOG_H

#include <string>

// The game's diagnostics log is its standard error stream. Every line goes
// through here, written whole and flushed at once, so that a crash right
// after a message still leaves it in the log.
void Log(const std::string& text);
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The few error lines that the pack and the save store, and the start-up's
// video errors, write to standard output instead.
void LogToOutput(const std::string& text);
void LogToOutputFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

#endif  // PLATFORM_LOG_H
