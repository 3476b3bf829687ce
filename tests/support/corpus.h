// The shared corpus of classic models and the table of their optima.
#ifndef TESTS_CORPUS_H
#define TESTS_CORPUS_H

#include <ostream>
#include <string>
#include <vector>

struct CorpusEntry {
  std::string name;  // as in the table: the file name without ".lp"
  std::string file;  // the file name in the corpus folder
  double optimum = 0;
  int columns = 0, rows = 0, integer_columns = 0;
};

// The corpus folder under the shared directory.
std::string corpus_dir();

// One entry per line of the corpus table, columns found by their header;
// empty when the corpus is absent.
std::vector<CorpusEntry> corpus_entries();

inline void PrintTo(const CorpusEntry& e, std::ostream* os) { *os << e.file; }

#endif
