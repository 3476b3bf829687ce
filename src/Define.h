// Types and size constants shared by the driver and the general routines.
#ifndef DEFINE_H
#define DEFINE_H

#include <cstdint>

// Counts and array elements. Despite the name it is 32 bits wide: the
// program's tables and keys need more than 16 bits (keys reach 99999).
typedef std::uint32_t uint16;

const int TAILLE = 100;     // general size
const int TAILLETAB = 100;  // table size
const int TAILLEMAT = 100;  // matrix size
const int TAILLESTR = 100;  // string size

#endif
