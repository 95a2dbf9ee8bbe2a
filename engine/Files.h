#pragma once
// The application's persistent data folder and whole-file access. Every write
// goes to a temporary file beside the target, is flushed to disk and then
// renamed over the target, so a crash never leaves half a file.
#include <functional>
#include <optional>
#include <string>

namespace lr::files {

bool Exists(const std::string& path);
std::optional<std::string> ReadAll(const std::string& path);
// Returns false (the old file untouched) when anything fails; `error` then
// says what.
// What stopped a write, for telling the player why progress cannot be saved.
enum class WriteFault {
  None,
  ReadOnly,       // the folder (or its file system) takes no new file
  NoSpace,        // the disk or the quota is full
  CannotReplace,  // the new file was written but could not take the old one's place
  Other,
};
bool WriteAll(const std::string& path, const std::string& bytes, std::string* error = nullptr,
              WriteFault* fault = nullptr);
// Reads a regular file of at most `maxBytes`. Anything else (a folder, a FIFO,
// a device, a link to one, a larger file) is refused at once, never read or
// waited on; `error` then says why.
std::optional<std::string> ReadRegular(const std::string& path, size_t maxBytes, std::string* error = nullptr);
// Keeps a damaged file under a free name beside it: "<path>.damaged", then
// "<path>.damaged.2", ... Returns the new path, or "" when it could not move.
std::string MoveAside(const std::string& path);
// Removes the temporary files that interrupted writes left in `folder`
// (".<name>.tmp.<pid>.<n>.<t>" of a process that no longer runs, or older
// than an hour). Returns how many were removed.
int RemoveStaleTemps(const std::string& folder);
bool MakeDirs(const std::string& path);
std::string Join(const std::string& folder, const std::string& name);

// Called with the path after every WriteAll that succeeded (the web edition
// copies its data folder to the browser's storage then). Empty: none.
void SetWriteObserver(std::function<void(const std::string&)> observer);

// The data folder: the given one, else $XDG_DATA_HOME/letterrain, else
// ~/.local/share/letterrain. Created when missing.
std::string DataFolder(const std::string& overridePath = "");

// The folder of the program's shipped data (content/, scene/, settings/...)
// found from the running binary: the first share/letterrain in its folder or
// one of its parents (an installed /usr/bin/letterrain reads
// /usr/share/letterrain; the build tree holds build/share/letterrain). No
// path of the machine that built the program is compiled in. Empty when
// nothing is found. The program's composition root chooses the data root
// (letterrain --data-root DIR, else this one) and hands it down.
std::string DataRoot();
// The data root found from a binary at `exe` (for tests).
std::string DataRootBeside(const std::string& exe);

}  // namespace lr::files
