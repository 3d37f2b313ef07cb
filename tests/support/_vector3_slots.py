"""Calls Vector3's native slots through the published table, as a sibling module would.

Each case calls one slot and, in `python`, the Python-visible operation that must
behave alike; both give a value whose repr is compared. A slot in the wrong position
or with the wrong signature can crash the interpreter, so `python _vector3_slots.py`
runs every native side in a child process and prints the reprs as JSON.
"""
import ctypes
import json

from pelkin.vector3.vector3 import Vector3

O, D, F, I = ctypes.py_object, ctypes.c_double, ctypes.c_float, ctypes.c_int
P = ctypes.PYFUNCTYPE

# Slot order and signatures of the table.
SIGNATURES = [
    ("new", P(O, D, D, D)),
    ("cfrom_list", P(O, O)),
    ("cfrom_ints", P(O, I, I, I)),
    ("cfrom_floats", P(O, F, F, F)),
    ("cfrom_tuple", P(O, O)),
    ("cfrom_vector3", P(O, O)),
    ("cfrom_xyz", P(O, D, D, D)),
    ("_add", P(O, O, O)),
    ("_sub", P(O, O, O)),
    ("_iadd", P(None, O, O)),
    ("_isub", P(None, O, O)),
    ("_imul", P(None, O, O)),
    ("_sadd", P(None, O, O, O)),
    ("sadd", P(None, O, O, O, I)),
    ("get_tuple", P(O, O, I)),
    ("c_get_tuple", P(O, O)),
    ("to_round", P(O, O, I)),
    ("get_round", P(O, O, I)),
    ("to_abs", P(O, O, I)),
    ("get_abs", P(O, O, I)),
    ("to_neg", P(O, O, I)),
    ("get_neg", P(O, O, I)),
    ("get_int_tuple", P(O, O, I)),
    ("get_rounded_tuple", P(O, O, I)),
    ("copy", P(O, O, I)),
    ("to_normalized", P(O, O, I)),
    ("get_normalized", P(O, O, I)),
    ("distance_to", P(D, O, O, I)),
    ("distance_squared_to", P(D, O, O, I)),
    ("dot", P(D, O, O, I)),
    ("cross", P(O, O, O, I)),
]


def table_address():
    get_pointer = ctypes.pythonapi.PyCapsule_GetPointer
    get_pointer.restype = ctypes.c_void_p
    get_pointer.argtypes = [ctypes.py_object, ctypes.c_char_p]
    return get_pointer(Vector3.__dict__["__pyx_vtable__"], None)


def slot(name):
    pointers = (ctypes.c_void_p * len(SIGNATURES)).from_address(table_address())
    for index, (slot_name, prototype) in enumerate(SIGNATURES):
        if slot_name == name:
            return prototype(pointers[index])
    raise KeyError(name)


def _pair():
    return Vector3(1.5, -2.25, 3.7), Vector3(-4.0, 0.1, 2.5)


def _in_place(method):
    """The slot's result and the receiver afterwards, for in-place slots."""
    def native():
        a, b = _pair()
        return slot(method)(a, b), a
    return native


def _to(name):
    """A `to_` slot returns the receiver itself, changed."""
    def native():
        a, _ = _pair()
        result = slot(name)(a, 0)
        return result is a, a

    def python():
        a, _ = _pair()
        result = getattr(a, name)()
        return result is a, a
    return native, python


def _unary(name):
    return (lambda: slot(name)(_pair()[0], 0), lambda: getattr(_pair()[0], name)())


def _binary(name):
    return (lambda: slot(name)(*_pair(), 0), lambda: getattr(_pair()[0], name)(_pair()[1]))


def _iadd_python():
    a, b = _pair()
    a += b
    return None, a


def _isub_python():
    a, b = _pair()
    a -= b
    return None, a


def _imul_python():
    a, b = _pair()
    a *= b
    return None, a


def _sadd_native(skip_dispatch):
    def native():
        a, b = _pair()
        target = Vector3()
        args = (target, a, b) + ((skip_dispatch,) if skip_dispatch is not None else ())
        return slot("sadd" if skip_dispatch is not None else "_sadd")(*args), target
    return native


def _sadd_python():
    a, b = _pair()
    target = Vector3()
    return target.sadd(a, b), target


def _sadd_self_native():
    a, _ = _pair()
    return slot("_sadd")(a, a, a), a


def _sadd_self_python():
    a, _ = _pair()
    return a.sadd(a, a), a


# case id -> (native call, Python-visible equivalent)
CASES = {
    "new": (lambda: slot("new")(0.1, -2.0, 1e39), lambda: Vector3.from_xyz(0.1, -2.0, 1e39)),
    "cfrom_list": (lambda: slot("cfrom_list")([1, 2.5, True, "extra"]),
                   lambda: Vector3.from_list([1, 2.5, True, "extra"])),
    "cfrom_list short": (lambda: slot("cfrom_list")([1.0, 2.0]), lambda: Vector3.from_list([1.0, 2.0])),
    "cfrom_list bad item": (lambda: slot("cfrom_list")([1.0, "a", 3.0]),
                            lambda: Vector3.from_list([1.0, "a", 3.0])),
    "cfrom_ints": (lambda: slot("cfrom_ints")(16777217, -3, 0), lambda: Vector3.from_ints(16777217, -3, 0)),
    "cfrom_floats": (lambda: slot("cfrom_floats")(0.1, 2.0, -0.0), lambda: Vector3.from_floats(0.1, 2.0, -0.0)),
    "cfrom_tuple": (lambda: slot("cfrom_tuple")((0.1, 2, 3.5)), lambda: Vector3.from_tuple((0.1, 2, 3.5))),
    "cfrom_tuple short": (lambda: slot("cfrom_tuple")(()), lambda: Vector3.from_tuple(())),
    "cfrom_tuple huge int": (lambda: slot("cfrom_tuple")((10**400, 0, 0)),
                             lambda: Vector3.from_tuple((10**400, 0, 0))),
    "cfrom_vector3": (lambda: slot("cfrom_vector3")(_pair()[0]), lambda: Vector3.from_vector3(_pair()[0])),
    "cfrom_xyz": (lambda: slot("cfrom_xyz")(1 / 3, 2.0, 3.0), lambda: Vector3.from_xyz(1 / 3, 2.0, 3.0)),
    "_add": (lambda: slot("_add")(*_pair()), lambda: _pair()[0] + _pair()[1]),
    "_sub": (lambda: slot("_sub")(*_pair()), lambda: _pair()[0] - _pair()[1]),
    "_iadd": (_in_place("_iadd"), _iadd_python),
    "_isub": (_in_place("_isub"), _isub_python),
    "_imul": (_in_place("_imul"), _imul_python),
    "_sadd": (_sadd_native(None), _sadd_python),
    "_sadd onto an argument": (_sadd_self_native, _sadd_self_python),
    "sadd": (_sadd_native(0), _sadd_python),
    "sadd skip_dispatch": (_sadd_native(1), _sadd_python),
    "get_tuple": _unary("get_tuple"),
    "c_get_tuple": (lambda: slot("c_get_tuple")(_pair()[0]), lambda: _pair()[0].get_tuple()),
    "to_round": _to("to_round"),
    "get_round": _unary("get_round"),
    "to_abs": _to("to_abs"),
    "get_abs": _unary("get_abs"),
    "to_neg": _to("to_neg"),
    "get_neg": _unary("get_neg"),
    "get_int_tuple": _unary("get_int_tuple"),
    "get_rounded_tuple": _unary("get_rounded_tuple"),
    "copy": _unary("copy"),
    "to_normalized": _to("to_normalized"),
    "get_normalized": _unary("get_normalized"),
    "distance_to": _binary("distance_to"),
    "distance_squared_to": _binary("distance_squared_to"),
    "dot": _binary("dot"),
    "cross": _binary("cross"),
}


def outcome(call):
    """repr of the call's value, or the name of the exception it raised."""
    try:
        return repr(call())
    except Exception as exc:  # the slots report failures as exceptions
        return type(exc).__name__


if __name__ == "__main__":
    print(json.dumps({case: outcome(native) for case, (native, _) in CASES.items()}))
