#include "Routine.h"

#include <cstdlib>

void MelangerTableau(uint16* inTAB, uint16 inTaille) {
  MixEntry MixTAB[TAILLETAB];
  // The stack table serves counts up to its size; a larger count gets a
  // table of its own rather than writing past the stack one.
  MixEntry* Work = MixTAB;
  MixEntry* LargeTAB = nullptr;
  if (inTaille > static_cast<uint16>(TAILLETAB)) {
    LargeTAB = static_cast<MixEntry*>(malloc(sizeof(MixEntry) * static_cast<size_t>(inTaille)));
    if (LargeTAB == nullptr) {
      fprintf(stderr, "MelangerTableau: no memory for %u elements, array left as it was\n",
              static_cast<unsigned>(inTaille));
      return;
    }
    Work = LargeTAB;
  }

  uint16 coef = 100000;
  for (uint16 i = 0; i < inTaille; i++) {
    Work[i].table_value = inTAB[i];
    Work[i].influence = static_cast<uint16>(rand()) % coef;
  }

  qsort(Work, inTaille, sizeof(MixEntry), compare_mix_table);

  for (uint16 i = 0; i < inTaille; i++) inTAB[i] = Work[i].table_value;
  free(LargeTAB);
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
    // One read per word: "%63s" keeps temps safe and the skipped scan set
    // takes whatever is left of a longer word, so a word of any length
    // counts as one and its ending white space stays unread. The result is
    // kept only because fortified headers refuse a discarded one.
    int Ignored = fscanf(inFichier, "%63s%*[^ \t\n\v\f\r]", temps);
    (void)Ignored;
  }
}

void Pause() {
  puts("Press Enter, please");
  fflush(stdout);
  fflush(stdin);
  getc(stdin);
  fflush(stdin);
}
