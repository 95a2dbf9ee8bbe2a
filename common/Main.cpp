/*
 * Turns an exception that escapes a program's body into one error line and a fixed status.
 * SaveOnFailure's destructor runs during unwinding, before GuardedMain's handler, and leaves its
 * outcome in lastSave for the message.
 */
#include "common/Main.h"

#include <exception>
#include <iostream>
#include <string>

namespace lr {

namespace {
enum class Saved { NotTried, Yes, Failed };
thread_local Saved lastSave = Saved::NotTried;
}  // namespace

SaveOnFailure::SaveOnFailure(std::function<void()> save)
    : save_(std::move(save)), uncaught_(std::uncaught_exceptions()) {}

SaveOnFailure::~SaveOnFailure() {
  // Compares with the count at construction, so an object made while another exception is
  // unwinding saves only for a new one.
  if (std::uncaught_exceptions() <= uncaught_ || !save_) return;
  try {
    save_();
    lastSave = Saved::Yes;
  } catch (...) {
    // An exception leaving a destructor during unwinding would end in std::terminate.
    lastSave = Saved::Failed;
  }
}

int GuardedMain(const char* program, const std::function<int()>& body) {
  return GuardedMain(program, body, std::cerr);
}

int GuardedMain(const char* program, const std::function<int()>& body, std::ostream& err) {
  lastSave = Saved::NotTried;
  std::string what;
  try {
    return body();
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "an exception that is not a std::exception";
  }
  const char* saved = lastSave == Saved::Yes      ? " (the game was saved)"
                      : lastSave == Saved::Failed ? " (saving the game failed too)"
                                                  : "";
  err << program << ": stopped by an unexpected error: " << what << saved << std::endl;
  return kUnexpectedErrorStatus;
}

}  // namespace lr
