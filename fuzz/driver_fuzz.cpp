// Runs the driver's whole sequence on arbitrary bytes: model read from a
// file, the optimizer with a node and time limit, the queries, then the
// destruction of both handles. The library's lines go to /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "env.h"
#include "optimize.h"
#include "prob.h"
#include "slv.h"

namespace {

constexpr int kStore = 100;  // the driver's name store
// Bigger models are read and queried but not optimized: the search would
// spend the time the fuzzer needs for new inputs.
constexpr int kMaxOptimizedColumns = 200;

std::string g_dir;
std::string g_path;  // the model file, g_dir/Simple

void require(bool condition) {
  if (!condition) std::abort();
}

bool write_model(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(g_path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/slv-driver-fuzz-XXXXXX";
  if (mkdtemp(pattern) == nullptr) std::abort();
  g_dir = pattern;
  g_path = g_dir + "/Simple";
  const int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd >= 0) dup2(null_fd, 1);
  std::atexit([] {
    std::remove(g_path.c_str());
    rmdir(g_dir.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!write_model(data, size)) return 0;
  int status = 0;
  SLVENVptr env = SLVopenenv(&status);
  require(env != nullptr && status == 0);
  SLVsetintparam(env, SLV_PARAM_SCRIND, 1);
  SLVLPptr lp = SLVcreateprob(env, &status, "Simple");
  require(lp != nullptr && status == 0);

  const int read = SLVreadcopyprob(env, lp, g_path.c_str(), "lp");
  const int columns = SLVgetnumcols(env, lp);
  require(columns >= 0);
  require(read == 0 || columns == 0);

  mip::Limits limits;
  limits.max_nodes = 50;
  limits.max_seconds = 2;
  if (columns <= kMaxOptimizedColumns) {
    slv::mipopt_with_limits(env, lp, limits);
    const int stat = SLVgetstat(env, lp);
    require(stat >= 0);
  }

  double objval = 0.0;
  const bool solved = SLVgetobjval(env, lp, &objval) == 0;

  // One guard slot past the range catches a write beyond it.
  const double kGuard = -12345.678;
  std::vector<double> x(static_cast<std::size_t>(columns) + 1, kGuard);
  const int got = SLVgetx(env, lp, x.data(), 0, columns - 1);
  require(x[static_cast<std::size_t>(columns)] == kGuard);
  require((got == 0) == solved);

  std::vector<char*> names(static_cast<std::size_t>(columns) + 1, nullptr);
  char store[kStore + 1];
  store[kStore] = '#';
  int surplus = 12345;
  const int named = SLVgetcolname(env, lp, names.data(), store, kStore, &surplus, 0, columns - 1);
  require(store[kStore] == '#' && names[static_cast<std::size_t>(columns)] == nullptr);
  if (named == 0) require(surplus >= 0);
  if (surplus < 0) {
    require(named != 0);
    for (char* p : names) require(p == nullptr || (p >= store && p < store + kStore));
    // The second query into a store of the size needed fills every name.
    if (static_cast<long long>(kStore) - surplus <= 0x7fffffffLL) {
      const int needed = kStore - surplus;
      std::vector<char> large(static_cast<std::size_t>(needed));
      int again = 0;
      require(SLVgetcolname(env, lp, names.data(), large.data(), needed, &again, 0,
                            columns - 1) == 0);
      require(again == 0);
      for (int j = 0; j < columns; j++) require(std::strlen(names[static_cast<std::size_t>(j)]) > 0);
    }
  }

  slv::destroy_prob(lp);
  slv::destroy_env(env);
  return 0;
}
