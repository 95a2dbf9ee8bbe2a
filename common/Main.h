#pragma once
// The guard every program's main() runs its body in: whatever escapes the
// body is reported in one line on standard error and ends the program with a
// non-zero status, after what can be saved was saved.
//
//   int main(int argc, char** argv) {
//     return lr::GuardedMain("letterrain", [&] { return Run(argc, argv); });
//   }
//
//   // inside Run, once the session exists:
//   lr::SaveOnFailure kaydet([&] { oturum.Kaydet(); });
#include <functional>
#include <iosfwd>

namespace lr {

// The status of a program stopped by an unexpected error (EX_SOFTWARE).
inline constexpr int kUnexpectedErrorStatus = 70;

// Runs `body` and returns its status. An exception that escapes it becomes the
// line "<program>: stopped by an unexpected error: <what>" (saying whether the
// game was saved) on `err`, and kUnexpectedErrorStatus.
int GuardedMain(const char* program, const std::function<int()>& body);
int GuardedMain(const char* program, const std::function<int()>& body, std::ostream& err);

// While it lives, an exception that unwinds past it runs `save` first, while
// what it saves is still alive; GuardedMain then says whether that worked.
class SaveOnFailure {
 public:
  explicit SaveOnFailure(std::function<void()> save);
  ~SaveOnFailure();
  SaveOnFailure(const SaveOnFailure&) = delete;
  SaveOnFailure& operator=(const SaveOnFailure&) = delete;

 private:
  std::function<void()> save_;
  int uncaught_;
};

}  // namespace lr
