"""Header statements: VERSION, NS_, BS_ and BU_, and the routine each
statement of the full database goes to."""

from dbc_text import DATABASE, database, trace_of


def test_database_header():
    f = database()
    assert f.version == "1.2"
    assert f.new_symbols[0] == "NS_DESC_" and f.new_symbols[-1] == "SG_MUL_VAL_" and len(f.new_symbols) == 13
    assert f.nodes == ["Gateway", "Engine", "Dash"]


def test_trace_names_of_every_routine():
    lines = trace_of(DATABASE)
    entered = [line.split()[2] for line in lines if "ENTER" in line]
    assert entered == (
        ["parseVersion", "parseNewSymbols", "parseBitTiming", "parseNodes", "parseValueTable"]
        + ["parseMessage"] + ["parseSignal"] * 2 + ["parseMessage"] + ["parseSignal"] * 3
        + ["parseMessageTransmitter"] + ["parseComment"] * 5
        + ["parseAttributeDefinition"] * 5 + ["parseRelationAttributeDefinition"] + ["parseAttributeDefault"] * 5
        + ["parseAttributeValue"] * 5 + ["parseRelationAttributeValue"]
        + ["parseObjectValueTable"] * 2 + ["parseEnvironmentVariable", "parseSignalExtendedValueType",
                                           "parseSignalGroup", "parseSignalMultiplexValue"]
    )
    assert sum(1 for line in lines if "EXIT" in line) == len(entered)
    assert not any(line.lstrip().startswith("[TRACE] Top-level: SG_ ") for line in lines)
    # Every statement ends back at depth 0.
    assert all(line.startswith("[TRACE]") for line in lines if "Top-level" in line)
