// Times a complete read of an LP file (file to buffer to model) and reports
// its throughput and peak memory. Without an argument it writes two
// generated files of a million nonzeros over two hundred thousand columns to
// a temporary path and times each: one whose rows pick their columns at
// random, and one whose rows use consecutive columns, so that the gap
// between the two shows what memory access costs. With a path it times that
// file; "--generate PATH [NZ]" and "--generate-consecutive PATH [NZ]" only
// write the generated file (of NZ nonzeros over NZ/5 columns when NZ is
// given); "--library-once PATH" reads PATH once into a problem object
// through the public calls and prints the seconds, for timing the whole
// process outside.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lp_reader.h"
#include "read_file.h"
#include "slv.h"

namespace {

constexpr int kColumns = 200000;
constexpr long kNonzeros = 1000000;
constexpr int kRuns = 5;

// A small generator of its own so that the file is the same on every machine.
struct Random {
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 11);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// Coefficients as writers print them: integers, short decimals, exponents.
void put_coefficient(std::FILE* f, Random& rnd, bool first) {
  const char* sign = rnd.below(4) == 0 ? "-" : "+";
  if (first && *sign == '+') sign = "";
  switch (rnd.below(4)) {
    case 0: std::fprintf(f, "%s %d", sign, 1 + rnd.below(99)); break;
    case 1: std::fprintf(f, "%s %d.%02d", sign, rnd.below(50), rnd.below(100)); break;
    case 2: std::fprintf(f, "%s 0.%04d", sign, 1 + rnd.below(9999)); break;
    default: std::fprintf(f, "%s %de-%d", sign, 1 + rnd.below(9), 1 + rnd.below(5)); break;
  }
}

enum class Shape { Random, Consecutive };

bool generate(const char* path, Shape shape, long nonzeros = kNonzeros, int columns = kColumns) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::vector<char> buffer(1 << 20);
  std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
  Random rnd;
  std::fprintf(f, "\\ generated benchmark model\nMinimize\n obj:");
  for (int j = 0; j < columns; ++j) {
    std::fputc(' ', f);
    put_coefficient(f, rnd, j == 0);
    std::fprintf(f, " x%d", j);
    if (j % 8 == 7) std::fputs("\n ", f);
  }
  std::fprintf(f, "\nSubject To\n");
  long written = 0;
  int last_column = columns - 1;
  for (int i = 0; written < nonzeros; ++i) {
    int terms = 5 + rnd.below(6);
    if (terms > nonzeros - written) terms = static_cast<int>(nonzeros - written);
    std::fprintf(f, " r%d:", i);
    int column = shape == Shape::Random ? rnd.below(columns) : last_column;
    for (int k = 0; k < terms; ++k) {
      std::fputc(' ', f);
      put_coefficient(f, rnd, k == 0);
      // Random rows jump anywhere; consecutive rows go on where the last ended.
      column = shape == Shape::Random ? (column + 1 + rnd.below(std::max(1, columns / 16))) % columns
                                      : (column + 1) % columns;
      std::fprintf(f, " x%d", column);
    }
    static const char* const kSense[] = {"<=", ">=", "="};
    std::fprintf(f, " %s %d\n", kSense[rnd.below(3)], rnd.below(1000));
    written += terms;
    last_column = column;
  }
  std::fprintf(f, "Bounds\n");
  for (int j = 0; j < columns; j += 4) {
    switch (rnd.below(3)) {
      case 0: std::fprintf(f, " x%d <= %d\n", j, 1 + rnd.below(100)); break;
      case 1: std::fprintf(f, " %d <= x%d <= %d\n", rnd.below(5), j, 10 + rnd.below(100)); break;
      default: std::fprintf(f, " x%d free\n", j); break;
    }
  }
  std::fprintf(f, "General\n");
  for (int j = 1; j < columns; j += 10) std::fprintf(f, " x%d%s", j, (j / 10) % 10 == 9 ? "\n" : "");
  std::fprintf(f, "\nEnd\n");
  bool ok = std::ferror(f) == 0;
  return std::fclose(f) == 0 && ok;
}

long status_kib(const char* key) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  std::size_t n = std::strlen(key);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, key, n) == 0) value = std::strtol(line + n + 1, nullptr, 10);
  std::fclose(f);
  return value;
}

// One complete read, as the library does it: the whole file into a buffer
// with a zero byte after it, then the parse.
bool read_once(const char* path, std::size_t* size, int* columns, int* rows, std::size_t* nonzeros) {
  slv::FileText text;
  if (slv::read_whole_file(path, slv::kMaxModelFileBytes, &text) != slv::FileRead::Ok) return false;
  std::size_t n = text.size();
  lp::Model model;
  lp::ReadResult r = lp::read_lp(text.bytes.data(), n, path, &model);
  if (!r.ok) {
    std::fprintf(stderr, "%s\n", r.error.c_str());
    return false;
  }
  *size = n;
  *columns = model.num_columns();
  *rows = model.num_rows();
  *nonzeros = model.value.size();
  return true;
}

// The read as the program makes it: environment, problem object, file.
int library_once(const char* path) {
  int status = 0;
  SLVENVptr env = SLVopenenv(&status);
  SLVsetintparam(env, SLV_PARAM_SCRIND, 1);  // a failed read says why
  SLVLPptr lp = SLVcreateprob(env, &status, "bench");
  auto t0 = std::chrono::steady_clock::now();
  int code = SLVreadcopyprob(env, lp, path, "lp");
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (code != 0) return 1;
  std::printf("%.6f %d\n", seconds, SLVgetnumcols(env, lp));
  return 0;
}

// Starts a new peak-memory measurement and returns the resident size it
// starts from. Memory that earlier reads freed goes back to the system
// first, so that each read is measured alone: the allocator would otherwise
// keep it and a later read's new blocks would count on top of it.
long start_peak() {
  malloc_trim(0);
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return status_kib("VmRSS:");
}

// Runs kRuns complete reads of path and prints the figures under title.
bool time_file(const std::string& path, const char* title) {
  std::vector<double> seconds;
  std::size_t size = 0, nonzeros = 0;
  int columns = 0, rows = 0;
  long peak_kib = 0;  // the largest growth of one read
  for (int run = 0; run < kRuns; ++run) {
    long baseline_kib = start_peak();
    auto t0 = std::chrono::steady_clock::now();
    if (!read_once(path.c_str(), &size, &columns, &rows, &nonzeros)) return false;
    seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    peak_kib = std::max(peak_kib, status_kib("VmHWM:") - baseline_kib);
  }
  std::sort(seconds.begin(), seconds.end());
  double median = seconds[seconds.size() / 2];
  double mb = static_cast<double>(size) / 1e6;
  double peak_mb = static_cast<double>(peak_kib) * 1024.0 / 1e6;

  std::printf("file             %s\n", title);
  std::printf("size             %.1f MB (%d columns, %d rows, %zu nonzeros)\n", mb, columns, rows, nonzeros);
  std::printf("read, median     %.3f s of %d runs (best %.3f s)\n", median, kRuns, seconds.front());
  std::printf("throughput       %.0f MB/s (target >= 100 MB/s)\n", mb / median);
  std::printf("peak memory      %.1f MB during one read, %.2f x file size (target <= 3 x)\n", peak_mb,
              peak_mb / mb);
  return true;
}

// Writes the generated file of one shape to a temporary path and times it.
bool time_generated(Shape shape, const char* title) {
  char tmpl[] = "/tmp/lp_read_bench_XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return false;
  close(fd);
  bool ok = generate(tmpl, shape);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", tmpl);
  ok = ok && time_file(tmpl, title);
  std::remove(tmpl);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool random = argc >= 3 && std::strcmp(argv[1], "--generate") == 0;
  bool consecutive = argc >= 3 && std::strcmp(argv[1], "--generate-consecutive") == 0;
  if ((random || consecutive) && argc <= 4) {
    Shape shape = random ? Shape::Random : Shape::Consecutive;
    if (argc == 3) return generate(argv[2], shape) ? 0 : 1;
    char* end = nullptr;
    long nonzeros = std::strtol(argv[3], &end, 10);
    if (*end != '\0' || nonzeros < 1 || nonzeros > 100000000) {
      std::fprintf(stderr, "the nonzero count must be a whole number from 1 to 100000000\n");
      return 1;
    }
    return generate(argv[2], shape, nonzeros, static_cast<int>(std::max(1L, nonzeros / 5))) ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--library-once") == 0) return library_once(argv[2]);
  if (argc >= 2) return time_file(argv[1], argv[1]) ? 0 : 1;
  if (!time_generated(Shape::Random, "generated, rows on random columns")) return 1;
  std::printf("\n");
  return time_generated(Shape::Consecutive, "generated, rows on consecutive columns") ? 0 : 1;
}
