#pragma once
// Ending the game from outside: SIGTERM, SIGINT and SIGHUP only raise a
// flag (the one thing a signal handler may safely do); the main loops see
// it through Engine::QuitRequested and end the run the ordinary way, so the
// game saves and prints what it prints at exit.
namespace lr {

// Installs the handlers for SIGTERM, SIGINT and SIGHUP.
void InstallStopSignals();
// True once one of those signals has arrived.
bool StopSignalled();
// The signal that arrived (0 when none).
int StopSignal();

}  // namespace lr
