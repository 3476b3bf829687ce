// Every model of the shared corpus, written by two different tools, loads
// with the sizes that the corpus table lists.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_text.h"
#include "lp_reader.h"

namespace {

const std::string kCorpus = std::string(SLV_SHARED_DIR) + "/models/miplib";

struct CorpusEntry {
  std::string file;
  int columns = 0, rows = 0, integer_columns = 0;
};

// One case per line of optima.tsv; the columns are found by their header.
std::vector<CorpusEntry> corpus_entries() {
  std::vector<CorpusEntry> entries;
  std::ifstream in(kCorpus + "/optima.tsv");
  std::string line;
  if (!std::getline(in, line)) return entries;
  auto split = [](const std::string& s) {
    std::vector<std::string> fields;
    std::stringstream ss(s);
    std::string f;
    while (std::getline(ss, f, '\t')) fields.push_back(f);
    return fields;
  };
  std::vector<std::string> head = split(line);
  auto column_of = [&](const char* name) {
    for (std::size_t i = 0; i < head.size(); ++i)
      if (head[i] == name) return i;
    return head.size();
  };
  std::size_t file = column_of("file"), columns = column_of("columns"), rows = column_of("rows"),
              integers = column_of("integer_columns");
  while (std::getline(in, line)) {
    std::vector<std::string> f = split(line);
    if (f.size() < head.size()) continue;
    entries.push_back({f[file], std::stoi(f[columns]), std::stoi(f[rows]), std::stoi(f[integers])});
  }
  return entries;
}

void PrintTo(const CorpusEntry& e, std::ostream* os) { *os << e.file; }

class CorpusTest : public ::testing::TestWithParam<CorpusEntry> {};

TEST_P(CorpusTest, LoadsWithListedSizes) {
  const CorpusEntry& e = GetParam();
  if (e.file.empty()) GTEST_SKIP() << "no corpus at " << kCorpus;
  std::string text;
  ASSERT_TRUE(testing_support::read_file_text(kCorpus + "/" + e.file, &text)) << e.file;
  lp::Model model;
  lp::ReadResult r = lp::read_lp(text.c_str(), text.size(), e.file, &model);
  ASSERT_TRUE(r.ok) << r.error;
  // Empty rows (one writer emits "ZBESTROW:  <= 0") are the only irregularity.
  for (const std::string& w : r.warnings) EXPECT_NE(w.find("has no variables"), std::string::npos) << w;
  EXPECT_EQ(model.num_columns(), e.columns);
  EXPECT_EQ(model.num_rows(), e.rows);
  int integers = 0;
  for (lp::ColumnType t : model.type) integers += t != lp::ColumnType::Continuous;
  EXPECT_EQ(integers, e.integer_columns);
  EXPECT_TRUE(model.is_mip());
}

std::vector<CorpusEntry> cases() {
  std::vector<CorpusEntry> v = corpus_entries();
  if (v.empty()) v.push_back({"", 0, 0, 0});  // lets the one case skip
  return v;
}

INSTANTIATE_TEST_SUITE_P(Miplib, CorpusTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CorpusEntry>& info) {
                           std::string name = info.param.file.empty() ? "absent" : info.param.file;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
