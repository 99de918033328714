"""Generic walks over the Python object models of both modules, by their
read-only properties."""


def classes_of(module):
    """Every class of the module with its nested classes (enums), by dotted name."""
    found = {}
    for name, value in vars(module).items():
        if isinstance(value, type):
            found[name] = value
            for inner, nested in vars(value).items():
                if isinstance(nested, type) and not inner.startswith("__"):
                    found[f"{name}.{inner}"] = nested
    return found


def is_enum(value):
    return hasattr(type(value), "__members__")


def properties(obj):
    return [n for n, a in vars(type(obj)).items() if isinstance(a, property)]


def is_model(value):
    return not isinstance(value, (str, int, float, list, type(None))) and not is_enum(value)


def snapshot(value):
    """Plain Python copy of everything reachable from value."""
    if isinstance(value, list):
        return [snapshot(v) for v in value]
    if isinstance(value, (str, int, float, type(None))):
        return value
    if is_enum(value):
        return type(value).__qualname__, value.name, int(value)
    return type(value).__name__, {n: snapshot(getattr(value, n)) for n in properties(value)}


def views(value):
    """Every model object reachable from value (not value itself)."""
    found = []
    for name in properties(value):
        member = getattr(value, name)
        for item in member if isinstance(member, list) else [member]:
            if is_model(item):
                found.append(item)
                found.extend(views(item))
    return found


def read_everything(value):
    """Reads every attribute, repr and str below value. A text that is not
    valid UTF-8 may raise UnicodeDecodeError where it is read; the walk goes
    on with the next attribute. Returns the number of such texts."""
    undecodable = 0
    for read in (repr, str):
        try:
            read(value)
        except UnicodeDecodeError:
            undecodable += 1
    for name in properties(value):
        try:
            member = getattr(value, name)
        except UnicodeDecodeError:
            undecodable += 1
            continue
        for item in member if isinstance(member, list) else [member]:
            if is_model(item):
                undecodable += read_everything(item)
            elif is_enum(item):
                repr(item), int(item)
    return undecodable


def one_of_each_class(parser):
    """The parser and one object of every class that its parse() and
    get_diagnostics() hand out, enumeration values included, by class."""
    found = {type(parser): parser}

    def collect(value):
        if isinstance(value, list):
            for item in value:
                collect(item)
        elif type(value).__module__ == type(parser).__module__:
            found.setdefault(type(value), value)
            for name in properties(value):
                collect(getattr(value, name))

    collect(parser.parse())
    collect(parser.get_diagnostics())
    return found
