// Build facts for `python -m pelkin`: the raylib and Python versions this package was
// compiled against, taken from the headers the modules were built with.
#include "_frame/frame.hpp"
#include <raylib.h>

namespace pelkin {
namespace {

bool info_exec(PyObject*) {
    Ref raylib = steal(PyUnicode_FromString(RAYLIB_VERSION));
    Ref python = steal(PyUnicode_FromString(PY_VERSION));
    return raylib && python && bind("RAYLIB_VERSION", raylib.get()) && bind("PYTHON_VERSION", python.get());
}

const ModuleDef info_module = {
    .short_name = "_build_info",
    .full_name = "pelkin._build_info._build_info",
    .type_name = "pelkin._build_info._build_info",
    .source_file = __FILE__,
    .builtins = {},
    .exec = info_exec,
};

}  // namespace
}  // namespace pelkin

PyMODINIT_FUNC PyInit__build_info() { return pelkin::module_init(pelkin::info_module); }
