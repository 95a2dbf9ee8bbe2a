#pragma once
// Developer log lines. The application chooses where they go (stderr, a file,
// nowhere); tests read the last lines back.
#include <functional>
#include <string>
#include <vector>

namespace lr {

void Log(const std::string& line);
void SetLogSink(std::function<void(const std::string&)> sink);
// The most recent lines (at most 200), oldest first.
std::vector<std::string> RecentLog();
void ClearRecentLog();

}  // namespace lr
