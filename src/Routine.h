// General routines offered to any caller: an array shuffle, a word skipper
// for text streams and a console pause.
#ifndef ROUTINE_H
#define ROUTINE_H

#include <cstdio>

#include "Define.h"

// One cell of the shuffle's work table: an element and its random key.
struct MixEntry {
  uint16 table_value;  // the element being moved
  uint16 influence;    // its random key, 0 to 99999
};

// Puts inTAB[0..inTaille-1] into a random order in place: one rand() draw
// per element, in element order, then a sort on the keys. Does not seed the
// generator.
void MelangerTableau(uint16* inTAB, uint16 inTaille);

// qsort comparison of two MixEntry cells on their keys alone.
int compare_mix_table(const void* a, const void* b);

// Passes over inN white-space-separated words of inFichier (none when inN
// <= 0); the character that ended the last word stays unread.
void SauterNStringFILE(FILE* inFichier, const int inN);

// Prints "Press Enter, please" and waits for one character on standard input.
void Pause();

#endif
