#pragma once
// What the server counts for `--metrics ADDRESS`: requests by route and
// status, their latencies, connections (open, accepted, refused, timed
// out) and storage timings, written in the Prometheus text format.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace lr::srv {

class Histogram {
 public:
  static constexpr std::array<double, 13> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1,
                                                       0.25,  0.5,    1,     2.5,  5,     10};
  void Observe(double seconds);
  // Appends NAME_bucket{LABELS,le=...}, NAME_sum and NAME_count lines.
  void Write(std::string& out, const std::string& name, const std::string& labels) const;

 private:
  std::array<std::atomic<uint64_t>, kBuckets.size()> counts_{};
  std::atomic<uint64_t> count_{0}, sumNanos_{0};
};

class Metrics {
 public:
  // One answered request.
  void Request(const std::string& method, const std::string& route, int status, double seconds);
  void StorageTime(bool write, double seconds, bool failed);

  std::atomic<int64_t> openConnections{0};
  std::atomic<uint64_t> acceptedConnections{0};
  std::atomic<uint64_t> refusedPerAddress{0}, refusedTotal{0};
  std::atomic<uint64_t> headerTimeouts{0}, bodyTimeouts{0}, idleTimeouts{0}, writeTimeouts{0};
  std::atomic<uint64_t> badRequests{0};
  // Uploads refused as beyond what the player's game could reach.
  std::atomic<uint64_t> refusedStatistics{0}, refusedScores{0};

  std::string Text() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, uint64_t> requests_;                   // labels -> count
  std::map<std::string, std::unique_ptr<Histogram>> latency_;  // route labels -> histogram
  Histogram storageRead_, storageWrite_;
  std::atomic<uint64_t> storageErrors_{0};
};

}  // namespace lr::srv
