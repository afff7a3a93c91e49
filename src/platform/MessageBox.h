#ifndef PLATFORM_MESSAGEBOX_H
#define PLATFORM_MESSAGEBOX_H

#include <string>
#include <vector>

// Error messages for the player. The log is the process's standard error
// stream.

// Formats the text (printf rules, cut to 1023 bytes) and writes it to the
// log; shows the text formatted from the format's translation (Tr) in a
// dialog when a display and a dialog program (zenity or xmessage) are
// available, and returns when the dialog is closed. Headless (no DISPLAY, or
// the dummy video driver) only the log line is written.
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows text, already formatted and translated, to the player: the desktop's
// dialog (MessageBox.cpp), or a message over the page (MessageBoxWeb.cpp).
void PresentMessage(const std::string& text);

// The command that shows text in a dialog on this desktop, or an empty list
// when there is no display or no dialog program.
std::vector<std::string> MessageDialogCommand(const std::string& text);

#endif
