// Pickling: the refusal used by types whose records cannot be pickled.
#pragma once
#include "args.hpp"

namespace pelkin {

// Installs __reduce__ and __setstate__ that raise TypeError(message).
bool install_pickle_refusal(PyTypeObject& type, const char* class_name, const char* message);

}  // namespace pelkin
