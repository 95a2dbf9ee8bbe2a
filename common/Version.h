#pragma once
// The programs' version: the project's version in the top CMakeLists.txt,
// which is also the Debian package's version. Every program prints it for
// --version. (The version the game's menu shows is the edition's own.)
namespace lr {

// "0.1", say.
const char* Version();

// Prints "PROGRAM VERSION" and the licence line on standard output, as
// --version does.
void PrintVersion(const char* program);

}  // namespace lr
