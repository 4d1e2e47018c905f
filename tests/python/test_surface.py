"""The whole Python surface against its table (surface_table.py): the module's
contents, every class's name, text signature and docstring, every method table in
order with its signatures and docstrings, every attribute table in order with its
docstrings, which attributes can be assigned, which classes print in a form of their
own, and every enumeration's members."""
import types

import pytest

import _zelto_kiv as z
import _zelto_probe as probe
from surface_table import (ATTRIBUTES, CLASS_DOCS, CONSTRUCTORS, ENUMS, LOGIN_ARG_LINES,
                           METHODS, RECORDS_WITHOUT_PRINTED_FORM, REGISTERED, WITHOUT_SLOTS,
                           WRITABLE)

RETURN_HEADINGS = {"Return:", "Return", "Return::", "Returns:"}
Py_TPFLAGS_BASETYPE = 1 << 10

_reached = {}


def _api_classes(fake_broker):
    """The classes reached through a CoreSDK's properties (taken once per session)."""
    sdk = z.CoreSDK(fake_broker.url)
    for name, prop in (("Stock", "stock"), ("Futopt", "futopt"), ("Accounting", "accounting"),
                       ("FutoptAccounting", "futopt_accounting")):
        _reached[name] = type(getattr(sdk, prop))
    return _reached


@pytest.fixture
def classes(request):
    """Every class of the surface by its own name: the module's, those reached through
    CoreSDK and a FutOptOrder, and the result classes."""
    found = {name: getattr(z, name) for name in z.__all__ if name != "version"}
    found["Oxtp"] = type(z.FutOptOrder(z.FutOptMarketType.Future, z.FutOptPriceType.Limit,
                                       z.TimeInForce.ROD, z.FutOptOrderType.Auto,
                                       z.BSAction.Buy, "TXFA4", lot=1, price="1").oxtp)
    found.update(probe.result_classes())
    found.update(_reached or _api_classes(request.getfixturevalue("fake_broker")))
    return found


def _present(classes, name):
    assert name in classes, f"class {name} is missing"
    return classes[name]


ALL_CLASSES = sorted(set(REGISTERED) | set(ENUMS) | set(ATTRIBUTES) | set(METHODS)
                     | set(CLASS_DOCS))


def test_class_count():
    # 24 enumerations, 13 request classes, 35 records and 8 API classes.
    assert len(ALL_CLASSES) == 80


def test_module_contents():
    assert z.__all__ == REGISTERED + ["version"]
    assert sorted(n for n in dir(z) if not n.startswith("_")) == sorted(z.__all__)
    assert z.version.__text_signature__ == "()" and z.version.__doc__ is None
    # Three lines on the initialisation function's name (their wording is ours).
    assert len(z.__doc__.split("\n")) == 3 and "PyInit__zelto_kiv" in z.__doc__


@pytest.mark.parametrize("name", ALL_CLASSES)
def test_class(classes, name):
    cls = _present(classes, name)
    python_name = "Account" if name == "BranchAccount" else name
    assert (cls.__name__, cls.__qualname__, cls.__module__) == (python_name, python_name,
                                                                "builtins")
    assert cls.__text_signature__ == CONSTRUCTORS.get(name)
    assert cls.__doc__ == ("" if name in CONSTRUCTORS else CLASS_DOCS.get(name))
    assert bool(cls.__flags__ & Py_TPFLAGS_BASETYPE) == (name == "CoreSDK")


@pytest.mark.parametrize("name", ALL_CLASSES)
def test_class_slots(classes, name):
    cls = _present(classes, name)
    own = {slot for slot in ("__repr__", "__str__", "__int__", "__eq__") if slot in vars(cls)}
    if name in ENUMS:
        assert own == {"__repr__", "__int__", "__eq__"}
    elif name == "CoreSDK" or name in WITHOUT_SLOTS or name in RECORDS_WITHOUT_PRINTED_FORM:
        assert own == set()
    else:
        assert own == {"__repr__", "__str__"}


def _method_names(cls):
    return [k for k, v in vars(cls).items()
            if isinstance(v, (types.MethodDescriptorType, staticmethod))]


@pytest.mark.parametrize("cls_name", list(METHODS))
def test_method_table_order(classes, cls_name):
    cls = _present(classes, cls_name)
    assert _method_names(cls) == [row[0] for row in METHODS[cls_name]]


METHOD_ROWS = [(c, row) for c, rows in METHODS.items() for row in rows]


@pytest.mark.parametrize("cls_name, row", METHOD_ROWS,
                         ids=[f"{c}.{row[0]}" for c, row in METHOD_ROWS])
def test_method(classes, cls_name, row):
    name, signature, summary, documented_return = row
    cls = _present(classes, cls_name)
    assert name in vars(cls), f"{cls_name}.{name} is missing"
    method = getattr(cls, name)
    if cls_name == "VarnuRealtime":
        assert isinstance(vars(cls)[name], staticmethod)
    assert method.__text_signature__ == signature
    if summary is None:
        assert method.__doc__ is None
        return
    lines = method.__doc__.split("\n")
    assert lines[0] == summary
    stripped = [line.strip() for line in lines]
    args_heading = "Args" if (cls_name, name) == ("Stock", "batch_order_detail") else "Args:"
    assert next(line for line in stripped if line.startswith("Args")) == args_heading
    heading = next(i for i, line in enumerate(stripped) if line in RETURN_HEADINGS)
    assert next(line for line in stripped[heading + 1:] if line) == documented_return
    if (cls_name, name) == ("CoreSDK", "login"):
        for line in LOGIN_ARG_LINES:
            assert line in stripped


def test_methods_without_arguments_refuse_one(fake_broker):
    sdk = z.CoreSDK(fake_broker.url)
    for name in ("logout", "exchange_realtime_token", "recover_event_data"):
        with pytest.raises(TypeError):
            getattr(sdk, name)(None)
    for name in ("realtime_rest_url", "realtime_ws_normal_url", "realtime_ws_speed_url"):
        with pytest.raises(TypeError):
            getattr(z.VarnuRealtime, name)(None)


@pytest.mark.parametrize("cls_name", list(ATTRIBUTES))
def test_attribute_table(classes, cls_name):
    cls = _present(classes, cls_name)
    attributes = [(k, v.__doc__) for k, v in vars(cls).items()
                  if isinstance(v, types.GetSetDescriptorType)]
    assert attributes == ATTRIBUTES[cls_name]


@pytest.mark.parametrize("cls_name", list(ATTRIBUTES))
def test_attribute_assignment(request, cls_name):
    """Each attribute takes back the value it reads when its class is writable, and
    refuses it with AttributeError otherwise; no attribute can be deleted."""
    if cls_name == "CoreSDK":
        obj = z.CoreSDK(request.getfixturevalue("fake_broker").url)
    else:
        obj = probe.default_objects()[cls_name]
    writable = cls_name in WRITABLE
    for name, _ in ATTRIBUTES[cls_name]:
        value = getattr(obj, name)
        if writable:
            setattr(obj, name, value)
            with pytest.raises(AttributeError, match="^can't delete attribute$"):
                delattr(obj, name)
        else:
            with pytest.raises(AttributeError):
                setattr(obj, name, value)
            with pytest.raises(AttributeError):
                delattr(obj, name)


@pytest.mark.parametrize("cls_name", list(ENUMS))
def test_enumeration_members(classes, cls_name):
    cls = _present(classes, cls_name)
    members = [(k, v) for k, v in vars(cls).items() if isinstance(v, cls)]
    assert [k for k, _ in members] == ENUMS[cls_name]
    for number, (k, v) in enumerate(members):
        assert int(v) == number and repr(v) == f"{cls_name}.{k}"
