// Whole-file reading for tests: the bytes of a file, with the terminating
// zero byte that the LP reader expects just past the end.
#ifndef SLV_TEST_FILE_TEXT_H
#define SLV_TEST_FILE_TEXT_H

#include <string>

namespace testing_support {

// False when the file cannot be opened or read.
bool read_file_text(const std::string& path, std::string* text);

}  // namespace testing_support

#endif
