// The library's error codes and their plain texts.
#ifndef SLV_ERRORS_H
#define SLV_ERRORS_H

namespace slv {

// The fixed text of an SLV_ERR_ code; a text for unknown codes too.
const char* error_text(int code);

}  // namespace slv

#endif
