// The library's objects free everything they own when destroyed: a whole
// driver sequence, with every kind of model part, then an explicit leak
// check while the process still runs (under LeakSanitizer builds).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "env.h"
#include "optimize.h"
#include "prob.h"
#include "slv.h"
#include "temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define SLV_TEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLV_TEST_LSAN 1
#endif
#endif
#ifdef SLV_TEST_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Rows, ranges, bounds, every column type, indicators, lazy rows, user cuts
// and both kinds of special ordered set; plus warnings on the way.
const char* const kEverything =
    "Maximize\n obj: 3 x + 2 y + z + 2 s + b + 0.5\n"
    "Subject To\n c1: x + y + z <= 10\n r1: -5 <= x - z <= 8\n e1: y + s = 3\n empty: >= 0\n"
    " i1: b = 1 -> x + s <= 4\n"
    "Lazy Constraints\n l1: x - y <= 2\n"
    "User Cuts\n u1: x + y <= 9\n"
    "Bounds\n x <= 4\n 1 <= s <= 3\n z free\n"
    "General\n x\nBinary\n b\nSemi-Continuous\n s\n"
    "SOS\n s1: S1:: y:1 z:2\n s2: S2:: x:1 y:2 z:3\n"
    "End\n";

struct Silence {
  static void drop(void*, std::string_view) {}
};

TEST(Lifecycle, DestroyedObjectsLeaveNothingBehind) {
  TempDir dir;
  dir.write("every", kEverything);
  dir.write("broken", "Minimize\n obj: x +\n");
  dir.write("many", [] {
    std::string t = "Minimize\n obj:";
    for (int k = 0; k < 300; k++) t += " + x" + std::to_string(k);
    t += "\nSubject To\n c: x0 + x299 >= 1\nGeneral\n x0\nEnd\n";
    return t;
  }());

  for (int round = 0; round < 2; round++) {
    int status = -1;
    SLVENVptr env = SLVopenenv(&status);
    ASSERT_NE(env, nullptr);
    // Every channel has a destination, so every line is made.
    slv::Destination sink;
    sink.function = &Silence::drop;
    for (slv::Channel c : {slv::Channel::Results, slv::Channel::Warning, slv::Channel::Error,
                           slv::Channel::Log})
      env->router.add(c, sink);
    SLVLPptr lp = SLVcreateprob(env, &status, "lifecycle");
    ASSERT_NE(lp, nullptr);

    mip::Limits limits;
    limits.max_nodes = 100;
    for (const char* name : {"every", "broken", "missing", "many", "every"}) {
      const std::string path = dir.file(name);
      SLVreadcopyprob(env, lp, path.c_str(), "lp");
      slv::mipopt_with_limits(env, lp, limits);
      const int columns = SLVgetnumcols(env, lp);
      double objval = 0.0;
      SLVgetobjval(env, lp, &objval);
      std::vector<double> x(static_cast<std::size_t>(columns) + 1);
      SLVgetx(env, lp, x.data(), 0, columns - 1);
      std::vector<char*> names(static_cast<std::size_t>(columns) + 1);
      char store[100];
      int surplus = 0;
      SLVgetcolname(env, lp, names.data(), store, sizeof store, &surplus, 0, columns - 1);
    }
    EXPECT_EQ(SLVgetstat(env, lp), SLV_STAT_OPTIMAL);
    slv::destroy_prob(lp);
    slv::destroy_env(env);
  }
#ifdef SLV_TEST_LSAN
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks: see the report above";
#endif
}

}  // namespace
