// The problem object: one model with its name, whether it carries column
// types, and the result of the last optimization that ended.
#ifndef SLV_PROB_H
#define SLV_PROB_H

#include <cstdint>
#include <string>
#include <vector>

#include "env.h"
#include "lp_model.h"
#include "slv.h"

struct SLVlp {
  std::uint32_t magic = 0;  // set while the object lives
  SLVenv* env = nullptr;    // the environment it was created in
  std::string name;
  lp::Model model;
  // False for a continuous model: the MIP optimizer refuses it.
  bool has_column_types = false;
  int status = SLV_STAT_NONE;
  // The best integer solution of the last optimization, if any.
  bool has_incumbent = false;
  double objective = 0.0;  // in the model's sense, offset included
  std::vector<double> x;   // one value per column
};

namespace slv {

inline constexpr std::uint32_t kProbMagic = 0x534c564c;  // "SLVL"

// Frees a problem object made by SLVcreateprob; null does nothing.
void destroy_prob(SLVLPptr lp);

// True for a live problem object of env (env itself is not checked).
inline bool prob_of(const SLVenv* env, const SLVlp* lp) {
  return lp != nullptr && lp->magic == kProbMagic && lp->env == env;
}

// Checks the handles of an entry point: 0 when both are good; else the
// code, with one error line when only the problem handle is bad.
int check_handles(const SLVenv* env, const SLVlp* lp) noexcept;

// Replaces the model; the previous solution no longer applies.
void install_model(SLVlp* lp, lp::Model&& model);

// Forgets the solution; the status goes back to SLV_STAT_NONE.
void clear_solution(SLVlp* lp);

}  // namespace slv

#endif
