#pragma once
// Text to the console or to wherever stdout and stderr were sent. A GUI program has no
// console of its own: started from a console it writes to that one (AttachConsole), started
// with its output redirected (a pipe, a file, Wine from a shell) it writes there.
#include <string>

namespace parcelon::win {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// UTF-8 text to standard output / error; nothing when there is neither a console nor a
// redirection.
void WriteOut(const std::string& utf8);
void WriteErr(const std::string& utf8);

// "Parcelon player: " + text, made printable, as one line on standard error.
void ReportToStderr(const std::string& text);

// True when PARCELON_PLAYER_TRACE is set: the player then writes a line to standard error
// for every window it puts up (frame number, place, size), the tests' view of the show.
bool Tracing();
void Trace(const std::string& line);

}  // namespace parcelon::win
