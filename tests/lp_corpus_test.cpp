// Every model of the shared corpus, written by two different tools, loads
// with the sizes that the corpus table lists.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "corpus.h"
#include "file_text.h"
#include "lp_reader.h"

namespace {

class CorpusTest : public ::testing::TestWithParam<CorpusEntry> {};

TEST_P(CorpusTest, LoadsWithListedSizes) {
  const CorpusEntry& e = GetParam();
  if (e.file.empty()) GTEST_SKIP() << "no corpus at " << corpus_dir();
  std::string text;
  ASSERT_TRUE(testing_support::read_file_text(corpus_dir() + "/" + e.file, &text)) << e.file;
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
  if (v.empty()) v.push_back({});  // lets the one case skip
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
