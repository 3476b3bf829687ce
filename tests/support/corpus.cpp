#include "corpus.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> split_tabs(const std::string& s) {
  std::vector<std::string> fields;
  std::stringstream ss(s);
  std::string f;
  while (std::getline(ss, f, '\t')) fields.push_back(f);
  return fields;
}

}  // namespace

std::string corpus_dir() { return std::string(SLV_SHARED_DIR) + "/models/miplib"; }

std::vector<CorpusEntry> corpus_entries() {
  std::vector<CorpusEntry> entries;
  std::ifstream in(corpus_dir() + "/optima.tsv");
  std::string line;
  if (!std::getline(in, line)) return entries;
  const std::vector<std::string> head = split_tabs(line);
  auto column_of = [&](const char* name) {
    for (std::size_t i = 0; i < head.size(); ++i)
      if (head[i] == name) return i;
    return head.size();
  };
  const std::size_t name = column_of("name"), file = column_of("file"),
                    optimum = column_of("optimal_objective"), columns = column_of("columns"),
                    rows = column_of("rows"), integers = column_of("integer_columns");
  while (std::getline(in, line)) {
    const std::vector<std::string> f = split_tabs(line);
    if (f.size() < head.size()) continue;
    entries.push_back({f[name], f[file], std::stod(f[optimum]), std::stoi(f[columns]),
                       std::stoi(f[rows]), std::stoi(f[integers])});
  }
  return entries;
}
