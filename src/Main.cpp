// The solve driver: reads the model file "Simple" through the solver
// library, runs its mixed-integer optimizer with the screen log on, and
// prints the objective value, every variable and the name-query surplus.
#include <cstdio>
#include <cstring>
#include <new>

#include "Define.h"
#include "slv.h"

int main() {
  int status = 0;
  double objval = 0.0;
  SLVENVptr env;
  SLVLPptr lp;
  char ProbName[TAILLESTR];
  char FileName[TAILLESTR];
  char FileType[TAILLESTR];
  uint16 NbCol;
  // Starts at zero so that a value query that delivers nothing shows 0.00.
  double FixedValue[TAILLETAB] = {0.0};
  double* VariableValue = FixedValue;
  char** VariablaName;
  char* FixedName[TAILLETAB] = {NULL};
  char colnamestore[TAILLESTR];
  int Surplus;
  uint16 i;

  env = SLVopenenv(&status);
  SLVsetintparam(env, SLV_PARAM_SCRIND, 1);

  strcpy(ProbName, "Simple");
  lp = SLVcreateprob(env, &status, ProbName);

  strcpy(FileName, "Simple");
  strcpy(FileType, "lp");
  SLVreadcopyprob(env, lp, FileName, FileType);

  NbCol = SLVgetnumcols(env, lp);
  uint16 Shown = NbCol;  // columns with a value slot and a name pointer

  SLVmipopt(env, lp);
  SLVgetstat(env, lp);

  SLVgetobjval(env, lp, &objval);
  printf("Objectif value = %5.2f\n", objval);

  // A model of more than TAILLETAB columns gets a table of its own, so
  // every value is delivered and none is written past the fixed one. Should
  // memory run out, the fixed table serves the first TAILLETAB columns.
  if (NbCol > (uint16)TAILLETAB) {
    VariableValue = new (std::nothrow) double[NbCol]();
    if (VariableValue == NULL) {
      VariableValue = FixedValue;
      Shown = TAILLETAB;
    }
  }
  SLVgetx(env, lp, VariableValue, 0, (int)(Shown - 1));

  // Null pointers until the name query sets them, so that a column whose
  // name was never delivered prints as an empty name.
  VariablaName = new (std::nothrow) char*[NbCol]();
  if (VariablaName == NULL) {
    VariablaName = FixedName;
    if (Shown > (uint16)TAILLETAB) Shown = TAILLETAB;
  }
  Surplus = 0;
  SLVgetcolname(env, lp, VariablaName, colnamestore, TAILLESTR, &Surplus, 0, (int)(Shown - 1));

  // The names did not fit: Surplus keeps the first answer for the surplus
  // line; a second query into a store of the size needed fills every name.
  if (Surplus < 0 && (long long)TAILLESTR - Surplus <= 0x7fffffffLL) {
    int NeededSpace = TAILLESTR - Surplus;
    char* LargeNameStore = new (std::nothrow) char[NeededSpace];
    int RetrySurplus = 0;
    if (LargeNameStore != NULL)
      SLVgetcolname(env, lp, VariablaName, LargeNameStore, NeededSpace, &RetrySurplus, 0,
                    (int)(Shown - 1));
  }

  for (i = 0; i < Shown; i++)
    printf("%s = %5.2f\n", VariablaName[i] != NULL ? VariablaName[i] : "", VariableValue[i]);
  printf("Surplus = %d\n", Surplus);
  return 0;
}
