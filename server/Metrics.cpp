#include "server/Metrics.h"

#include <cstdio>

namespace lr::srv {
namespace {

// Nine significant digits hide binary rounding, so the bound 0.1 prints as 0.1 and 10 as 10.
std::string Num(double v) {
  char b[32];
  snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// A label value with \, " and line breaks escaped.
std::string Label(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '\\' || c == '"') out += '\\', out += c;
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

// Raises only the first bucket whose bound fits; Write adds the buckets up later. 0.003 s lands in
// the 0.005 bucket, and 12 s lands in none and shows only in count_. The time must not be
// negative, because the sum is kept unsigned.
void Histogram::Observe(double seconds) {
  for (size_t i = 0; i < kBuckets.size(); ++i)
    if (seconds <= kBuckets[i]) {
      counts_[i].fetch_add(1, std::memory_order_relaxed);
      break;
    }
  count_.fetch_add(1, std::memory_order_relaxed);
  // Whole nanoseconds let the sum be a plain integer add; fractions of a nanosecond are cut off.
  sumNanos_.fetch_add(uint64_t(seconds * 1e9), std::memory_order_relaxed);
}

void Histogram::Write(std::string& out, const std::string& name, const std::string& labels) const {
  std::string sep = labels.empty() ? "" : ",";
  uint64_t cumulative = 0;
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    // The format wants each bucket to include all smaller ones: stored counts 2, 0, 3 are written
    // as 2, 2, 5.
    cumulative += counts_[i].load(std::memory_order_relaxed);
    out += name + "_bucket{" + labels + sep + "le=\"" + Num(kBuckets[i]) + "\"} " + std::to_string(cumulative) + "\n";
  }
  // Read once so that the +Inf bucket and the _count line agree even while Observe runs.
  uint64_t n = count_.load(std::memory_order_relaxed);
  out += name + "_bucket{" + labels + sep + "le=\"+Inf\"} " + std::to_string(n) + "\n";
  std::string braces = labels.empty() ? "" : "{" + labels + "}";
  out += name + "_sum" + braces + " " + Num(double(sumNanos_.load(std::memory_order_relaxed)) / 1e9) + "\n";
  out += name + "_count" + braces + " " + std::to_string(n) + "\n";
}

// The label text itself is the map key, ready to be pasted between braces by Text. Counts are
// split by method, route and status, but latency by route alone, which keeps the number of
// histograms small.
void Metrics::Request(const std::string& method, const std::string& route, int status, double seconds) {
  std::string r = "route=\"" + Label(route) + "\"";
  std::string key = "method=\"" + Label(method) + "\"," + r + ",status=\"" + std::to_string(status) + "\"";
  Histogram* h;
  {
    std::lock_guard lock(mutex_);
    ++requests_[key];
    auto& slot = latency_[r];
    if (!slot) slot = std::make_unique<Histogram>();
    // The pointer stays good after the lock is released: entries are not erased, and the histogram
    // lives on the heap. Observe needs no lock because it touches only atomics.
    h = slot.get();
  }
  h->Observe(seconds);
}

void Metrics::StorageTime(bool write, double seconds, bool failed) {
  (write ? storageWrite_ : storageRead_).Observe(seconds);
  if (failed) storageErrors_.fetch_add(1, std::memory_order_relaxed);
}

std::string Metrics::Text() const {
  std::string out;
  auto gauge = [&](const char* name, const char* help, const char* type, int64_t v) {
    out += std::string("# HELP ") + name + " " + help + "\n# TYPE " + name + " " + type + "\n" + name + " " +
           std::to_string(v) + "\n";
  };
  gauge("lrs_open_connections", "Client connections open now.", "gauge", openConnections.load());
  gauge("lrs_connections_accepted_total", "Client connections accepted.", "counter",
        int64_t(acceptedConnections.load()));
  out += "# HELP lrs_connections_refused_total Connections closed at once: over the per-address or total cap.\n"
         "# TYPE lrs_connections_refused_total counter\n";
  out += "lrs_connections_refused_total{reason=\"per_address\"} " + std::to_string(refusedPerAddress.load()) + "\n";
  out += "lrs_connections_refused_total{reason=\"total\"} " + std::to_string(refusedTotal.load()) + "\n";
  out += "# HELP lrs_connection_timeouts_total Connections closed by a deadline.\n"
         "# TYPE lrs_connection_timeouts_total counter\n";
  out += "lrs_connection_timeouts_total{phase=\"header\"} " + std::to_string(headerTimeouts.load()) + "\n";
  out += "lrs_connection_timeouts_total{phase=\"body\"} " + std::to_string(bodyTimeouts.load()) + "\n";
  out += "lrs_connection_timeouts_total{phase=\"idle\"} " + std::to_string(idleTimeouts.load()) + "\n";
  out += "lrs_connection_timeouts_total{phase=\"write\"} " + std::to_string(writeTimeouts.load()) + "\n";
  gauge("lrs_bad_requests_total", "Requests that could not be read (malformed, too large).", "counter",
        int64_t(badRequests.load()));
  out += "# HELP lrs_implausible_refused_total Uploads refused as beyond what the player's game could reach.\n"
         "# TYPE lrs_implausible_refused_total counter\n";
  out += "lrs_implausible_refused_total{what=\"statistics\"} " + std::to_string(refusedStatistics.load()) + "\n";
  out += "lrs_implausible_refused_total{what=\"score\"} " + std::to_string(refusedScores.load()) + "\n";
  {
    std::lock_guard lock(mutex_);
    out += "# HELP lrs_http_requests_total Answered requests.\n# TYPE lrs_http_requests_total counter\n";
    for (auto& [labels, n] : requests_) out += "lrs_http_requests_total{" + labels + "} " + std::to_string(n) + "\n";
    out += "# HELP lrs_http_request_duration_seconds Time from a whole request to its answer.\n"
           "# TYPE lrs_http_request_duration_seconds histogram\n";
    for (auto& [labels, h] : latency_) h->Write(out, "lrs_http_request_duration_seconds", labels);
  }
  out += "# HELP lrs_storage_duration_seconds Storage transactions, reads and writes.\n"
         "# TYPE lrs_storage_duration_seconds histogram\n";
  storageRead_.Write(out, "lrs_storage_duration_seconds", "op=\"read\"");
  storageWrite_.Write(out, "lrs_storage_duration_seconds", "op=\"write\"");
  gauge("lrs_storage_errors_total", "Storage transactions that failed.", "counter",
        int64_t(storageErrors_.load()));
  return out;
}

}  // namespace lr::srv
