// What the tool asks of the operating system beyond its files: the
// arguments, the cores it may use, a private scratch folder, and the
// standard streams of the console. A POSIX and a Windows implementation
// are chosen when the tool is built.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kav {

// The arguments after the program name, as UTF-8 text (on Windows taken
// from the UTF-16 command line, since argv holds them in the narrow code
// page, which cannot spell every name).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Sets up the process for a run: a file-size limit must end the run with a
// message, not kill it, and a standard stream that is closed is held by a
// file that refuses the stream's use, so that no file the run opens takes
// its place (and the console's text with it).
void PrepareProcess();

// Writes out what standard output and error still hold. Returns false, with
// the stream and the cause in *err, when any write to them failed during
// the run: the text the user was to see is lost.
bool FinishStandardStreams(std::string* err);
// Reads a line of standard input byte by byte, as ReadStdinLine does where
// the input is no console.
bool ReadStdinBytesLine(std::string* line);
// Notes the cause of a failed write to standard output (from errno), for
// the message at the end.
void NoteStdoutResult(bool ok);

// A number of this process that no other running process has.
unsigned long CurrentProcessId();

// The cores this process may run on, which a container or taskset may hold
// below those of the machine.
unsigned UsableCores();

// Some schedulers start a thread on the core of the thread that starts it,
// where it waits until that one sleeps or its time slice ends: work handed
// to it for the next milliseconds is done after, not beside, the work of
// the one that handed it over. SendToAnotherCore starts the thread t, just
// started, on another of the cores this process may use; the thread calls
// RunOnAnyCore once it runs, so that it is free to move again. Neither
// does anything where the system cannot be told, or one core is all there
// is.
void SendToAnotherCore(std::thread& t);
void RunOnAnyCore();

// A fresh, empty folder of the system's temporary folder whose name starts
// with prefix. Returns 0 or an errno value.
int MakeScratchFolder(const std::string& prefix, std::filesystem::path* folder);

// Standard output and input of the console. Text is UTF-8; on a Windows
// console it is shown and typed in UTF-16.
bool StdoutIsTerminal();
bool StderrIsTerminal();
void WriteStdout(std::string_view text);
void FlushStdout();
void WriteStderr(std::string_view text);
// Reads a line of standard input without its line end (LF, or CR LF);
// returns false at the end of the input with nothing read.
bool ReadStdinLine(std::string* line);

}  // namespace kav
