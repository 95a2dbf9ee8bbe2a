/*
 * Keeps recent log lines in memory and passes each one to the sink, if set.
 */
#include "engine/Log.h"

#include <deque>

namespace lr {

namespace {
std::function<void(const std::string&)>& Sink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
std::deque<std::string>& Recent() {
  static std::deque<std::string> recent;
  return recent;
}
}  // namespace

void Log(const std::string& line) {
  auto& r = Recent();
  r.push_back(line);
  if (r.size() > 200) r.pop_front();
  if (Sink()) Sink()(line);
}

void SetLogSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

std::vector<std::string> RecentLog() { return {Recent().begin(), Recent().end()}; }
void ClearRecentLog() { Recent().clear(); }

}  // namespace lr
