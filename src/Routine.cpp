#include "Routine.h"

#include <cstdlib>
#include <vector>

void MelangerTableau(uint16* inTAB, uint16 inTaille) {
  MixEntry MixTAB[TAILLETAB];
  // The stack table serves the usual sizes; a larger count gets a table of
  // its own rather than writing past the stack one.
  std::vector<MixEntry> LargeTAB;
  MixEntry* Work = MixTAB;
  if (inTaille > static_cast<uint16>(TAILLETAB)) {
    LargeTAB.resize(inTaille);
    Work = LargeTAB.data();
  }

  uint16 coef = 100000;
  for (uint16 i = 0; i < inTaille; i++) {
    Work[i].table_value = inTAB[i];
    Work[i].influence = static_cast<uint16>(rand()) % coef;
  }

  qsort(Work, inTaille, sizeof(MixEntry), compare_mix_table);

  for (uint16 i = 0; i < inTaille; i++) inTAB[i] = Work[i].table_value;
}

int compare_mix_table(const void* a, const void* b) {
  const MixEntry* pa = static_cast<const MixEntry*>(a);
  const MixEntry* pb = static_cast<const MixEntry*>(b);
  // Keys are below 100000, so the wrapped difference read as int is exact.
  return static_cast<int>(pa->influence - pb->influence);
}

void SauterNStringFILE(FILE* inFichier, const int inN) {
  char temps[64];
  for (int Counter = inN; Counter > 0; Counter--) {
    // "%63s" keeps temps safe; the second read takes whatever is left of a
    // longer word, so a word of any length counts as one word.
    fscanf(inFichier, "%63s", temps);
    fscanf(inFichier, "%*[^ \t\n\v\f\r]");
  }
}

void Pause() {
  puts("Press Enter, please");
  fflush(stdout);
  fflush(stdin);
  getc(stdin);
  fflush(stdin);
}
