"""What the tests of the request classes share: the checks every read-only class passes
and the small builders of argument lists and printed forms."""
import pytest

import _zelto_kiv as z


def lines(*rows):
    return "\n".join(rows)


def replaced(args, index, value):
    """`args` as a list, with the item at `index` set to `value`."""
    args = list(args)
    args[index] = value
    return args


def descriptor_names(cls):
    return [k for k, v in vars(cls).items() if type(v).__name__ == "getset_descriptor"]


def attributes(obj):
    """The object's attributes by name, in the class's field order."""
    return {k: getattr(obj, k) for k in descriptor_names(type(obj))}


def check_class_description(name, signature, docs, obj):
    """The class `name` has the text signature, an empty docstring, the attributes of
    `docs` ((attribute, docstring) pairs) in field order, and is read-only and final;
    `obj` is one of its objects."""
    cls = getattr(z, name)
    assert repr(cls) == f"<class 'builtins.{name}'>"
    assert cls.__text_signature__ == signature
    assert cls.__doc__ == ""
    assert descriptor_names(cls) == [a for a, _ in docs]
    for attribute, doc in docs:
        assert getattr(cls, attribute).__doc__ == doc
    assert type(obj) is cls
    assert repr(obj) == str(obj)
    for attribute, _ in docs:
        value = getattr(obj, attribute)
        with pytest.raises(AttributeError):
            setattr(obj, attribute, value)
        with pytest.raises(AttributeError):
            delattr(obj, attribute)
    with pytest.raises(AttributeError):
        obj.extra = 1
    with pytest.raises(TypeError):
        type("Sub", (cls,), {})


def check_type_error(cls, args, kwargs, text):
    """Calling `cls(*args, **kwargs)` raises a plain TypeError with exactly `text`."""
    with pytest.raises(TypeError) as info:
        cls(*args, **kwargs)
    assert type(info.value) is TypeError
    assert str(info.value) == text
