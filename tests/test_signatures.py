"""The signatures that the binding layer generates for the attribute getters:
each names `self` with its class, and its result by a Python class, `list[X]`
or a plain type; only the enumeration getters registered before their
enumeration name a native type."""

import pytest

import canbus_native as cn
import linbus_native as ln

NATIVE_RESULT = {
    "canbus_native.Diagnostic.severity": "Diagnostic::Severity",
    "linbus_native.Diagnostic.severity": "Diagnostic::Severity",
    "canbus_native.Comment.type": "dbc::Comment::Type",
    "canbus_native.AttributeDefinition.object_type": "dbc::AttributeDefinition::ObjectType",
    "canbus_native.AttributeValue.object_type": "dbc::AttributeValue::ObjectType",
}

GETTERS = {
    f"{m.__name__}.{cls.__name__}.{name}": getattr(cls, name).fget
    for m in (cn, ln)
    for cls in vars(m).values()
    if isinstance(cls, type) and not cls.__name__.endswith("Parser")
    for name, attr in vars(cls).items()
    if isinstance(attr, property)
}


def signature(getter):
    return getter.__doc__.strip()


@pytest.mark.parametrize("path, result", [
    ("canbus_native.DbcFile.messages", "list[canbus_native.Message]"),
    ("canbus_native.DbcFile.nodes", "list[str]"),
    ("canbus_native.ValueTable.descriptions", "list[canbus_native.ValueDescription]"),
    ("canbus_native.Signal.sign", "str"),
    ("canbus_native.Message.id", "int"),
    ("canbus_native.Diagnostic.file", "str"),
    ("linbus_native.NcfFile.nodes", "list[linbus_native.NcfNodeDef]"),
    ("linbus_native.NcfNodeDef.general", "linbus_native.NcfGeneralDef"),
    ("linbus_native.NcfEncodingValue.logical_value", "linbus_native.NcfLogicalValue | None"),
    ("linbus_native.NcfBitrateDefinition.rates", "list[float]"),
    ("linbus_native.NcfGeneralDef.volt_from", "float | None"),
] + sorted(NATIVE_RESULT.items()))
def test_getter_signatures(path, result):
    owner = path.rsplit(".", 1)[0]
    assert signature(GETTERS[path]) == f"(self: {owner}) -> {result}"


def test_every_getter_names_self_and_python_classes():
    assert len(GETTERS) > 100
    for path, getter in GETTERS.items():
        owner = path.rsplit(".", 1)[0]
        head, result = signature(getter).split(" -> ")
        assert head == f"(self: {owner})", path
        assert result == NATIVE_RESULT.get(path, result) and ("::" in result) == (path in NATIVE_RESULT), path
        assert result not in ("list", "object"), path


@pytest.mark.parametrize("getter", [cn.DbcFile.messages.fget, cn.Signal.name.fget, cn.Comment.type.fget,
                                    ln.NcfNodeDef.general.fget, ln.NcfEncodingValue.logical_value.fget])
def test_wrong_self_gets_the_type_error_that_lists_the_signature(getter):
    with pytest.raises(TypeError, match="incompatible function arguments") as e:
        getter(5)
    assert signature(getter) in str(e.value)
